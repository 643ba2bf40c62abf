// SPDX-License-Identifier: GPL-3.0-or-later
#include "validation/kepfieldvalidator.h"

#include "core/codepage.h"
#include "core/inputlimits.h"
#include "core/messages.h"
#include "core/userdialogs.h"
#include "core/vantrelerror.h"
#include "documents/xmldom.h"
#include "validation/fixedtextpattern.h"

#include <QDir>
#include <QFileInfo>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace {

// Values and patterns are tested as Windows-1252 bytes, so the engine runs
// in byte mode; a "(*UTF)" inside a pattern must not switch that off.
// "$" matches only at the very end, "." crosses line breaks, "^" and "$"
// never match at inner line breaks.
constexpr uint32_t kCompileOptions = PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY | PCRE2_NEVER_UTF | PCRE2_NEVER_UCP;

QString engineMessage(int code)
{
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    if (length < 0)
        return QString::number(code);
    return QString::fromLatin1(reinterpret_cast<const char *>(buffer), length);
}

QString elementText(const XmlNode &entry, const char *name)
{
    QString text = entry.firstChildElementUtf8(name).text();
    if (text.contains(QLatin1Char('\n')))
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

/// Reads the field entries of a specification file in document order. The
/// only place that knows the file's layout.
std::vector<TKEPFieldValidator::Entry> readSpecification(const QString &fileName)
{
    const XmlDocument document = XmlDocument::parseFile(fileName);
    std::vector<TKEPFieldValidator::Entry> entries;
    const XmlNode fields = document.documentElement().firstChildElement(QStringLiteral("Fields"));
    for (XmlNode child = fields.firstChild(); child; child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        entries.push_back({elementText(child, "Name"), elementText(child, "RegEx"),
                           elementText(child, "RegExDocumentation")});
    }
    return entries;
}

} // namespace

struct TKEPFieldValidator::Compiled
{
    Compiled() = default;
    Compiled(const Compiled &) = delete;
    Compiled &operator=(const Compiled &) = delete;
    ~Compiled() { pcre2_code_free(code); }
    QByteArray bytes;                     // the pattern as the engine reads it
    std::optional<FixedTextPattern> fixed; // answers most values without the engine
    pcre2_code *code = nullptr;           // compiled at the first value the engine must test
    QString error;                        // set when the pattern cannot be used
};

struct TKEPFieldValidator::MatchState
{
    MatchState() : data(pcre2_match_data_create(1, nullptr)), context(pcre2_match_context_create(nullptr))
    {
        if (!data || !context) {
            pcre2_match_data_free(data);
            pcre2_match_context_free(context);
            throw std::bad_alloc();
        }
        // A pattern that backtracks without end ("(a+)+$") stops with the
        // engine's limit error, which the pattern's error message shows.
        pcre2_set_match_limit(context, InputLimits::MaxPatternSteps);
        pcre2_set_depth_limit(context, InputLimits::MaxPatternSteps);
        pcre2_set_heap_limit(context, InputLimits::MaxPatternHeapKiB);
    }
    MatchState(const MatchState &) = delete;
    MatchState &operator=(const MatchState &) = delete;
    ~MatchState()
    {
        pcre2_match_context_free(context);
        pcre2_match_data_free(data);
    }
    pcre2_match_data *data;
    pcre2_match_context *context;
};

TKEPFieldValidator::TKEPFieldValidator(const QString &fileName)
    : m_match(std::make_unique<MatchState>())
{
    try {
        m_entries = readSpecification(fileName);
    } catch (const VantrelError &e) {
        throw VantrelError(Msg::KepSpecLoadFailed.arg(e.message()));
    }
    // Two entries of one name: the first governs.
    for (int i = 0; i < int(m_entries.size()); ++i)
        if (!m_firstEntry.contains(m_entries[std::size_t(i)].Name))
            m_firstEntry.insert(m_entries[std::size_t(i)].Name, i);
}

TKEPFieldValidator::~TKEPFieldValidator() = default;

std::unique_ptr<TKEPFieldValidator> TKEPFieldValidator::LoadForVerification(const QString &folder)
{
    const QString fileName = QDir(folder).filePath(SpecFileName);
    if (!QFileInfo::exists(fileName)) {
        userDialogs().information(Msg::KepSpecNotFound.arg(QDir::toNativeSeparators(fileName)));
        return nullptr;
    }
    return std::make_unique<TKEPFieldValidator>(fileName);
}

const TKEPFieldValidator::Entry *TKEPFieldValidator::FindField(const QString &fieldName) const
{
    const auto it = m_firstEntry.constFind(fieldName);
    return it == m_firstEntry.constEnd() ? nullptr : &m_entries[std::size_t(*it)];
}

TKEPFieldValidator::Compiled &TKEPFieldValidator::compiled(const QString &pattern)
{
    auto it = m_patterns.find(pattern);
    if (it != m_patterns.end())
        return *it->second;

    auto result = std::make_unique<Compiled>();
    if (pattern.isEmpty()) {
        result->error = Msg::RegExEmptyPattern;
    } else {
        result->bytes = CodePage::toWindows1252(pattern);
        result->fixed = FixedTextPattern::recognise(result->bytes);
    }
    return *m_patterns.emplace(pattern, std::move(result)).first->second;
}

void TKEPFieldValidator::compileForEngine(Compiled &pattern)
{
    if (pattern.code || !pattern.error.isEmpty())
        return;
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pattern.code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.bytes.constData()),
                                 PCRE2_SIZE(pattern.bytes.size()), kCompileOptions, &errorCode, &errorOffset, nullptr);
    if (!pattern.code)
        pattern.error = Msg::RegExErrorAtOffset.arg(engineMessage(errorCode), QString::number(errorOffset));
}

bool TKEPFieldValidator::ValidateField(const QString &, const QString &fieldName,
                                       const QString &value, QString &documentation)
{
    documentation.clear();
    const Entry *entry = FindField(fieldName);
    if (!entry)
        return true;
    documentation = entry->RegExDocumentation;

    Compiled &pattern = compiled(entry->RegEx);
    const QByteArray subject = CodePage::toWindows1252(value);
    if (pattern.fixed)
        if (const std::optional<bool> found = pattern.fixed->matches(subject))
            return *found;
    compileForEngine(pattern);
    QString error = pattern.error;
    if (error.isEmpty()) {
        const int rc = pcre2_match(pattern.code, reinterpret_cast<PCRE2_SPTR>(subject.constData()),
                                   PCRE2_SIZE(subject.size()), 0, 0, m_match->data, m_match->context);
        // 0 only says the one-pair match data is too small to hold groups.
        if (rc >= 0)
            return true;
        if (rc == PCRE2_ERROR_NOMATCH)
            return false;
        error = engineMessage(rc); // match limit and the like: the pattern is at fault
    }
    // A broken pattern is the specification's fault, not the author's.
    if (m_reportBrokenPatterns)
        userDialogs().error(Msg::RegExError.arg(fieldName, value, entry->RegEx, error));
    return true;
}
