/*
 * Builds one process-wide environment on first use and gives the fuzz targets file access inside
 * its temporary folder. Inputs and serializer output go through files there, under names that are
 * reused and overwritten from run to run. A broken property, or a setup step that fails, ends in
 * fail(), which aborts the process.
 */
#include "fuzzsupport.h"

#include "core/dmmain.h"
#include "documents/xmlfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Fuzz {

namespace {

struct Environment
{
    Environment()
    {
        // The folder is declared before the context, so it exists by the time this body runs and
        // the context can keep its files in it.
        if (!folder.isValid())
            fail("no private folder");
        context = std::make_unique<TdmMain>(folder.filePath(QStringLiteral("context.ini")), folder.path());
        setUserDialogs(&dialogs);
    }
    QTemporaryDir folder;
    std::unique_ptr<TdmMain> context;
    SilentDialogs dialogs;
};

Environment &environment()
{
    // Never deleted, so the context and the registered dialogs stay usable until the process ends,
    // and QTemporaryDir's destructor does not remove the folder.
    static Environment *instance = new Environment; // lives to the end of the process
    return *instance;
}

} // namespace

void initialize()
{
    environment();
}

SilentDialogs &dialogs()
{
    return environment().dialogs;
}

QString path(const QString &name)
{
    return environment().folder.filePath(name);
}

QString writeInput(const QString &name, const QByteArray &bytes)
{
    const QString file = path(name);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        fail("cannot write the input file");
    return file;
}

QString writeInput(const QString &name, const std::uint8_t *data, std::size_t size)
{
    return writeInput(name, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
}

QByteArray readFile(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QByteArray savedBytes(TXMLFile &document, const QString &name)
{
    const QString file = path(name);
    // Removed first so that a save that writes nothing reads back as empty, not as the previous
    // run's output.
    QFile::remove(file);
    document.SaveToFile(file, QStringLiteral("UTF-8"), false);
    return readFile(file);
}

void fail(const char *what, const QByteArray &expected, const QByteArray &actual)
{
    std::fprintf(stderr, "property broken: %s\n", what);
    // The sizes are the full ones, though at most 2000 bytes of each side are printed.
    if (!expected.isEmpty() || !actual.isEmpty())
        std::fprintf(stderr, "--- expected (%lld bytes)\n%s\n--- actual (%lld bytes)\n%s\n",
                     static_cast<long long>(expected.size()), expected.left(2000).constData(),
                     static_cast<long long>(actual.size()), actual.left(2000).constData());
    std::abort();
}

} // namespace Fuzz
