#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAboutForm;
}

/// The About window: a fixed-size white dialog, centred on its parent,
/// with the product and KEP versions, the copyright and the credits, whose
/// entries are links that open their addresses on the desktop.
class TAboutForm : public QDialog
{
    Q_OBJECT

public:
    /// The texts to show; creditsFile is the credits file to read (see
    /// core/credits.h); a missing one shows no credits.
    struct Texts
    {
        QString title;          // the application title
        QString productVersion; // version string ProductVersion
        QString kepVersion;     // version string KEPVersion
        QString copyright;      // version string LegalCopyright
        QString creditsFile;
    };

    explicit TAboutForm(const Texts &texts, QWidget *parent = nullptr);
    ~TAboutForm() override;

    /// The texts of the application context and the program folder's credits.
    static Texts ownTexts();
    /// Shows the window modally over parent.
    static void execute(QWidget *parent);

    Ui::TAboutForm &form() const { return *ui; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addCredits(const QString &creditsFile);

    std::unique_ptr<Ui::TAboutForm> ui;
};
