// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/descriptionlanguages.h"

#include "app/mainwindow/fieldlabels.h"

#include "app/mainwindow/mainwindowpages.h"
#include "app/mainwindow/tfrmmain.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "documents/languagelist.h"
#include "documents/xmlprogram.h"
#include "editor/editorsession.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

DescriptionLanguages::DescriptionLanguages(TfrmMain &window, MainWindowPages &pages)
    : m_window(window)
    , m_pages(pages)
    , m_tabs(pages.DescriptionPageControl())
    , m_menu(new QMenu(&window))
{
    m_menu->setObjectName(QStringLiteral("menuLanguages"));
    connect(m_menu, &QMenu::triggered, this, &DescriptionLanguages::onMenuTriggered);
    connect(m_tabs, &QTabWidget::currentChanged, this, &DescriptionLanguages::onCurrentChanged);
    // The filter on the tab bar is there for the right click that opens the menu.
    m_tabs->tabBar()->installEventFilter(this);
    // onCurrentChanged() goes back to this page when "C&onfigure..." is selected, so it needs a
    // value before the first tab change.
    PreviousDescriptionPage = m_pages.tsEnglish();

    // The label column is as wide as its widest label; the labels follow
    // the fields of the shown tab.
    QWidget *column = m_pages.descriptionLabels();
    // The maximum over the size hints: labels of 60, 95 and 80 pixels give a column 95 wide.
    int width = 0;
    for (QLabel *label : m_pages.descriptionLabelList()) {
        label->adjustSize();
        width = qMax(width, label->sizeHint().width());
    }
    column->setFixedWidth(width);
    // Where the labels belong depends on the column's own position too, so its moves and resizes
    // realign them.
    column->installEventFilter(this);
    watchFields(m_pages.tsEnglish());
    nameFields(m_pages.tsEnglish(), QString());
    const QList<QLabel *> labels = m_pages.descriptionLabelList();
    const QList<QWidget *> english = fieldsOf(m_pages.tsEnglish());
    for (int i = 0; i < labels.size() && i < english.size(); ++i)
        labels.at(i)->setBuddy(english.at(i)); // then each tab's own as it is shown
}

void DescriptionLanguages::nameFields(QWidget *tab, const QString &language)
{
    // Said as "Keywords" on the English tab, "Keywords (German)" on another.
    const QList<QLabel *> labels = m_pages.descriptionLabelList();
    // Label i names field i; both lists follow the same order, and the loop stops at the shorter
    // one.
    const QList<QWidget *> fields = fieldsOf(tab);
    for (int i = 0; i < labels.size() && i < fields.size(); ++i) {
        const QString words = FieldLabels::spokenText(labels.at(i)->text());
        fields.at(i)->setAccessibleName(language.isEmpty() ? words : Msg::FieldInLanguage.arg(words, language));
    }
}

DescriptionLanguages::~DescriptionLanguages() = default;

void DescriptionLanguages::LoadDescriptionLanguages()
{
    const EditorSession::StartLanguages start = EditorSession::startLanguages();
    if (!start.list)
        return; // the built-in items stay, the menu stays empty

    // The items are captured by value, because start is a local and the callback may run after
    // this method has returned.
    m_pages.whenBuilt(EditorPage::ProgramInfo, [this, items = *start.list](QWidget *) {
        MainWindowPages::setCheckListItems(m_pages.Program_Language(), items);
        m_pages.fitCheckLists();
    });
    // Empties the menu first, so that loading again doesn't list the languages twice.
    m_menu->clear();

    const QList<LanguageList::MenuEntry> entries = LanguageList::menuEntries(*start.list);
    // The entry must stay a reference: the test for the first one below compares addresses, which
    // a copy would not match.
    for (const LanguageList::MenuEntry &entry : entries) {
        QAction *action = m_menu->addAction(entry.caption);
        action->setObjectName(entry.key);
        // The key in data() ties an action to its language; menuEntry(), showMenu() and
        // onMenuTriggered() read it back.
        action->setData(entry.key);
        action->setCheckable(true);
        // The first (English) is always on; a language that could never get
        // a tab of its own is offered greyed out rather than with a check
        // mark that would not hold.
        action->setChecked(&entry == &entries.front());
        action->setEnabled(entry.enabled);
    }

    // Tabs are added without leaving the one shown. A key that EnableLanguage() refuses, such as
    // one listed a second time, is passed over.
    for (const QString &key : start.keys)
        EnableLanguage(key, false);
}

