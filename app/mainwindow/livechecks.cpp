// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/livechecks.h"

#include "app/mainwindow/fieldmark.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/widgets/widgetfieldcontrol.h"
#include "commands/fieldcheck.h"
#include "core/dmmain.h"
#include "documents/fieldvalidator.h"
#include "core/messages.h"
#include "core/vantrelerror.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"
#include "validation/kepfieldvalidator.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

#include <algorithm>

namespace {

// Fields the window derives from another one show their failure there.
int shownFieldIndex(int index)
{
    switch (index) {
    case 27: // File_Size_K
    case 28: // File_Size_MB
        return TXMLProgram::FileSizeTag;
    case 16: // Program_Specific_Category
        return TXMLProgram::CategoryClassTag;
    default:
        return index;
    }
}

/// Adds reason to the reasons a field shows, each once, one a line.
void joinReason(QString &joined, QString reason)
{
    if (reason.isEmpty())
        reason = Msg::LiveCheckNoExplanation;
    if (!joined.contains(reason))
        joined = joined.isEmpty() ? reason : joined + QLatin1Char('\n') + reason;
}

/// A field widget as the checks read it: a text field gives the text it
/// was last refreshed with, so that a field whose text stayed is not read
/// into the document again.
class ReadField : public WidgetBinding::FieldReader
{
public:
    using FieldReader::FieldReader;

    QString text() const override { return m_text; }

    /// Takes a text field's text again; false when it is the one taken
    /// before. Other fields are read live and may always have changed.
    bool refresh()
    {
        if (kind() != Kind::LineEdit && kind() != Kind::Memo)
            return true;
        QString text = view().text();
        if (m_taken && text == m_text)
            return false;
        m_text = std::move(text);
        m_taken = true;
        return true;
    }

private:
    QString m_text;
    bool m_taken = false;
};

/// The page of tabs that holds widget, or null.
QWidget *pageOf(QTabWidget *tabs, QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (tabs->indexOf(w) >= 0)
            return w;
    return nullptr;
}

} // namespace

/// The field validator with the results of the last values it saw: typing
/// in one field matches that field's pattern again, and nothing else.
class FieldValueCache : public FieldValidator
{
public:
    explicit FieldValueCache(FieldValidator &inner) : m_inner(inner) {}

    bool ValidateField(const QString &section, const QString &name, const QString &value,
                       QString &documentation) override
    {
        // One entry per field name and value: the description fields of
        // every language share their names.
        const QString key = name + QChar(0) + value;
        if (const auto it = m_results.constFind(key); it != m_results.constEnd()) {
            documentation = it->documentation;
            return it->ok;
        }
        if (m_results.size() > MaxEntries)
            m_results.clear();
        const bool ok = m_inner.ValidateField(section, name, value, documentation);
        m_results.insert(key, {ok, documentation});
        return ok;
    }

private:
    static constexpr int MaxEntries = 4096;
    struct Result
    {
        bool ok;
        QString documentation;
    };
    FieldValidator &m_inner;
    QHash<QString, Result> m_results;
};

/// One part's fields as the checks read them: the field widgets its
/// document reads, in reading order, the document they were last read
/// into, and the last failure of each.
struct LiveChecks::CheckedPart
{
    struct Field
    {
        QPointer<QWidget> widget;
        std::unique_ptr<ReadField> control;
        // The document's fields it fills and shows the failure of, ascending.
        std::vector<int> indexes;
        // A description text: its language element and name.
        QString language;
        QString description;
        // The explanations of its failing patterns, one a line.
        QString failure;
    };

    explicit CheckedPart(Part part) : part(part) {}

    /// Every page whose fields the part's document reads, in reading order.
    QList<QWidget *> pages(const MainWindowPages &window) const
    {
        if (part == Part::Company)
            return {window.tsCompanyInfo()};
        return {window.tsProgramInfo(), window.tsDescriptions(), window.tsWebInfo(), window.tsPermissions()};
    }

    /// What the fields were taken from: each page with the number of its
    /// own children, and the language tabs. A page that gets its controls,
    /// or a language's tab that comes or goes, changes it.
    std::vector<quintptr> shape(const MainWindowPages &window) const
    {
        std::vector<quintptr> shape;
        for (const QWidget *page : pages(window)) {
            shape.push_back(quintptr(page));
            shape.push_back(quintptr(page->children().size()));
        }
        if (part == Part::Program) {
            const QTabWidget *languages = window.DescriptionPageControl();
            for (int i = 0; i < languages->count(); ++i)
                shape.push_back(quintptr(languages->widget(i)));
        }
        return shape;
    }

    /// Whether the fields taken are still those of the pages.
    bool fieldsCurrent(const MainWindowPages &window) const
    {
        for (const Field &field : fields)
            if (!field.widget)
                return false;
        return !fields.empty() && shape(window) == fieldsShape;
    }

