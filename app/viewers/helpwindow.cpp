// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/viewers/helpwindow.h"

#include "app/viewers/desktoplinks.h"
#include "app/viewers/guardeddocument.h"

#include "core/dmmain.h"
#include "core/inputlimits.h"
#include "core/messages.h"
#include "core/vantrelerror.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// The contents get 250 of the first 1200 pixels, which leaves 950 for the page.
constexpr int ContentsWidth = 250;
const QSize FirstSize(1200, 820); // room for a picture of the main window beside the contents

/// The anchor name a heading block carries (<h2><a name="...">), if any.
QString anchorOf(const QTextBlock &block)
{
    // The anchor may sit on any fragment of the heading, so they are tried in order and the first
    // name found wins.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QStringList names = it.fragment().charFormat().anchorNames();
        if (!names.isEmpty())
            return names.first();
    }
    return {};
}

} // namespace

// ---- HelpBrowser ------------------------------------------------------------------

HelpBrowser::HelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("helpBrowser"));
    // The pictures come through loadResource() alone, which keeps to the
    // manual's own folder.
    UseGuardedDocument(*this, [this](int type, const QUrl &name) { return loadResource(type, name); });
    // Every link goes through HelpWindow::linkClicked, which decides.
    setOpenLinks(false);
    // With both switched off a click only emits anchorClicked; the browser neither follows the
    // link nor hands it to the desktop.
    setOpenExternalLinks(false);
}

void HelpBrowser::setRootFolder(const QString &folder)
{
    // A folder that does not exist gives an empty path, and isInsideRoot() then refuses every
    // address.
    m_root = QDir(folder).canonicalPath();
}

bool HelpBrowser::isInsideRoot(const QUrl &url) const
{
    if (m_root.isEmpty() || !url.isLocalFile())
        return false;
    // Canonical paths: neither ".." nor a symbolic link leads out.
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    // The slash keeps out neighbours whose names begin alike: with the root /doc/help,
    // /doc/help/a.html is inside and /doc/helpers/a.html is not. A file that does not exist has an
    // empty canonical path and counts as outside.
    return !file.isEmpty() && file.startsWith(m_root + u'/');
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    // Names in the page are mostly relative, so they are resolved against the page shown before
    // the folder test, which needs a full file address.
    const QUrl resolved = source().resolved(name);
    if (!isInsideRoot(resolved))
        return {};
    // Read as any file by name is: within the limits, and never a named pipe.
    QByteArray bytes;
    QString error;
    // A file that cannot be read is treated like one outside the folder: the page goes without it
    // and the error text is dropped.
    if (!InputLimits::readFile(resolved.toLocalFile(), &bytes, &error))
        return {};
    return bytes;
}

// ---- HelpWindow -------------------------------------------------------------------

HelpWindow::HelpWindow(QWidget *parent)
    : QMainWindow(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(Msg::HelpWindowCaption);

    m_contents = new QTreeWidget;
    m_contents->setObjectName(QStringLiteral("helpContents"));
    m_contents->setHeaderLabel(Msg::HelpContentsTitle);
    m_contents->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_browser = new HelpBrowser;

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    // Only the page grows with the window; the contents keep their width.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ContentsWidth, FirstSize.width() - ContentsWidth});
    setCentralWidget(splitter);
    // Needs m_browser, which its actions connect to, so it comes after the browser is made.
    setupToolBar();
    // The first call creates the bar, so that a later message does not shift the layout.
    statusBar();
    resize(FirstSize);

    connect(m_contents, &QTreeWidget::itemActivated, this, &HelpWindow::showSection);
    connect(m_contents, &QTreeWidget::itemClicked, this, &HelpWindow::showSection);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::linkClicked);
    connect(m_browser, qOverload<const QUrl &>(&QTextBrowser::highlighted), this, &HelpWindow::linkHovered);
    // A jump to an anchor changes the source too, so the contents are also rebuilt for a move
    // within the same page.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::rebuildContents);
    connect(m_browser->verticalScrollBar(), &QScrollBar::valueChanged, this, &HelpWindow::selectCurrentSection);
}

