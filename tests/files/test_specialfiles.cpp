// SPDX-License-Identifier: GPL-3.0-or-later
// Files named by the user that are not what a save or a read expects: named
// pipes, devices, sockets and folders, chains of symbolic links, links that
// lead nowhere, and names whose bytes are not UTF-8.
#include "specialfiles.h"
#include "rawnames.h"
#include "testfiles.h"

#include "core/atomicfile.h"
#include "core/filename.h"
#include "core/inputlimits.h"
#include "core/messages.h"

#include <QDir>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Sets up real file system objects, runs a read, a save or a name conversion on them, and compares
// both the error text and what is left on disk. The fixture tests work in a fresh temporary folder
// each, and look at the entries with lstat or readlink, so a link is judged as itself and not by
// its target. Reads of special files run in child processes, because one blocked open would stop
// the whole test program. The name tests carry raw bytes through QString and back, and list
// folders as bytes too.
constexpr SpecialKind AllKinds[] = {SpecialKind::Pipe, SpecialKind::Folder, SpecialKind::Socket, SpecialKind::Device};

// Uses the same Msg templates as the messages under test, so new wording needs no change here
// while a wrong kind still shows. The read test puts this text into a regular expression, where
// characters such as a dot or a parenthesis act as pattern signs.
QString reasonFor(SpecialKind kind)
{
    switch (kind) {
    case SpecialKind::Pipe:
        return Msg::FileNotRegular.arg(Msg::FileKindPipe);
    case SpecialKind::Folder:
        return Msg::FileNotRegular.arg(Msg::FileKindFolder);
    case SpecialKind::Socket:
        return Msg::FileNotRegular.arg(Msg::FileKindSocket);
    case SpecialKind::Device:
        return Msg::FileNotRegular.arg(Msg::FileKindDevice);
    }
    // Reached only by a value outside the enumeration. The switch has no default label, so a
    // compiler that checks enum switches can point out a kind added without a reason.
    return {};
}

/// Runs in a child process: a read that waited for ever would end with the
/// alarm, so the test fails instead of hanging.
[[noreturn]] void readAndReport(const QString &path)
{
    ::alarm(20);
    QByteArray bytes;
    QString error;
    // A read still blocked after 20 seconds is ended by SIGALRM. That is an end by signal, which
    // ExitedWithCode(3) does not accept.
    const bool read = InputLimits::readFile(path, &bytes, &error);
    // The brackets let the caller match the whole message instead of a part of it. stderr is
    // unbuffered, so nothing is lost although _Exit flushes no streams.
    std::fprintf(stderr, "[%s]\n", qPrintable(error));
    // Skips exit handlers and static destructors, which belong to state the child only copied from
    // the test program. 3 means refused and 1 means that the read went through.
    std::_Exit(read ? 1 : 3);
}

// Gives the target exactly as the link stores it, relative or absolute, which QFile::symLinkTarget
// would turn into an absolute path. An empty array means that the link could not be read.
QByteArray linkText(const QString &link)
{
    char text[4096];
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), text, sizeof text);
    // readlink writes no terminating zero, so the returned length has to bound the copy.
    return length < 0 ? QByteArray() : QByteArray(text, length);
}

class SpecialFiles : public ::testing::Test
{
protected:
    // Takes names relative to the folder, nested ones such as files/real.xml included. Nothing is
    // created.
    QString path(const QString &name) const { return dir.filePath(name); }

    // GoogleTest builds a new fixture object for each test, so no test sees another's entries; the
    // destructor removes the folder with its content.
    QTemporaryDir dir;
};

} // namespace

TEST_F(SpecialFiles, ReadingRefusesAnythingButARegularFileWithoutWaiting)
{
    for (const SpecialKind kind : AllKinds) {
        SCOPED_TRACE(kindName(kind));
        const QString special = path(QString::fromLatin1(kindName(kind)).replace(u' ', u'-'));
        if (!makeSpecial(kind, special))
            continue; // a device needs root
        const QString link = special + QStringLiteral(".link");
        ASSERT_TRUE(QFile::link(special, link));
        // The link has to give the same reason as the file itself, so the type that counts is that
        // of the link's target.
        for (const QString &name : {special, link})
            EXPECT_EXIT(readAndReport(name), ::testing::ExitedWithCode(3), "\\[" + reasonFor(kind).toStdString() + "\\]");
    }
}