    /// The widget that shows the failure of field index, or null.
    QWidget *widgetOf(int index) const
    {
        return index > 0 ? byTag.value(part == Part::Company ? index : shownFieldIndex(index)) : nullptr;
    }

    const Part part;
    std::unique_ptr<TXMLFile> document;
    std::vector<Field> fields;
    std::vector<quintptr> fieldsShape;
    QHash<const QWidget *, std::size_t> positions;
    QHash<int, QWidget *> byTag;
    // What the next run reads again: every field, or those at these positions.
    bool changedInFull = true;
    std::vector<std::size_t> changed; // in the order typed, a field maybe more than once
    bool pending() const { return changedInFull || !changed.empty(); }
};

LiveChecks::LiveChecks(LiveCheckWindow &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_company(std::make_unique<CheckedPart>(Part::Company))
    , m_program(std::make_unique<CheckedPart>(Part::Program))
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { showReasonOf(now); });
}

LiveChecks::~LiveChecks() = default;

bool LiveChecks::takeFields(CheckedPart &part)
{
    const MainWindowPages &pages = m_window.pages();
    if (part.fieldsCurrent(pages))
        return false;
    QList<QWidget *> widgets;
    for (QWidget *page : part.pages(pages))
        widgets += WidgetBinding::fieldWidgets(page);
    part.fieldsShape = part.shape(pages);
    part.fields.clear();
    part.positions.clear();
    part.byTag.clear();
    for (QWidget *widget : widgets) {
        CheckedPart::Field field;
        field.widget = widget;
        field.control = std::make_unique<ReadField>(widget);
        const int tag = field.control->tag();
        const FieldControl::Kind kind = field.control->kind();
        if (part.part == Part::Program && tag == TXMLProgram::DescriptionTag) {
            if (kind == FieldControl::Kind::LineEdit || kind == FieldControl::Kind::Memo) {
                // "Program_Descriptions/German/Keywords"
                const QString path = TXMLProgram::DescriptionPath(field.control->name());
                const qsizetype first = path.indexOf(QLatin1Char('/'));
                const qsizetype last = path.lastIndexOf(QLatin1Char('/'));
                field.language = path.mid(first + 1, last - first - 1);
                field.description = path.mid(last + 1);
            }
        } else if (tag <= TXMLProgram::FieldCount) {
            part.byTag.insert(tag, widget);
            // A date picker shows the month, day and year fields.
            if (kind == FieldControl::Kind::DatePicker) {
                part.byTag.insert(tag + 1, widget);
                part.byTag.insert(tag + 2, widget);
            }
        }
        part.positions.insert(widget, part.fields.size());
        part.fields.push_back(std::move(field));
    }
    const int fieldCount = part.part == Part::Company ? TXMLCompany::FieldCount : TXMLProgram::FieldCount;
    for (int index = 1; index <= fieldCount; ++index)
        if (QWidget *widget = part.widgetOf(index))
            part.fields[part.positions.value(widget)].indexes.push_back(index);
    return true;
}

void LiveChecks::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    noteChange(Part::Company);
    noteChange(Part::Program);
    if (!on) {
        m_companyReasons.clear();
        m_programReasons.clear();
        apply();
        m_validator.reset();
        m_cache.reset();
        m_specFile.clear(); // loaded again when the checks come back on
    }
}

void LiveChecks::noteChange(Part part)
{
    (part == Part::Company ? *m_company : *m_program).changedInFull = true;
}

bool LiveChecks::hasPendingChanges() const
{
    for (const CheckedPart *part : {m_company.get(), m_program.get()})
        if (part->pending())
            return true;
    return false;
}

TKEPFieldValidator *LiveChecks::validator()
{
    // Loaded once and again only when the file changes; a missing or broken
    // file means no pattern checks here (Verify Entries reports it).
    const QString fileName = QDir(dmMain->ExeFolder()).filePath(TKEPFieldValidator::SpecFileName);
    const QFileInfo info(fileName);
    if (fileName != m_specFile || info.lastModified() != m_specModified || info.size() != m_specSize) {
        m_specFile = fileName;
        m_specModified = info.lastModified();
        m_specSize = info.size();
        m_cache.reset();
        m_validator.reset();
        // Every result came from the patterns before: each field is read
        // into a fresh document and checked again.
        m_company->document.reset();
        m_program->document.reset();
        noteChange(Part::Company);
        noteChange(Part::Program);
        if (info.exists()) {
            try {
                m_validator = std::make_unique<TKEPFieldValidator>(fileName);
                m_validator->setReportBrokenPatterns(false);
                m_cache = std::make_unique<FieldValueCache>(*m_validator);
            } catch (const VantrelError &) {
                m_validator.reset();
            }
        }
    }
    return m_validator.get();
}

