// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/spelling/livespelling.h"

#include "app/mainwindow/extensionpages.h"
#include "commands/commandguard.h"
#include "app/mainwindow/fieldwidgets.h"
#include "app/mainwindow/kepextensiontabsheet.h"
#include "app/mainwindow/descriptionlanguages.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/spelling/spellfields.h"
#include "app/mainwindow/tfrmmain.h"
#include "core/messages.h"
#include "core/vantrelerror.h"
#include "spelling/spellchecker.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTimer>

namespace {

// Keeps the context menu short; further suggestions are cut off.
constexpr int MaxMenuSuggestions = 8;

QTextCharFormat underlineFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

/// A single-line field draws the formats of its text layout; an input
/// method event without text sets them and changes nothing else.
void setLineFormats(QLineEdit *edit, const QList<TextRange> &ranges)
{
    QList<QInputMethodEvent::Attribute> attributes;
    const QTextCharFormat format = underlineFormat();
    // Qt counts the start of a format from the cursor, not from the beginning of the text: a word
    // at 4 with the cursor at 10 gets -6. An empty list of ranges removes the earlier underlines.
    for (const TextRange &range : ranges)
        attributes.append(QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat,
                                                       range.start - edit->cursorPosition(), range.length, format));
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(edit, &event);
}

// Positions in a multi-line field are those of its viewport, which lies inside the frame. Mapping
// them from the field itself would shift the menu.
QWidget *eventTarget(QWidget *field)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        return memo->viewport();
    return field;
}

} // namespace

/// Underlines the unknown words of a multi-line field block by block.
class SpellHighlighter : public QSyntaxHighlighter
{
public:
    SpellHighlighter(QPlainTextEdit *field, LiveSpelling &live)
        : QSyntaxHighlighter(field->document()), m_field(field), m_live(live)
    {
    }

protected:
    void highlightBlock(const QString &text) override
    {
        // An empty block has no word to check: no dictionary is loaded for it.
        if (text.isEmpty())
            return;
        const QString dictionary = m_live.dictionaryOf(m_field);
        if (dictionary.isEmpty())
            return;
        const QTextCharFormat format = underlineFormat();
        // The ranges count from the start of the block, as setFormat expects, because only the
        // block's own text was checked.
        for (const TextRange &range : m_live.unknownRanges(text, dictionary))
            setFormat(range.start, range.length, format);
    }

private:
    QPlainTextEdit *m_field;
    LiveSpelling &m_live;
};

LiveSpelling::LiveSpelling(TfrmMain &window, SpellChecker &checker)
    : QObject(&window)
    , m_window(window)
    , m_checker(checker)
{
    // The fixed pages as they are made, the extension pages now.
    window.pages().whenEachBuilt([this](EditorPage page, QWidget *container) {
        // The Compatibility page is left out here and in attachFields(); the two conditions must
        // stay alike.
        if (page != EditorPage::Compatibility)
            attachPage(container);
    });
    attachFields();
    // A description tab made later is taken in when it is shown.
    connect(window.pages().DescriptionPageControl(), &QTabWidget::currentChanged, this, [this] { attachFields(); });
}

LiveSpelling::~LiveSpelling() = default;

// Can run any number of times: attachPage() skips the fields already known, so only new ones are
// added.
void LiveSpelling::attachFields()
{
    // A page not made yet is taken in when it is (see the constructor).
    QList<QWidget *> roots;
    for (const EditorPage page : PageTable::pages())
        if (page != EditorPage::Compatibility && m_window.pages().isBuilt(page))
            roots.append(m_window.pages().page(page));
    for (TKEPExtensionTabSheet *extension : m_window.extensionPages().pages())
        if (extension)
            roots.append(extension);
    for (QWidget *page : roots)
        attachPage(page);
}

void LiveSpelling::attachPage(QWidget *page)
{
    for (const SpellTarget &target : SpellFields::ofPage(m_window, page))
        if (!m_fields.contains(target.field))
            attach(target.field, target.language);
}

// Enters the field in m_fields and connects its signals, but checks nothing until the field is
// visible. Must run once per field, or its signals would be connected twice.
void LiveSpelling::attach(QWidget *field, const QString &language)
{
    // Comes first, because start() and check() look the field up here.
    m_fields.insert(field, Field{language});
    // The pointer serves only as the key here; the widget behind it is already being destroyed.
    connect(field, &QObject::destroyed, this, [this, field] { m_fields.remove(field); });
    field->installEventFilter(this);
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(field, &QWidget::customContextMenuRequested, this, [this, field](const QPoint &pos) {
        QMenu *menu = contextMenu(field, pos);
        menu->exec(eventTarget(field)->mapToGlobal(pos));
        // exec() returns after the chosen action has run, so the menu and the actions it owns can
        // go now.
        delete menu;
    });
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { check(edit); });
        // textEdited is not sent for text set by the program, so loaded values are never
        // autocorrected; textChanged above covers both.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { correctFinishedWord(edit); });
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        connect(memo->document(), &QTextDocument::contentsChange, this, [this, memo](int, int removed, int added) {
            // One character added and none removed, in the focused field, is taken as typing.
            // Longer pastes and text loaded by the program are left alone.
            if (memo->hasFocus() && removed == 0 && added == 1)
                correctFinishedWord(memo);
        });
    }
    // A field already on screen may get no further Show event, so it starts at once.
    if (field->isVisible())
        start(field);
}