bool DescriptionLanguages::tabNameTaken(const QString &tabName) const
{
    if (tabName.compare(LanguageList::english(), Qt::CaseInsensitive) == 0)
        return true;
    // A page deleted elsewhere leaves a null QPointer, and its name counts as free again.
    for (const LanguageTab &tab : m_languageTabs)
        if (tab.page && tab.tabName.compare(tabName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QWidget *DescriptionLanguages::AddLanguageTab(const QString &tabName, bool activate)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("ts") + tabName);
    const QList<QWidget *> copies = MainWindowPages::setupDescriptionTab(page, tabName);
    const QList<QWidget *> english = fieldsOf(m_pages.tsEnglish());
    // The copies take the font of the English field at the same index, so both lists have to keep
    // the same order.
    for (int i = 0; i < copies.size() && i < english.size(); ++i)
        copies.at(i)->setFont(english.at(i)->font());
    // count() - 1 is the index of the last tab, "C&onfigure...". With just English and that tab
    // the count is 2, so the page goes in at 1 and "C&onfigure..." moves to 2.
    m_tabs->insertTab(m_tabs->count() - 1, page, MainWindowPages::captionOf(tabName));
    nameFields(page, MainWindowPages::captionOf(tabName));
    m_window.prepareAddedFields(page);
    watchFields(page);
    // Selected last, when the fields are named and watched, because the change of tab runs
    // alignLabels() on them.
    if (activate)
        m_tabs->setCurrentWidget(page);
    return page;
}

bool DescriptionLanguages::EnableLanguage(const QString &key, bool activate)
{
    const QString tabName = LanguageList::tabName(key);
    if (tabName.isEmpty() || tabNameTaken(tabName))
        return false;
    QWidget *page = AddLanguageTab(tabName, activate);
    // When activate is set, currentChanged has already fired by now, before the list knows the
    // page; onCurrentChanged() therefore must not rely on m_languageTabs.
    m_languageTabs.append({key, tabName, page});
    m_window.restoreSetAsideLanguage(tabName, page);
    // Brings the check mark in step when the call didn't come from the menu. setChecked() doesn't
    // emit triggered, so onMenuTriggered() isn't entered again.
    if (QAction *entry = menuEntry(key))
        entry->setChecked(true);
    dmMain->Settings().WriteBool(TVantrelIniFile::LanguagesSection, key, true);
    m_window.SetProgramModified(true);
    return true;
}

void DescriptionLanguages::DisableLanguage(const QString &key)
{
    const QString tabName = LanguageList::tabName(key);
    if (tabName.isEmpty())
        return;
    // English first: removing the selected tab would select the one to its
    // right, "C&onfigure...", and so open the menu again.
    m_tabs->setCurrentWidget(m_pages.tsEnglish());
    for (qsizetype i = 0; i < m_languageTabs.size(); ++i) {
        // A copy, since removeAt() below would leave a reference dangling while tab.page is still
        // needed.
        const LanguageTab tab = m_languageTabs.at(i);
        if (tab.key.compare(key, Qt::CaseInsensitive) != 0)
            continue;
        m_languageTabs.removeAt(i);
        if (tab.page) {
            // removeTab() takes the page out of the tab widget but doesn't delete it, hence the
            // delete that follows.
            m_tabs->removeTab(m_tabs->indexOf(tab.page));
            delete tab.page; // with its six fields and their texts
        }
        break;
    }
    // Reached also when no tab had this key, so the check mark and the setting are cleared either
    // way.
    if (QAction *entry = menuEntry(key))
        entry->setChecked(false);
    dmMain->Settings().WriteBool(TVantrelIniFile::LanguagesSection, key, false);
    m_window.SetProgramModified(true);
}

QAction *DescriptionLanguages::menuEntry(const QString &key) const
{
    for (QAction *action : m_menu->actions())
        if (action->data().toString() == key)
            return action;
    return nullptr;
}

void DescriptionLanguages::showMenu(const QPoint &globalPos)
{
    // Entries whose tab name another shown language holds cannot go on now.
    const QList<QAction *> actions = m_menu->actions();
    // Starts at 1, which leaves the first entry, English, as LoadDescriptionLanguages() set it.
    for (int i = 1; i < actions.size(); ++i) {
        QAction *action = actions.at(i);
        const QString tabName = LanguageList::tabName(action->data().toString());
        const bool never = tabName.isEmpty() || tabName.compare(LanguageList::english(), Qt::CaseInsensitive) == 0;
        // A checked entry stays enabled although its name is taken, because its own tab is what
        // takes it and the user must be able to switch it off. An unchecked entry with that same
        // tab name is greyed out.
        action->setEnabled(!never && (action->isChecked() || !tabNameTaken(tabName)));
    }
    m_menu->popup(globalPos);
}

void DescriptionLanguages::onMenuTriggered(QAction *action)
{
    const QString key = action->data().toString();
    // Qt flips the check mark before it emits triggered, so isChecked() is the state the user
    // wants. When EnableLanguage() refuses, the mark is taken back.
    if (action->isChecked()) {
        if (!EnableLanguage(key, true))
            action->setChecked(false);
    } else {
        DisableLanguage(key);
    }
}

void DescriptionLanguages::onCurrentChanged(int index)
{
    QWidget *page = m_tabs->widget(index);
    // Selecting the previous page below emits currentChanged again; that nested call aligns the
    // labels before the menu opens. The previous page is null when its tab has been deleted, and
    // English stands in for it.
    if (page && page == m_pages.tsLanguages()) {
        // The tab only opens the menu; the previous tab stays selected.
        m_tabs->setCurrentWidget(PreviousDescriptionPage ? PreviousDescriptionPage.data() : m_pages.tsEnglish());
        // Below its tab, as a tab's menu opens, wherever the pointer is.
        const QTabBar *bar = m_tabs->tabBar();
        // index still means the "C&onfigure..." tab, as selecting another tab doesn't renumber
        // them.
        showMenu(bar->mapToGlobal(bar->tabRect(index).bottomLeft()));
        return;
    }
    if (page)
        PreviousDescriptionPage = page;
    alignLabels();
}

QStringList DescriptionLanguages::shownTabNames() const
{
    // Goes through the tab widget, so the names come in tab order. The English and "C&onfigure..."
    // pages aren't in m_languageTabs and add nothing, which is why English is put in by hand.
    QStringList names{LanguageList::english()};
    for (int i = 0; i < m_tabs->count(); ++i) {
        for (const LanguageTab &tab : m_languageTabs)
            if (tab.page == m_tabs->widget(i))
                names.append(tab.tabName);
    }
    return names;
}

QWidget *DescriptionLanguages::languageTab(const QString &tabName) const
{
    if (tabName == LanguageList::english())
        return m_pages.tsEnglish();
    for (const LanguageTab &tab : m_languageTabs)
        if (tab.tabName == tabName)
            return tab.page;
    return nullptr;
}

QList<QWidget *> DescriptionLanguages::fieldsOf(QWidget *tab) const
{
    // A language tab is named "ts" + its tab name; its fields carry the
    // tab name and "x" before the English names.
    QString prefix;
    // For a tab named "tsGerman", mid(2) gives "German" and the prefix becomes "Germanx".
    // setupDescriptionTab() has to name its fields the same way, or they aren't found here.
    if (tab != m_pages.tsEnglish() && tab->objectName().startsWith(QLatin1String("ts")))
        prefix = tab->objectName().mid(2) + u'x';
    QList<QWidget *> fields;
    // DescriptionNames() sets the order by which callers pair fields with labels. A name without a
    // field is left out, and later fields then move up by one index.
    for (const QString &name : TXMLProgram::DescriptionNames())
        if (QWidget *field = tab->findChild<QWidget *>(prefix + name))
            fields.append(field);
    return fields;
}

void DescriptionLanguages::watchFields(QWidget *tab)
{
    // Moves and resizes are sent to the widget they concern, so the fields need the filter as well
    // as their tab.
    tab->installEventFilter(this);
    for (QWidget *child : tab->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->installEventFilter(this);
}

void DescriptionLanguages::alignLabels()
{
    QWidget *current = m_tabs->currentWidget();
    // The "C&onfigure..." tab has no description fields to align with, so English is used while it
    // is current.
    if (!current || current == m_pages.tsLanguages())
        current = m_pages.tsEnglish();
    const QList<QWidget *> fields = fieldsOf(current);
    QWidget *column = m_pages.descriptionLabels();
    QWidget *page = m_pages.tsDescriptions();
    const QList<QLabel *> labels = m_pages.descriptionLabelList();
    for (int i = 0; i < labels.size() && i < fields.size(); ++i) {
        QLabel *label = labels.at(i);
        QWidget *field = fields.at(i);
        label->setBuddy(field); // its access key reaches the field of the tab shown
        // The column and the field are mapped through the page because mapTo() and mapFrom() need
        // a common ancestor. A field at 140 in the page and a column at 100 give a fieldTop of 40.
        const int fieldTop = column->mapFrom(page, field->mapTo(page, QPoint(0, 0))).y();
        int y;
        if (qobject_cast<QLineEdit *>(field)) {
            // With fieldTop 40, a field 24 high and a label 16 high, y is 40 + 4 = 44.
            y = fieldTop + (field->height() - label->height()) / 2; // centred on the line
        } else {
            // Level with the first text line of the multi-line field.
            const int firstLine = field->contentsMargins().top() + field->fontMetrics().lineSpacing() / 2;
            // With fieldTop 40, a top margin of 4, a line spacing of 18 and a label 16 high,
            // firstLine is 13 and y is 40 + 13 - 8 + 1 = 46.
            y = fieldTop + firstLine - label->height() / 2 + 1;
        }
        label->move(0, y);
    }
}

bool DescriptionLanguages::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tabs->tabBar() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // tabAt() gives -1 beside the tabs, where a right click is left to the tab bar. On a tab
        // the press ends here.
        if (mouse->button() == Qt::RightButton && m_tabs->tabBar()->tabAt(mouse->position().toPoint()) >= 0) {
            showMenu(mouse->globalPosition().toPoint());
            return true;
        }
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
        // The tab bar is watched for clicks alone; its own geometry doesn't place the labels.
        if (watched != m_tabs->tabBar())
            alignLabels();
        break;
    default:
        break;
    }
    // The geometry events are just observed and still reach their widget.
    return QObject::eventFilter(watched, event);
}