void HelpWindow::setupToolBar()
{
    QToolBar *bar = addToolBar(Msg::HelpWindowCaption);
    bar->setObjectName(QStringLiteral("tbHelp"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);

    QAction *back = bar->addAction(Msg::HelpBack, m_browser, &QTextBrowser::backward);
    back->setObjectName(QStringLiteral("actionHelpBack"));
    back->setShortcut(QKeySequence::Back);
    // There is no history yet; from here on the browser's signal switches the button.
    back->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    QAction *forward = bar->addAction(Msg::HelpForward, m_browser, &QTextBrowser::forward);
    forward->setObjectName(QStringLiteral("actionHelpForward"));
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // m_home is read at the click, since showContents() sets it only after the tool bar is built.
    QAction *home = bar->addAction(Msg::HelpHome, this, [this] { m_browser->setSource(m_home); });
    home->setObjectName(QStringLiteral("actionHelpHome"));
    home->setShortcut(Qt::ALT | Qt::Key_Home);
    bar->addSeparator();

    m_findField = new QLineEdit;
    m_findField->setObjectName(QStringLiteral("editHelpFind"));
    m_findField->setPlaceholderText(Msg::HelpFindPlaceholder);
    m_findField->setClearButtonEnabled(true);
    m_findField->setMaximumWidth(260);
    auto *label = new QLabel(Msg::HelpFindLabel);
    label->setBuddy(m_findField);
    label->setContentsMargins(6, 0, 4, 0);
    bar->addWidget(label);
    bar->addWidget(m_findField);
    connect(m_findField, &QLineEdit::returnPressed, this, [this] { findNext(false); });
    connect(m_findField, &QLineEdit::textEdited, this, [this] {
        // Each new letter searches again from the start of the last match.
        QTextCursor cursor = m_browser->textCursor();
        // A search starts behind the selection, so the selection is reduced to its start first.
        // With "he" found at 10 to 12, typing "l" searches from 10 again and can still match
        // "help" there; from 12 it would be passed over.
        cursor.setPosition(cursor.selectionStart());
        m_browser->setTextCursor(cursor);
        findNext(false);
    });
    QAction *previous = bar->addAction(Msg::HelpFindPrevious, this, [this] { findNext(true); });
    previous->setObjectName(QStringLiteral("actionHelpFindPrevious"));
    previous->setShortcut(QKeySequence::FindPrevious);
    QAction *next = bar->addAction(Msg::HelpFindNext, this, [this] { findNext(false); });
    next->setObjectName(QStringLiteral("actionHelpFindNext"));
    next->setShortcut(QKeySequence::FindNext);
    // This action has no button. Adding it to the window below is what makes its shortcut work.
    auto *find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] {
        m_findField->setFocus();
        m_findField->selectAll();
    });
    addAction(find);
    // Closes like other viewer windows: Esc or the desktop's Close key.
    auto *closeWindow = new QAction(this);
    closeWindow->setObjectName(QStringLiteral("actionHelpClose"));
    QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    // The desktop's own Close keys come first. Where they already include Ctrl+W, only Esc is
    // added.
    for (const QKeySequence key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        if (!closeKeys.contains(key)) // one key twice would make it ambiguous
            closeKeys.append(key);
    closeWindow->setShortcuts(closeKeys);
    connect(closeWindow, &QAction::triggered, this, &QWidget::close);
    addAction(closeWindow);
}

void HelpWindow::showContents(const QString &helpFile)
{
    const QFileInfo file(helpFile);
    // Checked before anything changes, so a missing manual leaves the window and its page as they
    // were.
    if (!file.isFile())
        throw VantrelError(Msg::HelpFileMissing.arg(helpFile));
    // Must come before setSource(): loading the page goes through loadResource(), which refuses
    // whatever is outside the root folder.
    m_browser->setRootFolder(file.absolutePath());
    m_home = QUrl::fromLocalFile(file.absoluteFilePath());
    // A page already shown is not loaded again, only scrolled back to its top.
    if (m_browser->source() != m_home)
        m_browser->setSource(m_home);
    m_browser->verticalScrollBar()->setValue(0);
    // By now sourceChanged has run rebuildContents(), so these are the entries of the page just
    // set.
    if (m_contents->topLevelItemCount() > 0)
        m_contents->setCurrentItem(m_contents->topLevelItem(0));
    show();
    raise();
    activateWindow();
}