void LiveSpelling::start(QWidget *field)
{
    Field &entry = m_fields[field];
    // Show events come again each time the user returns to a page; only the first one sets the
    // field up.
    if (entry.shown)
        return;
    // Set before check(), which ignores fields not yet shown.
    entry.shown = true;
    // The new highlighter schedules its first pass over the document by itself, so check() is only
    // needed for single-line fields.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        entry.highlighter = new SpellHighlighter(memo, *this); // owned by the document
    else
        check(field);
}

bool LiveSpelling::eventFilter(QObject *watched, QEvent *event)
{
    // The field may be deleted before the timer fires, hence the QPointer and the second look into
    // m_fields. The event itself is passed on.
    if (event->type() == QEvent::Show) {
        // After the window is painted: the first dictionary takes a moment to load.
        const QPointer<QWidget> field = static_cast<QWidget *>(watched);
        QTimer::singleShot(0, this, [this, field] {
            if (field && m_fields.contains(field))
                start(field);
        });
    }
    return QObject::eventFilter(watched, event);
}

// An empty result means "do not check": the option is off or the dictionary can't be used. Both
// the highlighter and check() rely on that.
QString LiveSpelling::dictionaryOf(const QWidget *field)
{
    if (!m_checker.options().spellAsYouType)
        return {};
    const QString dictionary = m_checker.dictionaryFor(m_fields.value(const_cast<QWidget *>(field)).language);
    // A dictionary that failed is reported once and then passed over silently, or every keystroke
    // would try it again. refreshAll() empties the set for a new attempt.
    if (m_missing.contains(dictionary))
        return {};
    // Callers run inside Qt's signals and highlighting, which can't carry an exception, so the
    // error ends here as a status message.
    try {
        m_checker.requireDictionary(dictionary);
    } catch (const VantrelError &error) {
        m_missing.insert(dictionary);
        m_window.ShowStatus(error.message());
        return {};
    }
    return dictionary;
}

QList<TextRange> LiveSpelling::unknownRanges(const QString &text, const QString &dictionary)
{
    QList<TextRange> ranges;
    // Other kinds of issue are not underlined while typing.
    for (const SpellIssue &issue : m_checker.issues(text, dictionary))
        if (issue.kind == SpellIssue::Kind::Unknown)
            ranges.append(issue.range);
    return ranges;
}

void LiveSpelling::check(QWidget *field)
{
    auto found = m_fields.find(field);
    if (found == m_fields.end() || !found->shown)
        return;
    // Runs highlightBlock() again for every block; the underlines then live in the document and
    // entry.underlined stays unused.
    if (found->highlighter) {
        found->highlighter->rehighlight();
        return;
    }
    auto *edit = qobject_cast<QLineEdit *>(field);
    if (!edit)
        return;
    // An empty field has no word to check: the dictionary, which takes long to
    // load, is only loaded once there is text (the fields start empty).
    const QString dictionary = edit->text().isEmpty() ? QString() : dictionaryOf(field);
    QList<TextRange> ranges = dictionary.isEmpty() ? QList<TextRange>() : unknownRanges(edit->text(), dictionary);
    // The word being typed is not underlined before it is finished.
    if (edit->hasFocus() && !ranges.isEmpty() && ranges.last().end() == edit->cursorPosition()
        && edit->cursorPosition() == edit->text().size())
        ranges.removeLast();
    // Kept because the formats of a single-line field can't be read back from it; underlined() and
    // the context menu use this copy.
    found->underlined = ranges;
    setLineFormats(edit, ranges);
}

void LiveSpelling::refreshAll()
{
    // Gives dictionaries that failed earlier another chance.
    m_missing.clear();
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it) {
        if (!it->shown)
            continue;
        it->underlined.clear();
        if (auto *edit = qobject_cast<QLineEdit *>(it.key()))
            setLineFormats(edit, {});
        check(it.key());
    }
}

QList<TextRange> LiveSpelling::underlined(QWidget *field) const
{
    const Field entry = m_fields.value(field);
    if (!entry.highlighter)
        return entry.underlined;
    // A multi-line field's underlines are the formats of its blocks.
    QList<TextRange> ranges;
    const QTextDocument *document = entry.highlighter->document();
    // Formats count from their block, the result from the start of the document: a range at 3 in a
    // block at 20 gives 23. That matches toPlainText(), where each block break is one character.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                ranges.append({block.position() + range.start, range.length});
    return ranges;
}