TEST_F(SpecialFiles, SavesRefuseATargetThatIsNoRegularFile)
{
    for (const SpecialKind kind : AllKinds) {
        SCOPED_TRACE(kindName(kind));
        const QString special = path(QString::fromLatin1(kindName(kind)).replace(u' ', u'-'));
        if (!makeSpecial(kind, special))
            continue;
        const mode_t type = fileType(special);
        const QString link = special + QStringLiteral(".link");
        ASSERT_TRUE(QFile::link(special, link));
        for (const QString &name : {special, link}) {
            QString error;
            EXPECT_FALSE(AtomicFile::write(name, "<XML_DIZ_INFO/>", AtomicFile::Access::Keep, &error));
            EXPECT_EQ(error, reasonFor(kind));
        }
        // A save that ends in a rename could replace a pipe or a link without ever opening it, so
        // the returned error alone proves too little.
        EXPECT_EQ(fileType(special), type) << "the special file was replaced";
        EXPECT_EQ(fileType(link), mode_t(S_IFLNK));
    }
    EXPECT_TRUE(AtomicFile::leftoverTemporaries(dir.path()).isEmpty());
    // Looks for the names directly as well, so a leftover that the helper overlooks still shows.
    // Hidden is needed because the names begin with a dot.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral(".vantrel-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

// A save to links/l0.xml passes abs.xml, links/l1.xml and links/l2.xml before it reaches
// files/real.xml. Each relative target counts from the folder of the link that holds it, not from
// the working directory.
TEST_F(SpecialFiles, SavesThroughAChainOfLinksReplaceTheFileAtItsEnd)
{
    // real.xml in one folder; links to it, relative and absolute, in another.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("files")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("links")));
    const QString real = path(QStringLiteral("files/real.xml"));
    writeFile(real, "old");
    // A mode narrower than the usual 0644 of a new file, so a save that does not carry the mode
    // over is noticed.
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0600), 0);
    const struct
    {
        const char *link;
        // Null stands for the absolute path of links/l1.xml, which is known only once the
        // temporary folder exists.
        const char *target;
    } chain[] = {
        {"links/l2.xml", "../files/real.xml"},  // relative, into another folder
        {"links/l1.xml", "l2.xml"},              // relative, beside it
        {"abs.xml", nullptr},                    // absolute, to l1.xml
        {"links/l0.xml", "../abs.xml"},
    };
    for (const auto &step : chain) {
        const QByteArray target = step.target ? QByteArray(step.target) : QFile::encodeName(path("links/l1.xml"));
        ASSERT_EQ(::symlink(target.constData(), QFile::encodeName(path(QString::fromLatin1(step.link))).constData()), 0);
    }

    for (const auto &step : chain) {
        SCOPED_TRACE(step.link);
        // Differs for each link, so the content of the round before cannot pass for a successful
        // save.
        const QByteArray content = QByteArray("saved through ") + step.link;
        QString error;
        ASSERT_TRUE(AtomicFile::write(path(QString::fromLatin1(step.link)), content, AtomicFile::Access::Keep, &error))
            << qPrintable(error);
        EXPECT_EQ(readFile(real), content);
        struct stat info{};
        ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        // Looks at all four links after each save, since a save could also replace a link in the
        // middle of the chain.
        for (const auto &kept : chain) {
            const QString link = path(QString::fromLatin1(kept.link));
            EXPECT_EQ(fileType(link), mode_t(S_IFLNK)) << kept.link;
            EXPECT_EQ(linkText(link), kept.target ? QByteArray(kept.target) : QFile::encodeName(path("links/l1.xml")));
        }
    }
    EXPECT_EQ(QDir(path(QStringLiteral("files"))).entryList(QDir::Files | QDir::Hidden), QStringList{"real.xml"});
}

