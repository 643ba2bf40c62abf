#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class MainWindowPages;
class QAction;
class QMenu;
class QTabWidget;
class TfrmMain;

/// The description languages of the Descriptions page: the language list
/// from "language.dsc", the menu that switches languages on and off, one tab
/// with six description fields per language switched on, the tab
/// "C&onfigure..." that opens the menu, and the labels that stand beside
/// the fields of the shown tab.
class DescriptionLanguages : public QObject
{
    Q_OBJECT

public:
    DescriptionLanguages(TfrmMain &window, MainWindowPages &pages);
    ~DescriptionLanguages() override;

    /// Fills Program_Language and the menu from the language list and
    /// switches on the languages the editor session starts with.
    void LoadDescriptionLanguages();

    /// Creates a language tab with its six fields just before "C&onfigure...",
    /// selecting it when activate is set. Returns the tab.
    QWidget *AddLanguageTab(const QString &tabName, bool activate);

    /// Switches a language on: its tab, the setting, the program modified.
    /// False when the key can have no tab of its own: an empty tab name, or
    /// one that another shown tab (English included) already has, which
    /// would make two tabs store their texts at the same place.
    bool EnableLanguage(const QString &key, bool activate);
    /// Switches a language off: its tab and texts go, English is selected,
    /// the setting is cleared and the program marked modified.
    void DisableLanguage(const QString &key);

    QMenu *menuLanguages() const { return m_menu; }
    /// The menu entry of a language key, or null.
    QAction *menuEntry(const QString &key) const;
    /// Shows the language menu at a screen position.
    void showMenu(const QPoint &globalPos);

    /// The tab names shown, English first, then in the order of creation.
    QStringList shownTabNames() const;
    /// The tab of a shown language, or null.
    QWidget *languageTab(const QString &tabName) const;

    /// Puts the labels beside the fields of the shown tab.
    void alignLabels();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct LanguageTab
    {
        QString key;
        QString tabName;
        QPointer<QWidget> page;
    };

    void onMenuTriggered(QAction *action);
    void onCurrentChanged(int index);
    void watchFields(QWidget *tab);
    bool tabNameTaken(const QString &tabName) const;
    QList<QWidget *> fieldsOf(QWidget *tab) const;

    TfrmMain &m_window;
    MainWindowPages &m_pages;
    QTabWidget *m_tabs;
    QMenu *m_menu;
    QList<LanguageTab> m_languageTabs;
    QPointer<QWidget> PreviousDescriptionPage;
};