void LiveChecks::checkPart(CheckedPart &part, FieldValidator *patterns)
{
    bool inFull = part.changedInFull || !part.document;
    for (const std::size_t position : std::as_const(part.changed))
        inFull = inFull || position >= part.fields.size() || !part.fields[position].widget;
    std::vector<std::size_t> positions;
    if (inFull) {
        // Which fields changed is unknown: each is taken again and read
        // into the document when its value changed. Fields taken anew (a
        // language's tab came or went) are read into a fresh document, so
        // that no value of a field gone stays behind.
        const bool fresh = takeFields(part) || !part.document;
        if (fresh && part.part == Part::Company)
            part.document = TXMLFile::Create<TXMLCompany>();
        else if (fresh)
            part.document = TXMLFile::Create<TXMLProgram>();
        for (std::size_t position = 0; position < part.fields.size(); ++position)
            if (part.fields[position].control->refresh() || fresh)
                positions.push_back(position);
    } else {
        positions = part.changed;
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        for (const std::size_t position : positions)
            part.fields[position].control->refresh();
    }
    part.changedInFull = false;
    part.changed.clear();

    for (const std::size_t position : positions)
        part.document->ReadControl(*part.fields[position].control);
    for (const std::size_t position : positions)
        checkField(part, position, patterns);
}

void LiveChecks::checkField(CheckedPart &part, std::size_t position, FieldValidator *patterns)
{
    CheckedPart::Field &field = part.fields[position];
    field.failure.clear();
    if (!patterns)
        return;
    QString documentation;
    if (part.part == Part::Company) {
        const auto &company = static_cast<const TXMLCompany &>(*part.document);
        for (const int index : field.indexes)
            if (!company.ValidateFieldAt(index, *patterns, documentation))
                joinReason(field.failure, documentation);
        return;
    }
    const auto &program = static_cast<const TXMLProgram &>(*part.document);
    for (const int index : field.indexes)
        if (!program.ValidateFieldAt(index, *patterns, documentation))
            joinReason(field.failure, documentation);
    if (!field.description.isEmpty()
        && !program.ValidateDescription(field.language, field.description, *patterns, documentation))
        joinReason(field.failure, documentation);
}

QList<LiveChecks::Kept> LiveChecks::companyReasons() const
{
    QList<Kept> kept;
    for (const CheckedPart::Field &field : m_company->fields)
        if (field.widget && !field.failure.isEmpty())
            kept.append({field.widget, field.failure});
    return kept;
}

QList<LiveChecks::Kept> LiveChecks::programReasons()
{
    Reasons reasons;
    for (const CheckedPart::Field &field : m_program->fields)
        if (field.widget && !field.failure.isEmpty())
            reasons.insert(field.widget, field.failure);
    m_ruleMarked.clear();
    const auto &program = static_cast<const TXMLProgram &>(*m_program->document);
    for (const ConsistencyIssue &issue : FieldCheck::brokenRules(program)) {
        if (QWidget *field = m_program->widgetOf(program.FieldIndex(issue.fieldName))) {
            joinReason(reasons[field], issue.message);
            m_ruleMarked.insert(field);
        }
    }
    QList<Kept> kept;
    for (auto it = reasons.constBegin(); it != reasons.constEnd(); ++it)
        kept.append({it.key(), it.value()});
    return kept;
}

void LiveChecks::run()
{
    if (!m_enabled || !hasPendingChanges())
        return;
    FieldValidator *patterns = validator() ? m_cache.get() : nullptr;
    if (m_company->pending()) {
        checkPart(*m_company, patterns);
        m_companyReasons = companyReasons();
    }
    if (m_program->pending()) {
        checkPart(*m_program, patterns);
        m_programReasons = programReasons();
    }
    apply();
}

void LiveChecks::runAll()
{
    noteChange(Part::Company);
    noteChange(Part::Program);
    run();
}

void LiveChecks::forgetCheckedValues()
{
    if (m_validator)
        m_cache = std::make_unique<FieldValueCache>(*m_validator);
}

QHash<QWidget *, QString> LiveChecks::marks() const
{
    Reasons all;
    const auto collect = [&](const QList<Kept> &part, bool inFull) {
        for (const Kept &kept : part)
            if (kept.field && (inFull || m_edited.contains(kept.field) || m_ruleMarked.contains(kept.field)))
                all.insert(kept.field, kept.reason);
    };
    collect(m_companyReasons, m_companyShownInFull);
    collect(m_programReasons, m_programShownInFull);
    return all;
}

