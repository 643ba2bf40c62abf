// SPDX-License-Identifier: GPL-3.0-or-later
// Input past the limits of what Vantrel reads: a document nested too deep,
// one with a million elements, a file of hundreds of megabytes, a huge
// attribute or text, an entity expansion bomb, and a pattern that
// backtracks without end. Each is refused with a clear message (the
// benchmarks measure that it is quick and small).
#include "scripteddialogs.h"
#include "specfile.h"
#include "testfiles.h"

#include "core/inputlimits.h"
#include "core/messages.h"
#include "core/vantrelerror.h"
#include "documents/xmlcompany.h"
#include "kep/xmlkepfile.h"
#include "validation/kepfieldvalidator.h"

#include <inkseal.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The whole size is reserved first, so the large inputs are built without repeated reallocation.
QByteArray repeated(const QByteArray &piece, int times)
{
    QByteArray bytes;
    bytes.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        bytes += piece;
    return bytes;
}

// The body becomes a sibling of Company_Info under the root, so its outermost element is already
// at depth 2.
QByteArray kepAround(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO><Company_Info><Company_Name>Test Company "
           "Ltd</Company_Name></Company_Info>"
        + body + "</XML_DIZ_INFO>\n";
}

// Each entity names the one before it ten times, so e12 would expand to 10^12 copies of "laugh",
// five million million bytes, from less than a kilobyte of input.
QByteArray entityBomb()
{
    QByteArray dtd = "<!DOCTYPE XML_DIZ_INFO [\n<!ENTITY e0 \"laugh\">\n";
    for (int i = 1; i <= 12; ++i)
        dtd += "<!ENTITY e" + QByteArray::number(i) + " \"" + repeated("&e" + QByteArray::number(i - 1) + ";", 10)
            + "\">\n";
    return "<?xml version=\"1.0\"?>\n" + dtd + "]>\n<XML_DIZ_INFO><Program_Info><Program_Name>&e12;</Program_Name>"
                                              "</Program_Info></XML_DIZ_INFO>\n";
}

struct Hostile
{
    const char *what;
    QByteArray bytes;
    QString message; // part of the message the user sees
    // The signing library's parser has bounds of its own (the file size and
    // the parser's); within them it goes on to the certificate.
    bool signingParseRefuses;
};

// Messages and the borderline depth come from InputLimits, so they follow a changed limit. The
// fixed counts do not: 100000 levels and a million elements must stay above the limits for their
// cases to mean anything. "Just too deep" nests MaxXmlDepth elements below the root, which makes
// one level too many.
std::vector<Hostile> hostileDocuments()
{
    const QString tooDeep = Msg::XmlTooDeep.arg(InputLimits::MaxXmlDepth);
    return {
        {"nested too deep", kepAround(repeated("<a>", 100000) + repeated("</a>", 100000)), tooDeep, true},
        {"just too deep", kepAround(repeated("<a>", InputLimits::MaxXmlDepth) + repeated("</a>", InputLimits::MaxXmlDepth)),
         tooDeep, false},
        {"a million elements", kepAround(repeated("<a/>", 1000000)),
         Msg::XmlTooManyElements.arg(InputLimits::MaxXmlElements), false},
        // Past the parser's own bounds on one text and on entity expansion.
        {"a huge attribute", kepAround("<a b=\"" + QByteArray(12 * 1024 * 1024, 'x') + "\"/>"),
         QStringLiteral("AttValue length too long"), true},
        {"an entity bomb", entityBomb(), QStringLiteral("Detected an entity reference loop"), true},
    };
}

class Limits : public ::testing::Test
{
protected:
    QString write(const QByteArray &bytes) const
    {
        // The name is the same for each call, so a new document replaces the one before.
        const QString path = dir.filePath(QStringLiteral("hostile.xml"));
        writeFile(path, bytes);
        return path;
    }

    // Made anew for each test and removed with its files when the fixture goes.
    QTemporaryDir dir;
};

