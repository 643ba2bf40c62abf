// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/commandaction.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;

/// Every command of the main window as a QAction, created in one place from
/// one table (name, caption, shortcut, hint, icon), the menu bar and the four
/// toolbars laid out from one table each, and one updateActions() that
/// computes every enabled and checked state when the event loop goes idle.
///
/// A command is shown once it is built, that is once a handler is set for
/// it; commands whose behaviour is not there yet appear nowhere, so nothing
/// on screen pretends to work. Handlers run inside the command guard.
class MainActions : public QObject
{
    Q_OBJECT

public:
    /// The drop-down menus of the Open buttons.
    static inline const QString CompanyOpenMenu = QStringLiteral("menuCompanyOpen");
    static inline const QString ProgramOpenMenu = QStringLiteral("menuProgramOpen");

    /// Creates every action (disabled until built) as a child of window.
    explicit MainActions(QMainWindow &window);
    ~MainActions() override;

    /// The command of that name ("actionSaveAll"), or null.
    QAction *action(const QString &name) const;
    /// Every command name in table order.
    QStringList commandNames() const;
    /// The picture ":/icons/<name>.svg" as an icon, made once.
    QIcon icon(const QString &name);

    /// Builds the command: triggering runs handler inside the command guard;
    /// enabled (when given) is evaluated at idle time. A name the table does
    /// not hold builds nothing.
    void setHandler(const QString &name, std::function<void()> handler, std::function<bool()> enabled = {});
    /// Builds the commands a command class declares it handles.
    void setHandlers(const CommandActions &handled);
    /// For a checkable command: its check mark at idle time follows checked.
    void setChecked(const QString &name, std::function<bool()> checked);
    bool isBuilt(const QString &name) const;

    /// Fills the menu before it opens (the recent lists of the Open buttons).
    void setMenuFiller(const QString &menuName, std::function<void(QMenu *)> fill);
    QMenu *menu(const QString &menuName) const;

    /// Lays out the menu bar and the toolbars with the built commands. A
    /// command built afterwards lays them out again.
    void buildMenusAndToolbars();

    /// Commands built while a batch lives are laid out once, when it ends,
    /// instead of once per command.
    class LayoutBatch
    {
    public:
        explicit LayoutBatch(MainActions &actions) : m_actions(actions) { ++m_actions.m_batchDepth; }
        ~LayoutBatch();
        LayoutBatch(const LayoutBatch &) = delete;
        LayoutBatch &operator=(const LayoutBatch &) = delete;

    private:
        MainActions &m_actions;
    };

    /// The toolbars in their order ("File", "Company", "Program", "KEP").
    QList<QToolBar *> toolBars() const { return m_toolBars; }
    /// The tool button showing a command on a toolbar, or null.
    QToolButton *toolButton(const QString &toolBar, const QString &command) const;

    /// Computes the enabled and checked states of every built command.
    void updateActions();
    /// Runs updateActions (and the extra idle work) whenever the event loop
    /// is about to wait.
    void startIdleUpdates(std::function<void()> extraIdleWork);

    /// The captions whose access keys work from anywhere in the window: the
    /// menus' and the toolbar buttons' with a caption of their own, whether
    /// or not their commands are there yet.
    static QStringList windowWideCaptions();

    /// The width the row of toolbars needs to show every button.
    int toolBarRowWidth() const;

signals:
    /// The menu bar and toolbars were laid out (again).
    void laidOut();

private:
    struct Command;
    struct MenuItem;
    struct ToolBarDef;

    static const std::vector<MenuItem> &menuBarLayout();
    static const std::vector<ToolBarDef> &toolBarLayout();
    /// The Open command whose drop-down menu menuName is.
    static QString openCommandOf(const QString &menuName);

    /// Adds the built commands of items; false when none was added.
    bool buildMenu(QMenu *menu, const std::vector<MenuItem> &items);
    QToolBar *buildToolBar(const ToolBarDef &definition);
    /// Which items of the toolbar are built commands: all its look depends on.
    std::vector<bool> builtItems(const ToolBarDef &definition) const;
    /// The same for a menu and its sub-menus.
    void collectBuiltItems(const std::vector<MenuItem> &items, std::vector<bool> &built) const;
    void layOutMenus();
    void layOutToolBars();

    QMainWindow &m_window;
    QList<Command *> m_commands;
    QHash<QString, Command *> m_byName;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QIcon> m_icons;
    QList<QToolBar *> m_toolBars;
    // Per menu and toolbar of the layout tables: the one shown (null for
    // none) and the items it was built with.
    template <class Shown>
    struct Slot
    {
        Shown *shown = nullptr;
        std::vector<bool> built;
    };
    std::vector<Slot<QMenu>> m_menuSlots;
    std::vector<Slot<QToolBar>> m_toolBarSlots;
    std::function<void()> m_idleWork;
    bool m_laidOut = false;
    int m_batchDepth = 0;
    bool m_layoutPending = false;
};