void LiveChecks::noteEdited(QWidget *field)
{
    if (!field)
        return;
    bool known = false;
    for (CheckedPart *part : {m_company.get(), m_program.get()}) {
        if (const auto found = part->positions.constFind(field); found != part->positions.constEnd()) {
            if (part->changed.empty() || part->changed.back() != *found)
                part->changed.push_back(*found);
            known = true;
        }
    }
    // A field the last full check did not see: its part is read again in full.
    if (!known) {
        for (CheckedPart *part : {m_company.get(), m_program.get()})
            for (const QWidget *page : part->pages(m_window.pages()))
                if (page->isAncestorOf(field))
                    part->changedInFull = true;
    }
    if (m_edited.contains(field))
        return;
    m_edited.insert(field);
    connect(field, &QObject::destroyed, this, [this, field] { m_edited.remove(field); });
    // The new mark shows at the next run, after the typing pause.
}

void LiveChecks::showAllMarks(Part part)
{
    (part == Part::Company ? m_companyShownInFull : m_programShownInFull) = true;
    apply();
}

void LiveChecks::showEditedMarksOnly(Part part)
{
    (part == Part::Company ? m_companyShownInFull : m_programShownInFull) = false;
    QWidget *company = m_window.pages().tsCompanyInfo();
    for (auto it = m_edited.begin(); it != m_edited.end();) {
        const bool ofCompany = company->isAncestorOf(static_cast<const QWidget *>(*it));
        if (ofCompany == (part == Part::Company))
            it = m_edited.erase(it);
        else
            ++it;
    }
    apply();
}

void LiveChecks::apply()
{
    const Reasons wanted = marks();
    const MainWindowPages &pages = m_window.pages();
    // The field the window gives the keyboard to, also while another window is active.
    QWidget *focused = pages.PageControl()->window()->focusWidget();
    const FieldMark *focusedMark = markAround(focused);
    const QString focusedBefore = focusedMark ? focusedMark->reason() : QString();
    for (const QPointer<QWidget> &field : std::as_const(m_marked))
        if (field && !wanted.contains(field))
            FieldMark::clear(field);
    m_marked.clear();
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it) {
        const FieldMark *mark = FieldMark::of(it.key());
        if (!mark || mark->reason() != it.value())
            FieldMark::set(it.key(), it.value());
        m_marked.append(it.key());
    }
    updateCounts(wanted);
    // A mark that appears (or changes) on the field being typed in says why.
    focusedMark = markAround(focused);
    if (focusedMark && focusedMark->reason() != focusedBefore)
        m_window.ShowStatus(focusedMark->reason());
}

void LiveChecks::updateCounts(const Reasons &marked)
{
    const MainWindowPages &pages = m_window.pages();
    QTabWidget *main = pages.PageControl();
    QTabWidget *languages = pages.DescriptionPageControl();
    QHash<QWidget *, int> counts;
    for (auto field = marked.keyBegin(); field != marked.keyEnd(); ++field) {
        if (QWidget *page = pageOf(main, *field))
            ++counts[page];
        if (QWidget *tab = pageOf(languages, *field))
            ++counts[tab];
    }
    // Tabs counted before and clean now lose their count; tabs gone are forgotten.
    for (const QWidget *page : m_countedTabs.keys()) {
        QWidget *shown = nullptr;
        for (QTabWidget *tabs : {main, languages})
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i) == page)
                    shown = tabs->widget(i);
        if (!shown) {
            m_countedTabs.remove(page);
            m_ownCaptions.remove(page);
        } else if (!counts.contains(shown)) {
            counts.insert(shown, 0);
        }
    }
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        QWidget *page = it.key();
        setTabCount(main->indexOf(page) >= 0 ? main : languages, page, it.value());
    }
}

void LiveChecks::setTabCount(QTabWidget *tabs, QWidget *page, int count)
{
    const int index = tabs->indexOf(page);
    if (index < 0)
        return;
    const auto counted = m_countedTabs.constFind(page);
    if (counted == m_countedTabs.constEnd()) {
        if (count == 0)
            return;
        m_ownCaptions.insert(page, tabs->tabText(index));
    } else if (*counted == count) {
        return;
    }
    const QString own = m_ownCaptions.value(page);
    if (count == 0) {
        tabs->setTabText(index, own);
        m_countedTabs.remove(page);
        m_ownCaptions.remove(page);
        return;
    }
    tabs->setTabText(index, Msg::LiveCheckTabCount.arg(own).arg(count));
    m_countedTabs.insert(page, count);
}

const FieldMark *LiveChecks::markAround(const QWidget *focused)
{
    // The focus may sit in a part of the field (a drop-down's edit, a list's view).
    for (const QWidget *w = focused; w && !w->isWindow(); w = w->parentWidget())
        if (const FieldMark *mark = FieldMark::of(w))
            return mark;
    return nullptr;
}

void LiveChecks::showReasonOf(QWidget *focused)
{
    if (const FieldMark *mark = m_enabled ? markAround(focused) : nullptr)
        m_window.ShowStatus(mark->reason());
}
