#pragma once

#include "spelling/dictionarycatalog.h"
#include "spelling/spelloptions.h"
#include "spelling/wordscanner.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

/// A word the check stops at.
struct SpellIssue
{
    enum class Kind { Unknown, Repeated };
    Kind kind = Kind::Unknown;
    /// What a change replaces: the word itself, or for a repeated word the
    /// white space before it and the word.
    TextRange range;
    QString word;
};

/// The spell-checking engine of one editor session: the options, the
/// dictionaries (each loaded at its first use and kept), the user's own
/// dictionary and learnt corrections (read from and written to the user's
/// files at once), and the words ignored for the rest of the session.
class SpellChecker
{
public:
    SpellChecker(const SpellOptions &options, DictionaryCatalog catalog, SpellUserFiles files);
    ~SpellChecker();

    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    const SpellOptions &options() const { return m_options; }
    /// New options take effect with the next word looked at.
    void setOptions(const SpellOptions &options);
    const DictionaryCatalog &catalog() const { return m_catalog; }
    const SpellUserFiles &userFiles() const { return m_files; }

    /// The dictionary that checks a text of that description language (the
    /// language list's name; empty for the main language): the language's
    /// own when one is installed and the options allow it, else the main one.
    QString dictionaryFor(const QString &languageName) const;
    /// Raises VantrelError naming the dictionary and how to install it when
    /// it is not installed or cannot be loaded.
    void requireDictionary(const QString &name);

    /// The first issue that starts at or after from. Raises VantrelError when
    /// the dictionary is missing.
    std::optional<SpellIssue> nextIssue(const QString &text, int from, const QString &dictionary);
    /// Every issue of the text (for underlining).
    QList<SpellIssue> issues(const QString &text, const QString &dictionary);

    bool isKnown(const QString &word, const QString &dictionary);
    /// A correction the user taught first, then the dictionary's.
    QStringList suggestions(const QString &word, const QString &dictionary);

    /// The word passes for the rest of the session.
    void ignoreAll(const QString &word);
    bool isIgnored(const QString &word) const { return m_ignored.contains(word); }
    /// Adds the word to the user's dictionary file. Raises VantrelError when
    /// the file cannot be written; the word is then not added.
    void addToDictionary(const QString &word);
    /// Remembers that word is corrected to replacement (Change All), in the
    /// learnt-corrections file. Raises VantrelError when it cannot be written.
    void learnCorrection(const QString &word, const QString &replacement);
    std::optional<QString> correctionFor(const QString &word) const;

private:
    struct Loaded;

    Loaded &load(const QString &name);
    bool passes(const QString &text, const TextRange &word, Loaded &dictionary) const;
    void readUserFiles();

    SpellOptions m_options;
    DictionaryCatalog m_catalog;
    SpellUserFiles m_files;
    WordScanner m_scanner;
    std::map<QString, std::unique_ptr<Loaded>> m_loaded;
    QStringList m_userWords;
    QHash<QString, QString> m_corrections;
    QStringList m_correctionOrder;
    QSet<QString> m_ignored;
};
