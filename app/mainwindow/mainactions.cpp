// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/mainactions.h"

#include "app/resources.h"
#include "commands/commandguard.h"
#include "core/messages.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

/// The commands: name, caption, shortcut, hint, icon (a file of
/// ":/icons/", without ".svg"), and whether it carries a check mark.
struct CommandDef
{
    // Serves as the action's object name and as its key in m_byName, so it must be unique and
    // spelled exactly as in the menu and toolbar tables.
    const char *name;
    const char *caption;
    // Empty for no shortcut. It is not read for a command that standardKeyOf() knows, whose keys
    // come from the desktop.
    const char *key;
    const char *hint;
    // Read when the command gets its first handler. Use an empty string for no picture, not null:
    // the first character is tested.
    const char *icon;
    bool checkable = false;
};

// clang-format off
const CommandDef Commands[] = {
    // Company
    {"actionNewCompany",      "&New",        "",       "Clear company information so that new information may be entered", "new"},
    {"actionOpenCompany",     "&Open...",    "",       "Open a previously saved Vantrel company file", "open"},
    {"actionSaveCompany",     "&Save",       "",       "Save company information only", "save"},
    {"actionSaveCompanyAs",   "S&ave As...", "",       "Save company information only to file of your choosing", "saveas"},
    // Program
    {"actionNewProgram",      "&New",        "Ctrl+N", "Clear program information so that new information may be entered - company information is retained", "new"},
    {"actionOpenProgram",     "&Open...",    "Ctrl+O", "Open a previously saved Vantrel program file", "open"},
    {"actionSaveProgram",     "&Save",       "",       "Save program information only", "save"},
    {"actionSaveProgramAs",   "S&ave As...", "",       "Save program information only to file of your choosing", "saveas"},
    // File
    {"actionSaveAll",         "&Save All",   "Ctrl+S", "Save both company and program information to Vantrel data files", "saveall"},
    {"actionImportKEP",       "&Import KEP file...",   "Ctrl+I", "Load an existing KEP file into editor", "open"},
    {"actionVerifyEntries",   "&Verify Entries...",    "Ctrl+E", "Verify information before generating KEP file", "verify"},
    {"actionGenKEP",          "&Generate KEP File...", "Ctrl+G", "Generate KEP XML file", "generate"},
    {"actionGenHTM",          "Generate &HTML File...", "Ctrl+H", "Generate HTML information file based on the KEP data", ""},
    {"actionBuild",           "&Build",      "F9",     "Verify, generate and sign KEP file, according to Build Options", "build"},
    {"actionPrintExtension",  "P&rint Extension Page...", "", "Print the active extension page", "print"},
    {"actionExit",            "E&xit",       "",       "Close application", "exit"},
    // Edit
    {"actionEditUndo",        "&Undo",       "Ctrl+Z", "Undo", "undo"},
    {"actionEditCut",         "Cu&t",        "Ctrl+X", "Cut", "cut"},
    {"actionEditCopy",        "&Copy",       "Ctrl+C", "Copy", "copy"},
    {"actionEditPaste",       "&Paste",      "Ctrl+V", "Paste", "paste"},
    {"actionEditDelete",      "&Delete",     "",       "Delete", "delete"},
    {"actionEditSelectAll",   "Select &All", "Ctrl+A", "Select All", "selectall"},
    // View
    {"actionPreview",         "&Preview",    "F12",    "Show or hide the preview of the HTML page and the KEP file", "", true},
    // Tools
    {"actionSignKEP",         "&Sign KEP File...",        "", "", "sign"},
    {"actionSignVerify",      "&Verify KEP Signature...", "", "", ""},
    {"actionSpellCheck",      "Spell &Check...",          "F7", "Check spelling", ""},
    {"actionSpellCheckSetup", "Spell Check Set&up...",    "", "View/change spell check preferences", ""},
    {"actionOptions",         "&Options...",              "", "View/change language and XML encoding preferences", ""},
    {"btnSubmit",             "Su&bmit",                  "", "Submit your KEP file to the download sites", ""},
    // Help
    {"actionHelpContents",    "&Contents",   "F1",     "View help file contents", "help"},
    {"actionShowHints",       "Show &Hints", "",       "Toggle fly-over hints on or off - hints will always show in status bar", "", true},
    {"actionCheckForUpdate",  "Check for &Update...", "", "Query ORV web site for current version information", ""},
    {"actionKEPInfo",         "KEP &Info...", "",      "Visit KEP home page", ""},
    {"actionFindExtensions",  "&Find Available Extensions...", "", "Visit KEP Extensions information web page", ""},
    {"actionNewsgroup",       "KEP Support &Newsgroup...", "", "Go to KEP support newsgroup with your default newsreader", ""},
    {"actionKEPSites",        "KEP &Sites...", "",     "View ORV list of KEP-enabled web sites", ""},
    {"actionAbout",           "&About...",   "",       "", ""},
    {"actionAboutQt",         "About &Qt...", "",      "Show the version of Qt, the toolkit Vantrel is built with", ""},
};
// clang-format on

