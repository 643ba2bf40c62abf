// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/fieldvalidator.h"

#include <QHash>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

/// Tests field values against the field specification file: one Perl-style
/// pattern and one explanation per field name. Lives for one verification.
class TKEPFieldValidator : public FieldValidator
{
public:
    /// One field entry of the specification, texts with CR LF line breaks.
    struct Entry
    {
        QString Name;
        QString RegEx;
        QString RegExDocumentation;
    };

    /// The specification file the editor ships in its program folder.
    static inline const QString SpecFileName = QStringLiteral("kep_spec.xml");

    /// Loads the specification; raises "Cannot load KEP Specification." CR LF
    /// "Error: " and the parser's message when the file cannot be read or parsed.
    explicit TKEPFieldValidator(const QString &fileName);
    ~TKEPFieldValidator() override;

    TKEPFieldValidator(const TKEPFieldValidator &) = delete;
    TKEPFieldValidator &operator=(const TKEPFieldValidator &) = delete;

    /// The validator for a verification: loads SpecFileName from folder.
    /// When the file does not exist, tells the user that the verification
    /// goes on without pattern checks and returns null. A file that cannot
    /// be loaded raises the constructor's error.
    static std::unique_ptr<TKEPFieldValidator> LoadForVerification(const QString &folder);

    /// The first entry whose name equals fieldName exactly, or null. The
    /// entry belongs to the validator.
    const Entry *FindField(const QString &fieldName) const;

    /// True when the value matches its entry's pattern somewhere, or when the
    /// field has no entry. A pattern that does not compile (or is empty) is
    /// shown in a "RegEx Error." box and the field passes. Section only says
    /// where the field comes from; the lookup uses the name alone.
    bool ValidateField(const QString &section, const QString &fieldName,
                       const QString &value, QString &documentation) override;

    /// Whether a broken pattern is shown in its "RegEx Error." box (the
    /// default); checks that run while the user types let it pass silently.
    void setReportBrokenPatterns(bool report) { m_reportBrokenPatterns = report; }

    /// The number of field entries read from the file.
    int EntryCount() const { return int(m_entries.size()); }

private:
    struct Compiled;
    struct MatchState;

    Compiled &compiled(const QString &pattern);
    static void compileForEngine(Compiled &pattern);

    std::vector<Entry> m_entries;
    QHash<QString, int> m_firstEntry; // name -> index of its first entry
    // Read once per pattern text, compiled at its first value that needs the
    // engine: the description patterns serve every language, and one pattern
    // may govern several fields.
    std::unordered_map<QString, std::unique_ptr<Compiled>> m_patterns;
    std::unique_ptr<MatchState> m_match; // reused for every test
    bool m_reportBrokenPatterns = true;
};
