// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

class ExtensionForm;
class ImageFetcher;
class QPrinter;
class QTimer;

/// The HTML view of an extension page with live form controls: the page is
/// rendered with a placeholder image per control and the control's widget
/// sits over its placeholder, following scrolling and re-layout. The widgets
/// show the form's values and report every edit to it. Links are handed to
/// the desktop only when they are web or mail addresses; images come only
/// over http and https, fetched in the background once the page is shown;
/// nothing else is loaded.
class ExtensionViewer : public QTextBrowser
{
    Q_OBJECT

public:
    /// The form must outlive the viewer.
    explicit ExtensionViewer(ExtensionForm &form, QWidget *parent = nullptr);
    ~ExtensionViewer() override;

    ExtensionForm &form() const { return m_form; }
    /// The widget of control index (nothing for hidden inputs).
    QWidget *controlWidget(int index) const;
    /// The single-line and multi-line text fields, in form order.
    QList<QWidget *> textControls() const;

    /// Shows the form's values again (after the form was loaded or reset).
    void showFormValues();
    /// Prints the page with the controls' current values.
    void printPage(QPrinter &printer);
    /// The page as it prints: a copy of the document with each control
    /// written out as its value. The caller owns it.
    QTextDocument *printDocument() const;

    /// The target of a clicked link: web and mail addresses go to the
    /// desktop, an in-page anchor scrolls, anything else does nothing.
    void followLink(const QUrl &url);

    /// Re-places the widgets over their placeholders now.
    void placeControls();

signals:
    /// The user changed a value or clicked a check box or radio button.
    void modified();
    /// The link under the mouse (empty when it leaves one).
    void statusText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    /// The window's font rule treats the view as one text field: the family
    /// it sets goes to the form's fields, and the page keeps its own font.
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    /// The page's pictures are fetched from its first showing on.
    void showEvent(QShowEvent *event) override;

private:
    /// What the page may load: its placeholders, and images over http and https.
    QVariant resourceFor(int type, const QUrl &name);
    QWidget *createWidget(int index);
    void connectWidget(int index, QWidget *widget);
    void showValue(int index);
    /// The radio buttons sharing the control's name, in form order.
    QList<int> radioGroup(int index) const;
    void updateRadioTabStops();
    /// Checks the next (step 1) or previous (-1) button of the control's
    /// group and gives it the keyboard; false when the group has one button.
    bool moveInRadioGroup(int index, int step);
    void controlEdited();
    void updatePlaceholderSize(int index);
    void placeLater();
    /// A picture over http or https: the fetched one, or none while it is
    /// fetched (from the moment the page is first shown) or when it failed.
    QVariant remoteImage(const QUrl &url);
    void imageFetched(const QUrl &url, const QImage &image);

    ExtensionForm &m_form;
    QList<QPointer<QWidget>> m_widgets; // by control index; null for hidden inputs
    QHash<QUrl, QImage> m_images;        // fetched images by address; null when the fetch failed
    QList<QUrl> m_waitingImages;         // asked for before the page was shown
    QTimer *m_placeTimer = nullptr;
    ImageFetcher *m_fetcher = nullptr;
    bool m_showing = false; // true while values are written into the widgets
};