constexpr const char *Separator = "|";

/// The standard key of an edit command (Ctrl+Z and so on, as the desktop
/// has them), else UnknownKey: the table's key holds.
QKeySequence::StandardKey standardKeyOf(const char *command)
{
    // Wraps the pointer without copying, so the comparisons below go by content and not by
    // address.
    const QLatin1String name(command);
    if (name == QLatin1String("actionEditUndo"))
        return QKeySequence::Undo;
    if (name == QLatin1String("actionEditCut"))
        return QKeySequence::Cut;
    if (name == QLatin1String("actionEditCopy"))
        return QKeySequence::Copy;
    if (name == QLatin1String("actionEditPaste"))
        return QKeySequence::Paste;
    if (name == QLatin1String("actionEditSelectAll"))
        return QKeySequence::SelectAll;
    // actionEditDelete ends up here too, and as its key in the table is empty, it gets no
    // shortcut.
    return QKeySequence::UnknownKey;
}

} // namespace

// One row of the table at run time. The constructor makes one for each row, with or without a
// handler, and the destructor deletes them; the QAction belongs to the window instead.
struct MainActions::Command
{
    // Points into the constant table, which outlives every MainActions.
    const CommandDef *def = nullptr;
    QAction *action = nullptr;
    // Asked by updateActions(). When empty, the command stays enabled once it has a handler.
    std::function<bool()> enabled;
    // Also asked by updateActions(). When empty, the check mark is left as the action has it.
    std::function<bool()> checked;
    // Set by the first setHandler(). Until then the action is disabled and the layouts leave it
    // out.
    bool built = false;
};

/// An entry of the menu table: a command name, a separator "|", or a
/// sub-menu caption with its entries.
struct MainActions::MenuItem
{
    // Not explicit, so that a bare string in the nested braces of the layout becomes an entry.
    MenuItem(const char *text) : text(text) {}
    MenuItem(const char *text, std::initializer_list<MenuItem> items) : text(text), items(items) {}
    const char *text;
    // Empty for a command, a separator or a recent-files menu; a non-empty list is what makes an
    // entry a sub-menu.
    std::vector<MenuItem> items;
};

/// An entry of a toolbar: a command (optionally with its own caption and a
/// drop-down menu), a label ("label" set) or a separator.
struct MainActions::ToolBarDef
{
    struct Item
    {
        // Null for a label, "|" for a separator, otherwise a command name.
        const char *command;
        const char *caption = nullptr;
        // The name of one of the menus in m_menus, opened by the arrow beside the button.
        const char *dropDown = nullptr;
        // When set, buildToolBar() adds the label and reads none of the other members.
        const char *label = nullptr;
    };
    // Part of the object names: "tb" plus this for the bar, and "btn" plus this plus the command
    // for a button made by hand. toolButton() finds the bar by it.
    const char *name;
    const char *title;
    Qt::ToolButtonStyle style;
    std::vector<Item> items;
};