TEST_F(SpecialFiles, LinksThatLeadNowhereAreRefused)
{
    ASSERT_TRUE(QFile::link(path("missing.xml"), path("dangling.xml")));
    ASSERT_TRUE(QFile::link(QStringLiteral("dangling.xml"), path("to-dangling.xml")));
    ASSERT_TRUE(QFile::link(QStringLiteral("loop-b.xml"), path("loop-a.xml")));
    ASSERT_TRUE(QFile::link(QStringLiteral("loop-a.xml"), path("loop-b.xml")));
    const struct
    {
        const char *name;
        // For a chain the reason names the missing end: to-dangling.xml leads to dangling.xml, yet
        // missing.xml is reported. A loop has no end to name, so the system's own text for ELOOP
        // is expected.
        QString reason;
    } cases[] = {
        {"dangling.xml", Msg::FileLinkDangles.arg(path("missing.xml"))},
        {"to-dangling.xml", Msg::FileLinkDangles.arg(path("missing.xml"))},
        {"loop-a.xml", QString::fromLocal8Bit(std::strerror(ELOOP))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(AtomicFile::write(path(QString::fromLatin1(c.name)), "new", AtomicFile::Access::Keep, &error));
        EXPECT_EQ(error, c.reason);
    }
    EXPECT_FALSE(QFileInfo::exists(path("missing.xml")));
    // Just the four links remain, so the refused saves left no other entry behind.
    EXPECT_EQ(rawNames(dir.path()).size(), 4);
}

TEST(FileNames, NamesThatAreNotUtf8KeepTheirBytes)
{
    const struct
    {
        const char *what;
        // A hex escape takes in all hex digits after it, so the literals are split where a name
        // goes on with a or b.
        QByteArray bytes;
        bool raw;
    } cases[] = {
        {"two bytes that start no character", "\xff\xfe.xml", true},
        {"a Latin-1 letter", "\xe9.cml", true},
        {"a lead byte without its continuation", "caf\xc3.pml", true},
        {"an over-long slash", "a\xc0\xaf" "b.xml", true},
        {"an encoded surrogate", "\xed\xa0\x80.xml", true},
        {"past the last code point", "\xf4\x90\x80\x80.xml", true},
        {"valid UTF-8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x84.xml", false},
        {"a leading byte-order mark", "\xef\xbb\xbf" "a.xml", false},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = FileName::fromNative(c.bytes);
        EXPECT_EQ(FileName::toNative(name), c.bytes);
        EXPECT_EQ(FileName::holdsRawBytes(name), c.raw);
        if (!c.raw) // as UTF-8 decodes, a leading mark kept as a character
            EXPECT_EQ(name, QStringDecoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom).decode(c.bytes));

        // Saved and read back under exactly that name, and no other.
        const QString file = dir.path() + QLatin1Char('/') + name;
        QString error;
        ASSERT_TRUE(AtomicFile::write(file, c.bytes, AtomicFile::Access::Keep, &error)) << qPrintable(error);
        // Compares bytes from the folder itself, so a name altered on its way to the system cannot
        // hide behind a matching conversion back. The unlink at the end of each round keeps this
        // list at one entry.
        EXPECT_EQ(rawNames(dir.path()), QList<QByteArray>{c.bytes});
        QByteArray read;
        ASSERT_TRUE(InputLimits::readFile(file, &read, &error)) << qPrintable(error);
        EXPECT_EQ(read, c.bytes);
        ASSERT_EQ(::unlink((QFile::encodeName(dir.path()) + '/' + c.bytes).constData()), 0);
    }
    EXPECT_EQ(FileName::displayName(FileName::fromNative("\xff\xfe.xml")), QStringLiteral("\\xFF\\xFE.xml"));
}

TEST(FileNames, ANameAFileDialogLostGetsItsBytesBack)
{
    // A folder and a file named in Latin-1 bytes, and two names that the
    // toolkit shows alike.
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    ASSERT_EQ(::mkdir((root + "/caf\xe9").constData(), 0755), 0);
    for (const char *name : {"/caf\xe9/r\xe9sum\xe9.cml", "/caf\xe9/a\xe9.cml", "/caf\xe9/a\xe8.cml"})
        ASSERT_TRUE(AtomicFile::write(FileName::fromNative(root + name), "x"));
    // Imitates what a dialog returns: bytes that are not UTF-8 become the replacement character,
    // so the names ending in E9 and E8 look the same.
    const auto shown = [&](const char *name) { return QString::fromUtf8(root + name); };
    const struct
    {
        const char *what;
        QString given;
        // When two entries fit the shown name, only the folder gets its bytes back and the file
        // name keeps its replacement character. The mid call cuts the root off the shown path to
        // leave just that name.
        QString expected;
    } cases[] = {
        {"a file in a folder, both lost", shown("/caf\xe9/r\xe9sum\xe9.cml"),
         FileName::fromNative(root + "/caf\xe9/r\xe9sum\xe9.cml")},
        {"a new file in a lost folder", shown("/caf\xe9/new.cml"), FileName::fromNative(root + "/caf\xe9/new.cml")},
        {"two entries shown alike", shown("/caf\xe9/a\xe9.cml"),
         FileName::fromNative(root + "/caf\xe9") + shown("/a\xe9.cml").mid(int(QString::fromUtf8(root).size()))},
        {"a name that is text", dir.filePath(QStringLiteral("plain.cml")), dir.filePath(QStringLiteral("plain.cml"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FileName::toNative(FileName::fromToolkit(c.given)), FileName::toNative(c.expected));
    }
    EXPECT_EQ(FileName::toToolkit(FileName::fromNative(root + "/caf\xe9")), QString::fromUtf8(root + "/caf\xe9"));
}
