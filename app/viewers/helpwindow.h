#pragma once

#include <QMainWindow>
#include <QTextBrowser>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

/// The manual's HTML view. It loads only files inside the manual's own
/// folder (the page and its pictures); anything else, remote addresses
/// included, is never read or fetched.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget *parent = nullptr);

    /// The folder whose files the view may load.
    void setRootFolder(const QString &folder);
    QVariant loadResource(int type, const QUrl &name) override;

    /// True when url names a file inside the root folder.
    bool isInsideRoot(const QUrl &url) const;

private:
    QString m_root;
};

/// The editor's help window: the contents of the manual (its headings)
/// beside the page, back and forward through the pages seen, and find in
/// page. Links inside the manual move within it; http and https links go to
/// the desktop's browser (ShellOpen); any other link opens nothing.
class HelpWindow : public QMainWindow
{
    Q_OBJECT

public:
    /// A window of its own above parent (it closes with it).
    explicit HelpWindow(QWidget *parent = nullptr);

    /// Shows the help file at its beginning, the first heading of the
    /// contents selected. Raises VantrelError when the file is missing.
    void showContents(const QString &helpFile);

    HelpBrowser *browser() const { return m_browser; }
    QTreeWidget *contents() const { return m_contents; }
    QLineEdit *findField() const { return m_findField; }

    /// Finds the find field's text from the cursor on, wrapping around at the
    /// end (or the beginning, backwards). False when the page lacks it.
    bool findNext(bool backward = false);
    /// Shows the section of a contents entry.
    void showSection(QTreeWidgetItem *item);

private:
    void setupToolBar();
    void rebuildContents();
    void linkClicked(const QUrl &url);
    void linkHovered(const QUrl &url);
    void selectCurrentSection();

    HelpBrowser *m_browser = nullptr;
    QTreeWidget *m_contents = nullptr;
    QLineEdit *m_findField = nullptr;
    QUrl m_home;
};
