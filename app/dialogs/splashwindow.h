#pragma once

#include <QWidget>

#include <memory>

class QSvgRenderer;

namespace Ui {
class TSplashForm;
}

/// The splash window shown while the main window is created: a borderless
/// window exactly as large as its background picture, with the publisher's
/// logo in the top right corner, the version at the top left and the
/// copyright right-aligned at the bottom.
class TSplashForm : public QWidget
{
    Q_OBJECT

public:
    /// productVersion fills "Version %1"; copyright is shown as it is.
    TSplashForm(const QString &productVersion, const QString &copyright, QWidget *parent = nullptr);
    ~TSplashForm() override;

    QString versionText() const;
    QString copyrightText() const;

    /// Shows the window centred on the screen and paints it at once.
    void showAndPaint();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void placeLabels();

    std::unique_ptr<Ui::TSplashForm> ui;
    std::unique_ptr<QSvgRenderer> m_background;
};