TEST_F(Limits, EachDocumentKindRefusesHostileFilesWithAMessage)
{
    for (const Hostile &h : hostileDocuments()) {
        SCOPED_TRACE(h.what);
        const QString path = write(h.bytes);
        ScriptedDialogs dialogs; // no box: the error is the command's
        // Both kinds must refuse the same bytes with the same message, even where the content
        // would suit just one of them.
        for (const bool company : {false, true}) {
            try {
                if (company)
                    TXMLFile::CreateFromFile<TXMLCompany>(path);
                else
                    TXMLFile::CreateFromFile<TXMLKEPFile>(path);
                // Reached when nothing was thrown. An exception of another type is not caught here
                // and fails the test through GoogleTest.
                ADD_FAILURE() << "loaded";
            } catch (const VantrelError &e) {
                EXPECT_TRUE(e.message().contains(h.message)) << qPrintable(e.message());
            }
        }
        // Signing parses the file before it looks at the certificate.
        const QString signedPath = dir.filePath(QStringLiteral("signed.xml"));
        // The PFX file does not exist, so signing fails whatever the document holds. The return
        // value is -1 either way; the message tells whether the parser or the key loading stopped
        // it.
        EXPECT_EQ(inkseal_signfile_pfx(QFile::encodeName(path).constData(), QFile::encodeName(signedPath).constData(),
                                       "/nonexistent.pfx", nullptr),
                  -1);
        char message[256];
        inkseal_lasterrormsg(message, sizeof message);
        EXPECT_STREQ(message, h.signingParseRefuses ? "Error: Unable to parse KEP file."
                                                    : "Error: Unable to load private key.");
        // A refused signing must leave no output behind, not even an empty file.
        EXPECT_FALSE(QFile::exists(signedPath));
    }
}