// The menu bar, top to bottom within each menu.
// clang-format off
const std::vector<MainActions::MenuItem> &MainActions::menuBarLayout()
{
    // Built at the first call and then shared. The order and number of entries must stay fixed
    // while the program runs, because layOutMenus() compares what is built position by position.
    static const std::vector<MenuItem> layout = {
        {"&File", {
            {"&Company Info", {"actionNewCompany", "actionOpenCompany", "menuCompanyOpen", "actionSaveCompany",
                               "actionSaveCompanyAs"}},
            {"&Program Info", {"actionNewProgram", "actionOpenProgram", "menuProgramOpen", "actionSaveProgram",
                               "actionSaveProgramAs"}},
            "actionSaveAll",
            "|", "actionImportKEP",
            "|", "actionVerifyEntries", "actionGenKEP", "actionGenHTM", "actionBuild",
            "|", "actionPrintExtension",
            "|", "actionExit"}},
        {"&Edit", {
            "actionEditUndo",
            "|", "actionEditCut", "actionEditCopy", "actionEditPaste", "actionEditDelete",
            "|", "actionEditSelectAll"}},
        {"&View", {
            "actionPreview"}},
        {"&Tools", {
            "actionSignKEP", "actionSignVerify",
            "|", "actionSpellCheck", "actionSpellCheckSetup",
            "|", "btnSubmit",
            "|", "actionOptions"}},
        {"&Help", {
            "actionHelpContents", "actionShowHints",
            "|", {"&Online Help and Information", {"actionCheckForUpdate", "actionKEPInfo", "actionFindExtensions",
                                                   "actionNewsgroup", "actionKEPSites"}},
            "|", "actionAbout", "actionAboutQt"}},
    };
    return layout;
}
// clang-format on

// One fixed row of four toolbars below the menu bar.
// clang-format off
const std::vector<MainActions::ToolBarDef> &MainActions::toolBarLayout()
{
    // Left to right. In an item the four values are command, caption, drop-down and label, so a
    // label needs three nulls before it.
    static const std::vector<ToolBarDef> layout = {
        {"File", "File", Qt::ToolButtonIconOnly, {
            {"actionSaveAll"}}},
        {"Company", "Company", Qt::ToolButtonIconOnly, {
            {nullptr, nullptr, nullptr, "Company:"},
            {"actionNewCompany"}, {"actionOpenCompany", nullptr, "menuCompanyOpen"},
            {"actionSaveCompany"}, {"actionSaveCompanyAs"}}},
        {"Program", "Program", Qt::ToolButtonIconOnly, {
            {nullptr, nullptr, nullptr, "Program:"},
            {"actionNewProgram"}, {"actionOpenProgram", nullptr, "menuProgramOpen"},
            {"actionSaveProgram"}, {"actionSaveProgramAs"}}},
        {"KEP", "KEP", Qt::ToolButtonTextBesideIcon, {
            {nullptr, nullptr, nullptr, "KEP:"},
            {"actionVerifyEntries", "&Verify"}, {"actionGenKEP", "&Generate"}, {"actionSignKEP", "&Sign"},
            {"|"}, {"actionBuild"}}},
    };
    return layout;
}
// clang-format on

QStringList MainActions::windowWideCaptions()
{
    // Gathers the captions whose "&" letter works from anywhere in the window: the top menus, then
    // the toolbar buttons with a caption of their own ("&Verify", "&Generate", "&Sign"). Entries
    // inside a menu are left out, as their letters count only while it is open. Captions are
    // listed whether or not their commands are built.
    QStringList captions;
    for (const MenuItem &top : menuBarLayout())
        captions.append(QString::fromUtf8(top.text));
    for (const ToolBarDef &bar : toolBarLayout())
        for (const ToolBarDef::Item &item : bar.items)
            if (item.caption)
                captions.append(QString::fromUtf8(item.caption));
    return captions;
}

