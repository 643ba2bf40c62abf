#pragma once

#include "core/userdialogs.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

class TXMLFile;

/// What every fuzz target shares: an application context for the document
/// templates, dialogs that answer without a user, and one private folder
/// for the files the input is written to.
namespace Fuzz {

/// Sets the environment up on first use; later calls return at once.
void initialize();

class SilentDialogs;
/// The dialogs that answer for the user during the run.
SilentDialogs &dialogs();

/// The input as a file in the private folder (the same name each time).
QString writeInput(const QString &name, const QByteArray &bytes);
QString writeInput(const QString &name, const std::uint8_t *data, std::size_t size);

/// A path in the private folder.
QString path(const QString &name);

/// The bytes the document's serializer writes, or empty when it refuses.
QByteArray savedBytes(TXMLFile &document, const QString &name);

/// Reads a whole file; empty when it cannot.
QByteArray readFile(const QString &path);

/// A broken property: prints what and the two sides, then aborts, which
/// libFuzzer reports with the reproducer.
[[noreturn]] void fail(const char *what, const QByteArray &expected = {}, const QByteArray &actual = {});

/// Answers every question with Yes or Ok and counts every message.
class SilentDialogs : public UserDialogs
{
public:
    int messages = 0;
    void information(const QString &) override { ++messages; }
    void warning(const QString &) override { ++messages; }
    void error(const QString &) override { ++messages; }
    Answer askYesNoCancel(const QString &) override { return Answer::Yes; }
    Answer askYesNo(const QString &) override { return Answer::Yes; }
    Answer askOkIgnore(const QString &) override { return Answer::Ok; }
    Answer askOkCancel(const QString &) override { return Answer::Ok; }
    std::optional<QString> openFileName(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> saveFileName(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> askPassword(const QString &, const QString &) override { return std::nullopt; }
};

} // namespace Fuzz
