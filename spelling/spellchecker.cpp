// SPDX-License-Identifier: GPL-3.0-or-later
#include "spelling/spellchecker.h"

#include "core/inputlimits.h"
#include "core/messages.h"
#include "core/vantrelerror.h"
#include "spelling/hunspellapi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <string>
#include <vector>

/// A loaded dictionary and the encoding of its words.
struct SpellChecker::Loaded
{
    struct Destroy
    {
        void operator()(Hunhandle *handle) const { hunspellApi().destroy(handle); }
    };

    std::unique_ptr<Hunhandle, Destroy> hunspell;
    QByteArray encoding;

    bool spell(const std::string &word) const { return hunspellApi().spell(hunspell.get(), word.c_str()) != 0; }

    std::vector<std::string> suggest(const std::string &word) const
    {
        const HunspellApi &api = hunspellApi();
        char **list = nullptr;
        const int count = api.suggest(hunspell.get(), &list, word.c_str());
        std::vector<std::string> suggestions(list, list + std::max(count, 0));
        api.freeList(hunspell.get(), &list, count);
        return suggestions;
    }

    bool encode(const QString &word, std::string *out) const
    {
        QStringEncoder encoder(encoding.constData());
        if (!encoder.isValid())
            encoder = QStringEncoder(QStringConverter::Latin1);
        const QByteArray bytes = encoder.encode(word);
        if (encoder.hasError())
            return false;
        *out = bytes.toStdString();
        return true;
    }

    QString decode(const std::string &bytes) const
    {
        QStringDecoder decoder(encoding.constData());
        if (!decoder.isValid())
            decoder = QStringDecoder(QStringConverter::Latin1);
        return decoder.decode(QByteArray::fromStdString(bytes));
    }

    void add(const QString &word)
    {
        std::string encoded;
        if (encode(word, &encoded))
            hunspellApi().add(hunspell.get(), encoded.c_str());
    }
};

namespace {

QStringList readLines(const QString &fileName)
{
    QString error;
    const int fd = InputLimits::openRegularFile(fileName, &error);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    QStringList lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.isEmpty())
            lines.append(text);
    }
    return lines;
}