MainActions::MainActions(QMainWindow &window)
    : QObject(&window)
    , m_window(window)
{
    // Every action exists from here on, so action() finds it by name before it has a handler or a
    // place in a menu.
    for (const CommandDef &def : Commands) {
        auto *command = new Command;
        QAction *action = new QAction(QString::fromUtf8(def.caption), &window);
        action->setObjectName(QString::fromUtf8(def.name));
        // The standard key goes first and may stand for several key combinations; the table's key
        // is used only where there is none.
        if (const QKeySequence::StandardKey standard = standardKeyOf(def.name); standard != QKeySequence::UnknownKey)
            action->setShortcuts(standard); // the desktop's own keys for editing
        else if (*def.key)
            action->setShortcut(QKeySequence(QString::fromUtf8(def.key)));
        const QString hint = QString::fromUtf8(def.hint);
        // iconText() is the caption without "&" and the dots, so "&Sign KEP File..." with its
        // empty hint shows "Sign KEP File" as tooltip. The status tip stays empty in that case.
        action->setToolTip(hint.isEmpty() ? action->iconText() : hint);
        action->setStatusTip(hint);
        action->setCheckable(def.checkable);
        action->setEnabled(false);
        command->def = &def;
        command->action = action;
        m_commands.append(command);
        m_byName.insert(action->objectName(), command);
    }
    // These menus belong to the window, not to the menu bar or a toolbar. They therefore survive
    // each rebuild with their fillers, and one menu can serve both the File menu and the drop-down
    // of the Open button.
    for (const QString &name : {CompanyOpenMenu, ProgramOpenMenu}) {
        auto *menu = new QMenu(&window);
        menu->setObjectName(name);
        m_menus.insert(name, menu);
    }
}

MainActions::~MainActions()
{
    // Command is no QObject, so no parent deletes it. m_byName holds the same pointers and must
    // not be used to delete them again.
    qDeleteAll(m_commands);
}

QIcon MainActions::icon(const QString &name)
{
    // Commands that share a picture share the icon, and only commands that
    // are shown ask for theirs.
    auto found = m_icons.find(name);
    if (found == m_icons.end())
        found = m_icons.insert(name, vantrelIcon(name));
    return *found;
}

QAction *MainActions::action(const QString &name) const
{
    // An unknown name gives a null pointer, which is passed on as a null action.
    const Command *command = m_byName.value(name);
    return command ? command->action : nullptr;
}

QStringList MainActions::commandNames() const
{
    // In table order, including the commands that have no handler yet.
    QStringList names;
    for (const Command *command : m_commands)
        names.append(command->action->objectName());
    return names;
}

// Gives a command its action code and makes it built. A second call for the same name replaces the
// handler and the enabled query; an unknown name is ignored.
void MainActions::setHandler(const QString &name, std::function<void()> handler, std::function<bool()> enabled)
{
    Command *command = m_byName.value(name);
    if (!command)
        return;
    // Kept from before the flag is set below: the icon and the layout concern only the first call,
    // the disconnect only the later ones.
    const bool wasBuilt = command->built;
    if (!wasBuilt && *command->def->icon)
        command->action->setIcon(icon(QString::fromUtf8(command->def->icon)));
    command->built = true;
    command->enabled = std::move(enabled);
    // Enabled at once even when a query was given; the query is first asked at the next
    // updateActions().
    command->action->setEnabled(true);
    // Without this the old handler would run beside the new one. It has to come before the connect
    // below, since it cuts every connection from this signal to this object.
    if (wasBuilt)
        disconnect(command->action, &QAction::triggered, this, nullptr);
    connect(command->action, &QAction::triggered, this, CommandGuard::wrap(std::move(handler)));
    // A command built after the layout joins its menu and toolbar at once
    // (or when the batch it is built in ends).
    if (m_laidOut && !wasBuilt) {
        // Inside a batch the rebuild is only noted, and the end of the batch carries it out.
        if (m_batchDepth > 0)
            m_layoutPending = true;
        else
            buildMenusAndToolbars();
    }
}

void MainActions::setHandlers(const CommandActions &handled)
{
    // Lives until the function returns. Ten new commands added after the first layout thus cause
    // one rebuild and not ten.
    const LayoutBatch batch(*this);
    for (const CommandAction &action : handled) {
        setHandler(action.name, action.run, action.enabled);
        // Skipped when empty, so a check query set earlier stays in force.
        if (action.checked)
            setChecked(action.name, action.checked);
    }
}