void LiveSpelling::correctFinishedWord(QWidget *field)
{
    // The replacement below changes the text and can lead back here through the same signals;
    // m_correcting stops that second round.
    if (m_correcting || !m_checker.options().correctAsYouType)
        return;
    QString text;
    int cursor = 0;
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        text = edit->text();
        cursor = edit->cursorPosition();
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        text = memo->toPlainText();
        cursor = memo->textCursor().position();
    }
    // A word is finished by the character just typed after it.
    if (cursor < 2 || cursor > text.size() || WordScanner::isWordChar(text.at(cursor - 1)))
        return;
    // For "teh " with the cursor at 4, the word is 0 to 3 and ends just before the space, at 3. A
    // second space gives cursor 5, no word ends at 4, and nothing is corrected again.
    const std::optional<TextRange> word = WordScanner::wordAt(text, cursor - 1);
    if (!word || word->end() != cursor - 1)
        return;
    const std::optional<QString> correction = m_checker.correctionFor(text.mid(word->start, word->length));
    if (!correction)
        return;
    m_correcting = true;
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->setSelection(word->start, word->length);
        edit->insert(*correction);
        // insert() leaves the cursor before the character that finished the word, so it is moved
        // past it: "adress " becomes "address ", cursor 0 + 7 + 1 = 8.
        edit->setCursorPosition(word->start + int(correction->size()) + 1);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        // A separate cursor does the replacing; the field's own cursor stays behind the typed
        // character, as the document shifts it with the text.
        QTextCursor replace(memo->document());
        replace.setPosition(word->start);
        replace.setPosition(word->end(), QTextCursor::KeepAnchor);
        replace.insertText(*correction);
    }
    m_correcting = false;
}

// Extends the field's standard menu when pos lies on an underlined word; otherwise the standard
// menu comes back unchanged. The caller owns the result and must delete it.
QMenu *LiveSpelling::contextMenu(QWidget *field, const QPoint &pos)
{
    QMenu *menu = nullptr;
    QString text;
    int position = -1;
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        menu = edit->createStandardContextMenu();
        text = edit->text();
        position = edit->cursorPositionAt(pos);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        menu = memo->createStandardContextMenu(pos);
        text = memo->toPlainText();
        position = memo->cursorForPosition(pos).position();
    } else {
        return new QMenu;
    }
    menu->setObjectName(QStringLiteral("menuSpelling"));
    std::optional<TextRange> word;
    for (const TextRange &range : underlined(field))
        if (range.start <= position && position <= range.end())
            word = range;
    if (!word)
        return menu;

    const QString misspelt = text.mid(word->start, word->length);
    const QString dictionary = dictionaryOf(field);
    // Each new entry goes in front of this one, which keeps them in the order they are added:
    // suggestions, ignore, add, then the standard entries. If the menu is empty this is null and
    // entries are appended.
    QAction *first = menu->actions().value(0);
    const QPointer<QWidget> target = field;
    const TextRange range = *word;
    // An underline can outlast its dictionary, for instance when checking was switched off; the
    // menu then shows the "no suggestions" entry.
    QStringList suggestions = dictionary.isEmpty() ? QStringList() : m_checker.suggestions(misspelt, dictionary);
    for (const QString &suggestion : suggestions.mid(0, MaxMenuSuggestions)) {
        auto *action = new QAction(suggestion, menu);
        QFont bold = action->font();
        bold.setBold(true);
        action->setFont(bold);
        // If the field is gone, both casts give null and nothing is replaced. The range was taken
        // when the menu was built and holds only while the text stays unchanged.
        connect(action, &QAction::triggered, this, [target, range, suggestion] {
            if (auto *edit = qobject_cast<QLineEdit *>(target.data())) {
                edit->setSelection(range.start, range.length);
                edit->insert(suggestion);
            } else if (auto *memo = qobject_cast<QPlainTextEdit *>(target.data())) {
                QTextCursor cursor(memo->document());
                cursor.setPosition(range.start);
                cursor.setPosition(range.end(), QTextCursor::KeepAnchor);
                cursor.insertText(suggestion);
            }
        });
        menu->insertAction(first, action);
    }
    if (suggestions.isEmpty()) {
        auto *none = new QAction(Msg::SpellNoSuggestions, menu);
        none->setEnabled(false);
        menu->insertAction(first, none);
    }
    menu->insertSeparator(first);
    auto *ignore = new QAction(Msg::SpellMenuIgnoreAll, menu);
    ignore->setObjectName(QStringLiteral("actionSpellIgnoreAll"));
    connect(ignore, &QAction::triggered, this, [this, misspelt] {
        m_checker.ignoreAll(misspelt);
        // The word may be underlined in other fields too, so all of them are checked again.
        refreshAll();
    });
    auto *add = new QAction(Msg::SpellMenuAddToDictionary, menu);
    add->setObjectName(QStringLiteral("actionSpellAddToDictionary"));
    // Unlike ignoring, this goes through CommandGuard; the fields are refreshed only if
    // addToDictionary() returns without an exception.
    connect(add, &QAction::triggered, this, CommandGuard::wrap([this, misspelt] {
        m_checker.addToDictionary(misspelt);
        refreshAll();
    }));
    menu->insertAction(first, ignore);
    menu->insertAction(first, add);
    menu->insertSeparator(first);
    return menu;
}