void writeLines(const QString &fileName, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + '\n';
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw VantrelError(Msg::SpellUserFileWriteFailed.arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

/// A word or correction fit for the line-per-entry files.
bool storable(const QString &text)
{
    return !text.trimmed().isEmpty() && !text.contains(u'\n') && !text.contains(u'\r') && !text.contains(u'\t');
}

} // namespace

SpellChecker::SpellChecker(const SpellOptions &options, DictionaryCatalog catalog, SpellUserFiles files)
    : m_options(options)
    , m_catalog(std::move(catalog))
    , m_files(std::move(files))
    , m_scanner(options)
{
    readUserFiles();
}

SpellChecker::~SpellChecker() = default;

void SpellChecker::readUserFiles()
{
    m_userWords = readLines(m_files.userDictionaryFile());
    for (const QString &line : readLines(m_files.correctionsFile())) {
        const QString word = line.section(u'\t', 0, 0);
        const QString replacement = line.section(u'\t', 1);
        if (word.isEmpty() || replacement.isEmpty() || m_corrections.contains(word))
            continue;
        m_corrections.insert(word, replacement);
        m_correctionOrder.append(word);
    }
}

void SpellChecker::setOptions(const SpellOptions &options)
{
    m_options = options;
    m_scanner = WordScanner(options);
}

QString SpellChecker::dictionaryFor(const QString &languageName) const
{
    if (languageName.isEmpty() || m_options.mainDictionaryOnly)
        return m_options.mainDictionary;
    const QString own = m_catalog.forLanguage(languageName);
    return own.isEmpty() ? m_options.mainDictionary : own;
}

void SpellChecker::requireDictionary(const QString &name)
{
    load(name);
}

SpellChecker::Loaded &SpellChecker::load(const QString &name)
{
    if (auto found = m_loaded.find(name); found != m_loaded.end())
        return *found->second;
    const std::optional<DictionaryInfo> info = m_catalog.find(name);
    if (!info)
        throw VantrelError(Msg::SpellDictionaryMissing.arg(name, m_catalog.folders().join(QStringLiteral(", ")),
                                                           DictionaryCatalog::packageHint(name)));
    // Hunspell opens the files itself and would wait for ever on a named pipe.
    for (const QString &file : {info->affFile, info->dicFile}) {
        QString error;
        if (!InputLimits::isRegularFile(file, &error))
            throw VantrelError(Msg::XmlFileReadFailed.arg(file, error));
    }
    const HunspellApi &api = hunspellApi();
    auto loaded = std::make_unique<Loaded>();
    loaded->hunspell.reset(api.create(QFile::encodeName(info->affFile).constData(),
                                      QFile::encodeName(info->dicFile).constData()));
    loaded->encoding = QByteArray(api.dicEncoding(loaded->hunspell.get()));
    for (const QString &word : std::as_const(m_userWords))
        loaded->add(word);
    return *m_loaded.emplace(name, std::move(loaded)).first->second;
}

bool SpellChecker::passes(const QString &text, const TextRange &word, Loaded &dictionary) const
{
    const QString bare = text.mid(word.start, word.length);
    if (m_ignored.contains(bare))
        return true;
    std::string encoded;
    return dictionary.encode(m_scanner.lookupText(text, word), &encoded) && dictionary.spell(encoded);
}

std::optional<SpellIssue> SpellChecker::nextIssue(const QString &text, int from, const QString &dictionary)
{
    Loaded &loaded = load(dictionary);
    int pos = from;
    while (const std::optional<TextRange> word = m_scanner.nextWord(text, pos)) {
        pos = word->end();
        const QString bare = text.mid(word->start, word->length);
        if (m_options.repeatedWords) {
            const std::optional<TextRange> before = m_scanner.wordBefore(text, word->start);
            if (before && text.mid(before->start, before->length).compare(bare, Qt::CaseInsensitive) == 0
                && !m_ignored.contains(bare))
                return SpellIssue{SpellIssue::Kind::Repeated, {before->end(), word->end() - before->end()}, bare};
        }
        if (!passes(text, *word, loaded))
            return SpellIssue{SpellIssue::Kind::Unknown, *word, bare};
    }
    return std::nullopt;
}

QList<SpellIssue> SpellChecker::issues(const QString &text, const QString &dictionary)
{
    QList<SpellIssue> found;
    int pos = 0;
    while (const std::optional<SpellIssue> issue = nextIssue(text, pos, dictionary)) {
        found.append(*issue);
        pos = issue->range.end();
    }
    return found;
}

bool SpellChecker::isKnown(const QString &word, const QString &dictionary)
{
    return passes(word, {0, int(word.size())}, load(dictionary));
}

QStringList SpellChecker::suggestions(const QString &word, const QString &dictionary)
{
    QStringList result;
    if (const std::optional<QString> learnt = correctionFor(word))
        result.append(*learnt);
    Loaded &loaded = load(dictionary);
    std::string encoded;
    if (loaded.encode(word, &encoded)) {
        for (const std::string &suggestion : loaded.suggest(encoded)) {
            const QString text = loaded.decode(suggestion);
            if (!result.contains(text))
                result.append(text);
        }
    }
    return result;
}

void SpellChecker::ignoreAll(const QString &word)
{
    m_ignored.insert(word);
}

void SpellChecker::addToDictionary(const QString &word)
{
    if (!storable(word) || m_userWords.contains(word))
        return;
    QStringList words = m_userWords;
    words.append(word);
    writeLines(m_files.userDictionaryFile(), words);
    m_userWords = words;
    for (auto &[name, loaded] : m_loaded)
        loaded->add(word);
}

void SpellChecker::learnCorrection(const QString &word, const QString &replacement)
{
    if (!storable(word) || !storable(replacement) || m_corrections.value(word) == replacement)
        return;
    QStringList order = m_correctionOrder;
    if (!order.contains(word))
        order.append(word);
    QHash<QString, QString> corrections = m_corrections;
    corrections.insert(word, replacement);
    QStringList lines;
    for (const QString &key : std::as_const(order))
        lines.append(key + u'\t' + corrections.value(key));
    writeLines(m_files.correctionsFile(), lines);
    m_corrections = corrections;
    m_correctionOrder = order;
}

std::optional<QString> SpellChecker::correctionFor(const QString &word) const
{
    const auto found = m_corrections.constFind(word);
    if (found == m_corrections.constEnd())
        return std::nullopt;
    return *found;
}