MainActions::LayoutBatch::~LayoutBatch()
{
    // The decrement stands on the left so that it happens in every case. With nested batches only
    // the outermost one lays out: going from 2 to 1 does nothing, going from 1 to 0 rebuilds if a
    // new command asked for it.
    if (--m_actions.m_batchDepth == 0 && m_actions.m_layoutPending)
        m_actions.buildMenusAndToolbars();
}

void MainActions::setChecked(const QString &name, std::function<bool()> checked)
{
    // Only stores the query; the check mark follows at the next updateActions(), once the command
    // is built.
    if (Command *command = m_byName.value(name))
        command->checked = std::move(checked);
}

bool MainActions::isBuilt(const QString &name) const
{
    // False for an unknown name too, which is why the layouts simply pass over an entry without a
    // command.
    const Command *command = m_byName.value(name);
    return command && command->built;
}

void MainActions::setMenuFiller(const QString &menuName, std::function<void(QMenu *)> fill)
{
    QMenu *menu = m_menus.value(menuName);
    if (!menu)
        return;
    // Runs each time just before the menu opens, from the File menu or from the toolbar button
    // alike, so the entries are as fresh as the filler makes them. A further call adds a filler
    // and does not replace the first.
    connect(menu, &QMenu::aboutToShow, this, [menu, fill = std::move(fill)] { fill(menu); });
}

QString MainActions::openCommandOf(const QString &menuName)
{
    // Any name other than CompanyOpenMenu counts as the program's. The callers here look the name
    // up in m_menus first, which holds just these two.
    return menuName == CompanyOpenMenu ? QStringLiteral("actionOpenCompany") : QStringLiteral("actionOpenProgram");
}

QMenu *MainActions::menu(const QString &menuName) const
{
    return m_menus.value(menuName);
}

// Fills the menu with the entries that are built and tells whether there were any, so that the
// caller can drop an empty menu. Sub-menus are filled by the same method.
bool MainActions::buildMenu(QMenu *menu, const std::vector<MenuItem> &items)
{
    // A separator is only remembered here and added before the next real entry, so none ends a
    // menu either. In the Edit menu with only Undo and Select All built, both "|" are met but one
    // line is drawn.
    bool pendingSeparator = false;
    bool any = false;
    for (const MenuItem &item : items) {
        const QString text = QString::fromUtf8(item.text);
        if (text == QLatin1String(Separator)) {
            pendingSeparator = any; // never at the top, never two in a row
            continue;
        }
        QAction *entry = nullptr;
        if (!item.items.empty()) {
            // A child of the menu, so that it goes when layOutMenus() deletes its parent.
            auto *sub = new QMenu(text, menu);
            if (buildMenu(sub, item.items))
                entry = sub->menuAction();
            else
                delete sub;
        } else if (QMenu *recent = m_menus.value(text); recent && isBuilt(openCommandOf(text))) {
            // The recent files of the Open button, also as a sub-menu.
            recent->setTitle(Msg::OpenRecentMenu);
            // The recent-files menu appears only together with its Open command; otherwise the
            // entry stays null and is skipped.
            entry = recent->menuAction();
        } else if (isBuilt(text)) {
            entry = action(text);
            m_window.addAction(entry); // its shortcut works wherever the focus is
        }
        // Reached with null for a command not built or a sub-menu left empty. A remembered
        // separator waits for the next entry.
        if (!entry)
            continue;
        if (pendingSeparator)
            menu->addSeparator();
        pendingSeparator = false;
        menu->addAction(entry);
        any = true;
    }
    return any;
}

