// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/livechecks.h"

#include "app/mainwindow/fieldmark.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/widgets/datepicker.h"
#include "app/widgets/widgetfieldcontrol.h"
#include "commands/fieldcheck.h"
#include "core/dmmain.h"
#include "documents/fieldvalidator.h"
#include "core/messages.h"
#include "core/vantrelerror.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"
#include "validation/kepfieldvalidator.h"
#include "validation/validateerrlist.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

namespace {

const QString EnglishTab = QStringLiteral("English");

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

void addReason(QHash<QWidget *, QString> &reasons, QWidget *field, QString reason)
{
    if (!field)
        return;
    if (reason.isEmpty())
        reason = Msg::LiveCheckNoExplanation;
    QString &joined = reasons[field];
    if (!joined.contains(reason))
        joined = joined.isEmpty() ? reason : joined + QLatin1Char('\n') + reason;
}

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

LiveChecks::LiveChecks(LiveCheckWindow &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    indexFields();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { showReasonOf(now); });
}

LiveChecks::~LiveChecks() = default;

QList<LiveChecks::Kept> LiveChecks::keep(const Reasons &reasons)
{
    QList<Kept> kept;
    for (auto it = reasons.constBegin(); it != reasons.constEnd(); ++it)
        kept.append({it.key(), it.value()});
    return kept;
}

void LiveChecks::indexFields()
{
    // Each page's fields as the page is made.
    m_window.pages().whenEachBuilt([this](EditorPage page, QWidget *container) {
        switch (page) {
        case EditorPage::CompanyInfo:
            indexPage(container, m_companyByTag);
            break;
        case EditorPage::ProgramInfo:
        case EditorPage::WebInfo:
        case EditorPage::Permissions:
            indexPage(container, m_programByTag);
            break;
        default:
            break;
        }
    });
}

void LiveChecks::indexPage(QWidget *page, QHash<int, QWidget *> &byTag)
{
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        const int tag = WidgetBinding::tagOf(widget);
        if (tag <= 0 || tag > TXMLProgram::FieldCount || WidgetBinding::kindOf(widget) == FieldControl::Kind::Other)
            continue;
        byTag.insert(tag, widget);
        // A date picker shows the month, day and year fields.
        if (qobject_cast<DatePicker *>(widget)) {
            byTag.insert(tag + 1, widget);
            byTag.insert(tag + 2, widget);
        }
    }
}

void LiveChecks::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    m_companyDirty = m_programDirty = true;
    if (!on) {
        m_companyReasons.clear();
        m_programReasons.clear();
        apply();
        m_validator.reset();
        m_cache.reset();
    }
}

void LiveChecks::noteChange(Part part)
{
    (part == Part::Company ? m_companyDirty : m_programDirty) = true;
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

LiveChecks::Reasons LiveChecks::checkCompany()
{
    Reasons reasons;
    if (!validator())
        return reasons;
    const auto company = TXMLFile::Create<TXMLCompany>();
    m_window.readCompanyFields(*company);
    TValidateErrList errors;
    FieldCheck::checkCompany(*company, *m_cache, errors);
    for (int i = 0; i < errors.Count(); ++i)
        addReason(reasons, fieldWidget(company->FieldIndex(errors.Items(i).FieldName), true),
                  errors.Items(i).Documentation);
    return reasons;
}

LiveChecks::Reasons LiveChecks::checkProgram()
{
    Reasons reasons;
    const auto program = TXMLFile::Create<TXMLProgram>();
    m_window.readProgramFields(*program);
    if (validator()) {
        TValidateErrList errors;
        FieldCheck::checkProgram(*program, *m_cache, errors);
        for (int i = 0; i < errors.Count(); ++i) {
            const TValidateError &failure = errors.Items(i);
            QWidget *field = failure.FieldName.contains(QLatin1Char('/'))
                                 ? descriptionWidget(failure.FieldName)
                                 : fieldWidget(program->FieldIndex(failure.FieldName), false);
            addReason(reasons, field, failure.Documentation);
        }
    }
    m_ruleMarked.clear();
    for (const ConsistencyIssue &issue : FieldCheck::brokenRules(*program)) {
        QWidget *field = fieldWidget(program->FieldIndex(issue.fieldName), false);
        addReason(reasons, field, issue.message);
        m_ruleMarked.insert(field);
    }
    return reasons;
}

QWidget *LiveChecks::fieldWidget(int index, bool company) const
{
    if (index <= 0)
        return nullptr;
    return (company ? m_companyByTag : m_programByTag).value(company ? index : shownFieldIndex(index));
}

QWidget *LiveChecks::descriptionWidget(const QString &errorName) const
{
    // "German/Keywords" is the field GermanxKeywords, English's have bare names.
    const qsizetype slash = errorName.indexOf(QLatin1Char('/'));
    const QString language = errorName.left(slash);
    const QString field = errorName.mid(slash + 1);
    const QString controlName = language == EnglishTab ? field : language + QLatin1Char('x') + field;
    return m_window.pages().tsDescriptions()->findChild<QWidget *>(controlName);
}

void LiveChecks::run()
{
    if (!m_enabled || !hasPendingChanges())
        return;
    if (m_companyDirty)
        m_companyReasons = keep(checkCompany());
    if (m_programDirty)
        m_programReasons = keep(checkProgram());
    m_companyDirty = m_programDirty = false;
    apply();
}

void LiveChecks::runAll()
{
    m_companyDirty = m_programDirty = true;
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
    if (!field || m_edited.contains(field))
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
    for (QWidget *root : {static_cast<QWidget *>(pages.PageControl()), pages.tsCompatibility()}) {
        for (FieldMark *mark : root->findChildren<FieldMark *>()) {
            QWidget *field = mark->parentWidget();
            if (!wanted.contains(field))
                FieldMark::clear(field);
        }
    }
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it) {
        const FieldMark *mark = FieldMark::of(it.key());
        if (!mark || mark->reason() != it.value())
            FieldMark::set(it.key(), it.value());
    }
    updateCounts();
    // A mark that appears (or changes) on the field being typed in says why.
    focusedMark = markAround(focused);
    if (focusedMark && focusedMark->reason() != focusedBefore)
        m_window.ShowStatus(focusedMark->reason());
}

void LiveChecks::updateCounts()
{
    const MainWindowPages &pages = m_window.pages();
    QTabWidget *main = pages.PageControl();
    QTabWidget *languages = pages.DescriptionPageControl();
    QHash<QWidget *, int> counts;
    for (QWidget *field : marks().keys()) {
        if (QWidget *page = pageOf(main, field))
            ++counts[page];
        if (QWidget *tab = pageOf(languages, field))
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