TEST_F(Limits, AFileOfHundredsOfMegabytesIsRefusedUnread)
{
    // Sparse: the test writes nothing, the size alone must refuse it.
    const QString path = dir.filePath(QStringLiteral("huge.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><XML_DIZ_INFO>");
    // Growing the file by resize leaves zero bytes after the short start. 300 MiB must stay above
    // MaxFileBytes, or the size no longer decides.
    ASSERT_TRUE(file.resize(300 * 1024 * 1024));
    file.close();

    const QString tooLarge = Msg::FileTooLarge.arg(InputLimits::MaxFileBytes / (1024 * 1024));
    try {
        TXMLFile::CreateFromFile<TXMLKEPFile>(path);
        ADD_FAILURE() << "loaded";
    } catch (const VantrelError &e) {
        EXPECT_TRUE(e.message().contains(tooLarge)) << qPrintable(e.message());
    }
    // The constructor itself must throw, before any field is validated.
    try {
        TKEPFieldValidator validator(path);
        ADD_FAILURE() << "loaded";
    } catch (const VantrelError &e) {
        EXPECT_TRUE(e.message().contains(tooLarge)) << qPrintable(e.message());
    }
    // The size is refused ahead of the missing PFX file: the message below names the file size,
    // not the private key.
    EXPECT_EQ(inkseal_signfile_pfx(QFile::encodeName(path).constData(), QFile::encodeName(path).constData(),
                                   "/nonexistent.pfx", nullptr),
              -1);
    char message[256];
    inkseal_lasterrormsg(message, sizeof message);
    EXPECT_STREQ(message, "Error: The KEP file is too large.");
}

TEST_F(Limits, NothingIsSavedThatWouldNotLoadBackAndTheOldFileStays)
{
    // The root and the header's four elements count too.
    const int headerElements = 5;
    // The first four cases straddle a limit in pairs, exactly at it and one past it. A save must
    // refuse what a load would refuse, otherwise a user could write a file that never opens again.
    const struct
    {
        const char *what;
        // The node is passed by value, so the depth cases can move it downwards without changing
        // the caller's.
        std::function<void(XmlNode root)> fill;
        QString message; // empty: it saves and loads back
    } cases[] = {
        {"as many elements as a load takes",
         [](XmlNode root) {
             // With a limit of 8 this adds elements 5, 6 and 7, three on top of the header's five,
             // which makes exactly 8. A change to what Create puts into a new document must change
             // headerElements too.
             for (int i = headerElements; i < InputLimits::MaxXmlElements; ++i)
                 root.appendChildElement(QStringLiteral("F"));
         },
         QString()},
        {"one element more",
         [](XmlNode root) {
             for (int i = headerElements; i <= InputLimits::MaxXmlElements; ++i)
                 root.appendChildElement(QStringLiteral("F"));
         },
         Msg::XmlTooManyElements.arg(InputLimits::MaxXmlElements)},
        {"as deep as a load takes",
         [](XmlNode node) {
             // The root is level 1. With a limit of 4 the loop runs for 1, 2 and 3 and the deepest
             // element is at level 4; the case below runs once more and ends at 5.
             for (int depth = 1; depth < InputLimits::MaxXmlDepth; ++depth)
                 node = node.appendChildElement(QStringLiteral("D"));
         },
         QString()},
        {"one level deeper",
         [](XmlNode node) {
             for (int depth = 1; depth <= InputLimits::MaxXmlDepth; ++depth)
                 node = node.appendChildElement(QStringLiteral("D"));
         },
         Msg::XmlTooDeep.arg(InputLimits::MaxXmlDepth)},
        {"a text past the file size",
         [](XmlNode root) {
             // The text alone fills the limit, so the tags around it push the file past.
             root.appendChildElement(QStringLiteral("T")).setText(QString(int(InputLimits::MaxFileBytes), u'x'));
         },
         Msg::FileTooLarge.arg(InputLimits::MaxFileBytes / (1024 * 1024))},
    };
    const QString path = dir.filePath(QStringLiteral("kep.xml"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each case, because a successful save replaces it; after a refused one the same
        // three bytes must still be there.
        writeFile(path, "old");
        const auto kep = TXMLFile::Create<TXMLKEPFile>();
        c.fill(kep->XMLDocument().documentElement());
        if (c.message.isEmpty()) {
            kep->SaveToFile(path, QString(), false);
            EXPECT_NO_THROW(TXMLFile::CreateFromFile<TXMLKEPFile>(path));
            continue;
        }
        // Limits are checked when saving, not while the document is filled: the fill above runs
        // outside the try and must not throw.
        try {
            kep->SaveToFile(path, QString(), false);
            ADD_FAILURE() << "saved";
        } catch (const VantrelError &e) {
            // The refusal is wrapped in the save message together with the path. Both go into one
            // arg call, so a percent sign in the path is not taken for a placeholder. Comparing
            // std::string lets GoogleTest print both texts readably.
            EXPECT_EQ(e.message().toStdString(), Msg::XmlFileSaveFailed.arg(path, c.message).toStdString());
        }
        EXPECT_EQ(readFile(path), "old");
    }
}

TEST_F(Limits, CatastrophicPatternsStopWithTheEnginesMessage)
{
    // Each value nearly matches and fails at its last character, which sends the engine back
    // through every way of splitting the rest. For the first pattern, 40 letters can be cut into
    // groups in 2^39 ways. The last must place 25 group ends among 2000 letters.
    const struct
    {
        const char *pattern;
        QString value;
    } cases[] = {
        {"^(a+)+$", QString(40, QLatin1Char('a')) + QLatin1Char('!')},
        {"^(\\w+\\s?)*$", QString(2000, QLatin1Char('x')) + QLatin1Char('!')},
        {"^(.*a){25}$", QString(2000, QLatin1Char('a')) + QLatin1Char('b')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern);
        SpecFile spec({{QStringLiteral("Keywords"), QString::fromLatin1(c.pattern), QStringLiteral("Words")}});
        TKEPFieldValidator validator(spec.path());
        ScriptedDialogs dialogs;
        // The engine's failure arrives as a dialog, not as an exception, and ValidateField still
        // returns true. The dialog is therefore what shows that the match was given up.
        dialogs.expectError(QStringLiteral("RegEx Error."));
        QString documentation;
        EXPECT_TRUE(validator.ValidateField(QStringLiteral("Program_Info"), QStringLiteral("Keywords"), c.value,
                                            documentation));
        dialogs.verify();
        // Stops here when no message came, since first() on an empty list is invalid.
        ASSERT_FALSE(dialogs.messages().isEmpty());
        EXPECT_TRUE(dialogs.messages().first().contains(QStringLiteral("limit"))) << qPrintable(dialogs.messages().first());
    }
}

} // namespace