// Returns null when none of the bar's commands is built. Otherwise the bar is only made here;
// layOutToolBars() puts it in its place.
QToolBar *MainActions::buildToolBar(const ToolBarDef &definition)
{
    auto *bar = new QToolBar(QString::fromUtf8(definition.title), &m_window);
    bar->setObjectName(QStringLiteral("tb") + QString::fromUtf8(definition.name));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(definition.style);
    // Keeps a right-click from reaching the main window, whose standard menu would let the user
    // hide the toolbars.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);

    bool anyCommand = false;
    bool pendingSeparator = false;
    for (const ToolBarDef::Item &item : definition.items) {
        if (item.label) {
            auto *label = new QLabel(QString::fromUtf8(item.label), bar);
            label->setContentsMargins(6, 0, 4, 0);
            bar->addWidget(label);
            // A label does not count as a command, so a bar with nothing but its label is dropped
            // below.
            continue;
        }
        const QString name = QString::fromUtf8(item.command);
        if (name == QLatin1String(Separator)) {
            pendingSeparator = anyCommand;
            continue;
        }
        if (!isBuilt(name))
            continue;
        if (pendingSeparator)
            bar->addSeparator();
        pendingSeparator = false;
        anyCommand = true;

        QAction *command = action(name);
        // The toolbar makes the button itself for a plain command; a caption or drop-down needs a
        // button made by hand.
        if (!item.caption && !item.dropDown) {
            bar->addAction(command);
            continue;
        }
        auto *button = new QToolButton(bar);
        button->setObjectName(QStringLiteral("btn") + QString::fromUtf8(definition.name) + name);
        // Takes text, icon and hints from the action, so it must come before the caption is set,
        // or it would overwrite it.
        button->setDefaultAction(command);
        // A toolbar does not pass its style on to buttons added as widgets.
        button->setToolButtonStyle(definition.style);
        if (item.dropDown) {
            button->setMenu(menu(QString::fromUtf8(item.dropDown)));
            // A click on the button runs the command; only the arrow opens the menu.
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
        if (item.caption) {
            // The toolbar shows a shorter caption than the menu.
            const QString caption = QString::fromUtf8(item.caption);
            button->setText(caption);
            // The button takes over the action's text again whenever the action changes, for
            // instance when updateActions() enables it, so the short caption is put back each
            // time. With the button as context the connection ends when the toolbar is rebuilt.
            connect(command, &QAction::changed, button, [button, caption] { button->setText(caption); });
        }
        bar->addWidget(button);
    }
    // Deleting the bar takes its label along, so no lone "KEP:" is left in the row.
    if (!anyCommand) {
        delete bar;
        return nullptr;
    }
    return bar;
}

QToolButton *MainActions::toolButton(const QString &toolBar, const QString &command) const
{
    for (QToolBar *bar : m_toolBars) {
        if (bar->objectName() != QStringLiteral("tb") + toolBar)
            continue;
        // Finds the buttons the toolbar made itself. Those made by hand were added as widgets, not
        // under the command's action, and are found by their default action below.
        if (QAction *a = action(command))
            if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
                return button;
        for (QToolButton *button : bar->findChildren<QToolButton *>())
            if (button->defaultAction() && button->defaultAction()->objectName() == command)
                return button;
    }
    return nullptr;
}

// Writes down, in a fixed order, which entries of a menu would show, with sub-menus flattened into
// the same list. layOutMenus() compares this list with the one from the last build.
void MainActions::collectBuiltItems(const std::vector<MenuItem> &items, std::vector<bool> &built) const
{
    for (const MenuItem &item : items) {
        const QString text = QString::fromUtf8(item.text);
        // A separator falls through to the last branch and gives false, which keeps its position.
        // With only Undo built, the Edit menu gives one true and seven false.
        if (!item.items.empty())
            collectBuiltItems(item.items, built);
        else if (m_menus.contains(text))
            built.push_back(isBuilt(openCommandOf(text)));
        else
            built.push_back(isBuilt(text));
    }
}

std::vector<bool> MainActions::builtItems(const ToolBarDef &definition) const
{
    std::vector<bool> built;
    // Labels have no command and give false, as separators do. The KEP bar thus has six values, of
    // which four can change.
    for (const ToolBarDef::Item &item : definition.items)
        built.push_back(item.command && isBuilt(QString::fromUtf8(item.command)));
    return built;
}

// A menu or toolbar whose commands are the same stays as it is; only a
// changed one is built again, in its place. From the right, so that the one
// after a rebuilt one is final when it is put before it.

void MainActions::layOutMenus()
{
    QMenuBar *bar = m_window.menuBar();
    const std::vector<MenuItem> &layout = menuBarLayout();
    // Makes the slots at the first call and changes nothing later. A new slot has an empty list,
    // which differs from that of any menu, so the first call builds them all.
    m_menuSlots.resize(layout.size());
    QMenu *next = nullptr;
    // The test comes before the decrement, so five menus run from 4 down to 0. A test for i >= 0
    // would never fail on an unsigned index.
    for (std::size_t i = layout.size(); i-- > 0;) {
        Slot<QMenu> &slot = m_menuSlots[i];
        std::vector<bool> built;
        collectBuiltItems(layout[i].items, built);
        if (built != slot.built) {
            // Takes the menu's own sub-menus along, but not the actions and recent-files menus,
            // which belong to the window.
            delete slot.shown;
            slot.shown = new QMenu(QString::fromUtf8(layout[i].text), bar);
            // Stored even when the menu turns out empty, so that it is not tried again until one
            // of its commands is built.
            slot.built = std::move(built);
            if (!buildMenu(slot.shown, layout[i].items)) {
                delete slot.shown;
                slot.shown = nullptr;
            } else if (next) {
                bar->insertMenu(next->menuAction(), slot.shown);
            } else {
                bar->addMenu(slot.shown);
            }
        }
        // An unchanged menu becomes the anchor as well. An empty one does not, so the next menu to
        // the left goes before the nearest one shown.
        if (slot.shown)
            next = slot.shown;
    }
}

void MainActions::layOutToolBars()
{
    const std::vector<ToolBarDef> &layout = toolBarLayout();
    m_toolBarSlots.resize(layout.size());
    QToolBar *next = nullptr;
    for (std::size_t i = layout.size(); i-- > 0;) {
        Slot<QToolBar> &slot = m_toolBarSlots[i];
        std::vector<bool> built = builtItems(layout[i]);
        if (built != slot.built) {
            if (slot.shown) {
                // Taken out of the window's layout before it is deleted.
                m_window.removeToolBar(slot.shown);
                delete slot.shown;
            }
            slot.shown = buildToolBar(layout[i]);
            slot.built = std::move(built);
            if (slot.shown) {
                if (next)
                    m_window.insertToolBar(next, slot.shown);
                else
                    m_window.addToolBar(Qt::TopToolBarArea, slot.shown);
            }
        }
        if (slot.shown)
            next = slot.shown;
    }
    // Filled anew from the slots, left to right, so that toolButton() and toolBarRowWidth() never
    // meet a deleted bar.
    m_toolBars.clear();
    for (const Slot<QToolBar> &slot : m_toolBarSlots)
        if (slot.shown)
            m_toolBars.append(slot.shown);
}

// Safe to repeat, since the two steps leave unchanged menus and bars alone. Handlers set before
// the first call cost no layout of their own; after it, each newly built command brings about a
// rebuild.
void MainActions::buildMenusAndToolbars()
{
    m_layoutPending = false;
    layOutMenus();
    layOutToolBars();
    m_laidOut = true;
    // Comes last, so that listeners find the finished toolbars and can measure them.
    emit laidOut();
}

int MainActions::toolBarRowWidth() const
{
    // The sum of the preferred widths of the bars shown; zero before the first layout.
    int width = 0;
    for (const QToolBar *bar : m_toolBars)
        width += bar->sizeHint().width();
    return width;
}

void MainActions::updateActions()
{
    for (Command *command : m_commands) {
        // A command without a handler stays disabled, whatever its queries would say.
        if (!command->built)
            continue;
        if (command->enabled)
            command->action->setEnabled(command->enabled());
        // Changing the mark from here does not run the command: handlers listen to triggered(),
        // which setChecked() does not emit.
        if (command->checked)
            command->action->setChecked(command->checked());
    }
}

void MainActions::startIdleUpdates(std::function<void()> extraIdleWork)
{
    m_idleWork = std::move(extraIdleWork);
    // Null when the thread has no event dispatcher yet, and then nothing is connected; so call
    // this once the application object exists.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance()) {
        // Emitted each time the event loop has run out of events and is about to wait. The
        // commands are therefore brought up to date after every burst of input, and the work done
        // here has to be short.
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (m_idleWork)
                m_idleWork();
            // After the idle work, so that the queries see what it changed.
            updateActions();
        });
    }
}