void HelpWindow::rebuildContents()
{
    // The contents are the page's headings of levels 1 to 3 with an anchor,
    // nested by level.
    m_contents->clear();
    // The open headings from the outermost inwards. After each entry its length equals that
    // heading's level, so the last one left after trimming is the parent of the next.
    QList<QTreeWidgetItem *> parents;
    for (QTextBlock block = m_browser->document()->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        const QString anchor = level > 0 && level <= 3 ? anchorOf(block) : QString();
        if (anchor.isEmpty())
            continue;
        // For the levels 1, 2, 3, 2 the list holds three items when the last heading comes. It is
        // cut down to one, and the heading goes under the first, beside the earlier level 2.
        while (parents.size() >= level)
            parents.removeLast();
        auto *item = parents.isEmpty() ? new QTreeWidgetItem(m_contents) : new QTreeWidgetItem(parents.last());
        item->setText(0, block.text().simplified());
        item->setData(0, Qt::UserRole, anchor);
        // showSection() uses the anchor to jump, and selectCurrentSection() compares this text
        // position with the top of the view.
        item->setData(0, Qt::UserRole + 1, block.position());
        while (parents.size() < level - 1)
            parents.append(item); // a skipped level nests under the same item
        parents.append(item);
    }
    // Opens the top entries only, so two levels are visible at first.
    m_contents->expandToDepth(0);
    setWindowTitle(m_browser->documentTitle().isEmpty() ? Msg::HelpWindowCaption : m_browser->documentTitle());
}

void HelpWindow::showSection(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Copied before the jump: setSource() leads to rebuildContents(), which deletes the tree's
    // items, so item must not be used after it.
    const QString anchor = item->data(0, Qt::UserRole).toString();
    QUrl target = m_browser->source();
    target.setFragment(anchor);
    // A click and an activation of the same entry make one history step.
    if (target == m_browser->source())
        m_browser->scrollToAnchor(anchor);
    else
        m_browser->setSource(target); // recorded in the history, so Back returns
}

void HelpWindow::selectCurrentSection()
{
    // The entry of the heading at the top of the view follows scrolling.
    const int top = m_browser->cursorForPosition(QPoint(0, 0)).position();
    QTreeWidgetItem *current = nullptr;
    // The iterator visits a parent before its children, which is the order of the headings in the
    // page, so positions only rise and the first one below the top ends the search. With headings
    // at 0, 400 and 900 and the top at 500, the one at 400 is taken.
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole + 1).toInt() > top)
            break;
        current = *it;
    }
    // Above the first heading there is no current entry, and the selection stays as it is.
    if (current && current != m_contents->currentItem()) {
        // The tree emits no signals for this change, which comes from scrolling and not from a
        // pick in the contents.
        const QSignalBlocker quiet(m_contents);
        m_contents->setCurrentItem(current);
    }
}

bool HelpWindow::findNext(bool backward)
{
    const QString text = m_findField->text();
    if (text.isEmpty()) {
        // Clears the colour of an earlier failed search.
        m_findField->setStyleSheet(QString());
        return false;
    }
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // Searches from the cursor and selects the match, so repeated calls step from one match to the
    // next.
    bool found = m_browser->find(text, flags);
    if (!found) {
        // Round the page once before saying no.
        QTextCursor cursor = m_browser->textCursor();
        // A forward search goes on from the start of the page, a backward one from its end.
        cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        m_browser->setTextCursor(cursor);
        found = m_browser->find(text, flags);
    }
    m_findField->setStyleSheet(found ? QString() : QStringLiteral("background: #ffd6d6;"));
    if (found)
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(Msg::HelpFindNotFound.arg(text));
    return found;
}

void HelpWindow::linkClicked(const QUrl &url)
{
    // A relative link has no scheme of its own; resolved against the page it becomes a file or web
    // address that the tests below can judge.
    const QUrl resolved = m_browser->source().resolved(url);
    if (m_browser->isInsideRoot(resolved)) {
        m_browser->setSource(resolved);
        return;
    }
    // Only http and https go out from here. A mailto: or ftp link, or a file outside the manual's
    // folder, ends in the status bar message.
    if (DesktopLinks::isWebPage(resolved)) {
        if (dmMain)
            dmMain->ShellOpen(resolved.toString(QUrl::FullyEncoded));
        return;
    }
    statusBar()->showMessage(Msg::HelpLinkNotOpened.arg(url.toString()));
}

void HelpWindow::linkHovered(const QUrl &url)
{
    // The browser sends an empty address when the pointer leaves a link.
    if (url.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(m_browser->source().resolved(url).toString());
}
