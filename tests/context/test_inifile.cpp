// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: reading, write-through, order, names, bad lines, mode
// and refused writes.
#include "core/filename.h"
#include "core/messages.h"
#include "core/vantrelerror.h"
#include "core/vantrelinifile.h"

#include "asnobody.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every test works in a temporary directory of its own, made with the fixture object and removed
// with it, so no settings carry over between tests. The helpers handle the file as raw bytes,
// apart from the classes under test. That lets a test fix the exact input and compare the exact
// stored form, instead of only checking that a write can be read back by the same code.
class IniFileTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running. Without it, an unusable directory
    // would give an empty file path and errors that point elsewhere.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Only builds the name. The file does not exist until a test calls put() or writes a setting.
    QString path() const { return dir.filePath(QStringLiteral("vantrel.ini")); }

    // Replaces the whole content. The QFile closes when the function returns, so an object opened
    // on the next line of a test sees all the bytes. The file is opened without text mode, so
    // "\r\n" goes to disk as it stands. A failed open ends only this helper, not the test that
    // called it.
    void put(const QByteArray &bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // A missing file and an empty one both give an empty array. Tests that care about the
    // difference ask QFile::exists() instead.
    QByteArray bytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Hidden files are listed as well, so a temporary file with a leading dot would show up as a
    // leftover.
    QStringList folderEntries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
};

TEST_F(IniFileTest, WithoutAFileEverySettingHasItsDefault)
{
    // The path has no file behind it yet, so each value below must come from the built-in
    // defaults.
    TVantrelIniFile ini(path());
    EXPECT_EQ(ini.ReadIntegerSetting(Setting::SplashDelay), 3000);
    EXPECT_EQ(ini.ReadIntegerSetting(Setting::EncodeMode), 1);
    EXPECT_EQ(ini.ReadIntegerSetting(Setting::AutoUpdateNextDate), 0);
    EXPECT_EQ(ini.ReadStringSetting(Setting::EncodeString), QStringLiteral("UTF-8"));
    EXPECT_EQ(ini.ReadStringSetting(Setting::DisplayFont), QStringLiteral("Tahoma"));
    EXPECT_TRUE(ini.ReadBoolSetting(Setting::ShowHints));
    EXPECT_TRUE(ini.ReadBoolSetting(Setting::DefaultFont));
    EXPECT_TRUE(ini.ReadBoolSetting(Setting::AutoUpdate));
    EXPECT_TRUE(ini.ReadBoolSetting(Setting::ConfirmVerify));
    EXPECT_FALSE(ini.ReadBoolSetting(Setting::AutoGenHTMFile));
    EXPECT_FALSE(ini.ReadBoolSetting(Setting::WriteBOM));
    // These settings are texts whose default is empty. The type is checked apart from the value,
    // because an empty answer alone would not show that the setting is declared as a string.
    for (int index : {Setting::LastCompany, Setting::LastProgram, Setting::LastDIZSave, Setting::LastImported,
                      Setting::AutoNameInfo, Setting::LastHTMSave, Setting::LastTXTFile, Setting::LastEXEFile,
                      Setting::LastPFXFile}) {
        EXPECT_EQ(ini.SettingType(index), TVantrelIniFile::Type::String) << index;
        EXPECT_TRUE(ini.ReadStringSetting(index).isEmpty()) << qPrintable(ini.SettingKey(index));
    }
    EXPECT_FALSE(QFile::exists(path())) << "reading creates no file";
    // Both numbers lie outside the settings. The lookup must throw for them instead of reading
    // past its table or returning some other key.
    EXPECT_THROW(TVantrelIniFile::SettingKey(0), std::out_of_range);
    EXPECT_THROW(TVantrelIniFile::SettingKey(21), std::out_of_range);
}

TEST_F(IniFileTest, NumbersAndBooleansAsStored)
{
    // The same stored text goes under one integer key and two boolean keys with opposite defaults.
    // Where it is a number, both booleans agree: 2 and -1 count as true, 0 as false. Where it is
    // not, each reader falls back to its own default, so "12x" gives 3000, true and false. A
    // partly numeric text is not cut down to its digits, and 99999999999, too large for a 32-bit
    // int, counts as no number too.
    const struct
    {
        const char *stored;
        int integer;  // read as SplashDelay (default 3000)
        bool boolean; // read as AutoUpdate (default true) and WriteBOM (default false)
        // Differs from the column before it only in the rows whose text is not a number, where
        // WriteBOM falls back to false and AutoUpdate to true.
        bool booleanOrDefaultFalse;
    } cases[] = {
        {"0", 0, false, false},     {"1", 1, true, true},         {"2", 2, true, true},
        {"-1", -1, true, true},     {" 42 ", 42, true, true},     {"", 3000, true, false},
        {"abc", 3000, true, false}, {"12x", 3000, true, false},   {"True", 3000, true, false},
        {"0x10", 3000, true, false}, {"99999999999", 3000, true, false},
    };
    for (const auto &c : cases) {
        // The QByteArray conversion is needed for the first +, since two plain character pointers
        // cannot be added.
        put("[Defaults]\nSplashDelay=" + QByteArray(c.stored) + "\nAutoUpdate=" + c.stored + "\nWriteBOM=" + c.stored
            + "\n");
        TVantrelIniFile ini(path());
        EXPECT_EQ(ini.ReadIntegerSetting(Setting::SplashDelay), c.integer) << c.stored;
        EXPECT_EQ(ini.ReadBoolSetting(Setting::AutoUpdate), c.boolean) << c.stored;
        EXPECT_EQ(ini.ReadBoolSetting(Setting::WriteBOM), c.booleanOrDefaultFalse) << c.stored;
    }
}

TEST_F(IniFileTest, AKeyWithAnEmptyValueIsTheEmptyTextNotTheDefault)
{
    // For an integer setting an empty value means the default, as the table in the test above
    // shows. For a text it is a real value and must hide the default "UTF-8".
    put("[Defaults]\nEncodeString=\n");
    TVantrelIniFile ini(path());
    EXPECT_EQ(ini.ReadStringSetting(Setting::EncodeString), QString());
    // A null and an empty QString compare equal, so the line above cannot tell an empty value from
    // a missing key. This one shows that the key was found.
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("Defaults"), QStringLiteral("EncodeString")));
}

TEST_F(IniFileTest, EveryWriteReachesTheFileAtOnce)
{
    TVantrelIniFile writer(path());
    // Two live objects share one path, as two running programs would. Neither is told about the
    // other's writes, so each has to notice them through the file.
    TVantrelIniFile reader(path());
    // Reads while the file is still missing. If the object kept that first result, the reads
    // further down would still answer 3000 instead of 0.
    EXPECT_EQ(reader.ReadIntegerSetting(Setting::SplashDelay), 3000); // reader has looked before

    // The value holds a space and an equals sign. Only the first "=" of a line separates key and
    // value, so this text needs no encoding.
    writer.WriteStringSetting(Setting::LastCompany, QStringLiteral("/home/u/Documents/Vantrel/Ac me=1.cml"));
    writer.WriteIntegerSetting(Setting::SplashDelay, 0);
    writer.WriteBoolSetting(Setting::AutoUpdate, false);
    writer.WriteBoolSetting(Setting::WriteBOM, true);

    // Keys stand in the order in which they were written, and booleans are stored as 0 and 1. The
    // comparison covers the whole file, so an extra line or a changed line end would fail too.
    EXPECT_EQ(bytes(), QByteArray("[Defaults]\n"
                                  "LastCompany=/home/u/Documents/Vantrel/Ac me=1.cml\n"
                                  "SplashDelay=0\n"
                                  "AutoUpdate=0\n"
                                  "WriteBOM=1\n"));
    EXPECT_EQ(reader.ReadStringSetting(Setting::LastCompany), QStringLiteral("/home/u/Documents/Vantrel/Ac me=1.cml"));
    EXPECT_EQ(reader.ReadIntegerSetting(Setting::SplashDelay), 0);
    EXPECT_FALSE(reader.ReadBoolSetting(Setting::AutoUpdate));

    // The other side writes too; neither loses what the other wrote.
    reader.WriteStringSetting(Setting::LastProgram, QStringLiteral("/p.pml"));
    // The writer last wrote before LastProgram was added. It has to start from the file's present
    // content here; saving only what it remembers would drop the reader's key.
    writer.WriteIntegerSetting(Setting::SplashDelay, 500);
    TVantrelIniFile fresh(path());
    EXPECT_EQ(fresh.ReadStringSetting(Setting::LastProgram), QStringLiteral("/p.pml"));
    EXPECT_EQ(fresh.ReadIntegerSetting(Setting::SplashDelay), 500);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("vantrel.ini")}) << "no temporary file left behind";
}


TEST_F(IniFileTest, ACopyInMemoryReadsItsBytesAndNeverTouchesTheFile)
{
    const QByteArray original = "[Defaults]\nSplashDelay=0\n[Languages]\nGerman_Menu=1\n";
    put(original);
    // With bytes passed in, the object works on those alone and the path serves only as its name.
    TVantrelIniFile copy(path(), original);
    // Gives the file a value that differs from the copy's. A read that went to the disk would now
    // return 700 instead of 0.
    put("[Defaults]\nSplashDelay=700\n"); // another writer, after the copy was taken

    EXPECT_EQ(copy.ReadIntegerSetting(Setting::SplashDelay), 0);
    // One call of each changing kind: a setting, a plain boolean, an erased section and a replaced
    // one. The checks after them show that the copy itself does change.
    copy.WriteIntegerSetting(Setting::EncodeMode, 2);
    copy.WriteBool(QStringLiteral("Languages"), QStringLiteral("French_Menu"), true);
    copy.EraseSection(QStringLiteral("Languages"));
    copy.ReplaceSection(QStringLiteral("CompanyMRU"), {{QStringLiteral("/a.cml"), QString()}});
    EXPECT_EQ(copy.ReadIntegerSetting(Setting::EncodeMode), 2);
    EXPECT_FALSE(copy.SectionExists(QStringLiteral("Languages")));
    EXPECT_EQ(copy.ReadSection(QStringLiteral("CompanyMRU")), QStringList{QStringLiteral("/a.cml")});

    // The file still holds what the other writer left, so none of the four changes above reached
    // it.
    EXPECT_EQ(bytes(), QByteArray("[Defaults]\nSplashDelay=700\n"));
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("vantrel.ini")});

    // An empty array still makes a copy in memory; it does not mean "read the file". The write
    // must therefore succeed and be readable without creating missing.ini.
    TVantrelIniFile empty(dir.filePath(QStringLiteral("missing.ini")), QByteArray());
    empty.WriteIntegerSetting(Setting::SplashDelay, 5);
    EXPECT_EQ(empty.ReadIntegerSetting(Setting::SplashDelay), 5);
    EXPECT_FALSE(QFile::exists(empty.FileName()));
}
TEST_F(IniFileTest, NamesIgnoreCaseAndKeysKeepFileOrder)
{
    // The keys are not in alphabetical order and one has a capital letter, so a reader that sorts
    // them or changes their case would be noticed.
    put("[CompanyMRU]\n/b.cml=\n/a.cml=\n/C.cml=\n[Other]\nx=1\n");
    TIniFile ini(path());
    // The question uses another case than the file, but the answer gives the keys as the file
    // spells them. The order matters for a list such as this one, whose entries are the keys.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("companymru")),
              (QStringList{QStringLiteral("/b.cml"), QStringLiteral("/a.cml"), QStringLiteral("/C.cml")}));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("OTHER"), QStringLiteral("X"), 0), 1);
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("companyMRU")));

    // Rewriting an existing key keeps its place and spelling; a new key goes last.
    ini.WriteString(QStringLiteral("COMPANYMRU"), QStringLiteral("/c.CML"), QStringLiteral("v"));
    ini.WriteString(QStringLiteral("CompanyMRU"), QStringLiteral("/d.cml"), QString());
    ini.WriteString(QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("z"));
    // "/c.CML" found the existing "/C.cml", so the value changed in that line and no second key
    // appeared. "/d.cml" was added at the end of its own section, before [Other], and the null
    // value was stored as nothing after the equals sign.
    EXPECT_EQ(bytes(), QByteArray("[CompanyMRU]\n/b.cml=\n/a.cml=\n/C.cml=v\n/d.cml=\n[Other]\nx=1\n[New]\nKey=z\n"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("CompanyMRU"), QStringLiteral("Other"), QStringLiteral("New")}));
}

TEST_F(IniFileTest, ProgramSectionsKeepTheirExactName)
{
    // One section per program name, whatever the name holds; names that can
    // stand between brackets are written as they are.
    const QStringList names = {QStringLiteral("My Tool"), QStringLiteral("Tool [beta]"), QStringLiteral(" Padded "),
                               QStringLiteral("[x] = y"), QStringLiteral("\u00c4rger \u00fcber \u00e9t\u00e9"),
                               QStringLiteral("a=b"), QStringLiteral("100% Tool")};
    {
        // The inner block ends this object's life before another one reads, so the names below
        // must come from the file and not from memory.
        TIniFile ini(path());
        for (const QString &name : names)
            ini.WriteString(name, QStringLiteral("_BuildKEPFile"), name.trimmed() + QStringLiteral(".xml"));
        // Differs from "My Tool" only in case, so the key joins that section. If it opened its
        // own, the list of sections below would have one name too many.
        ini.WriteString(QStringLiteral("my tool"), QStringLiteral("_LastKEPFile"), QStringLiteral("shared.xml"));
    }
    TIniFile ini(path());
    // Names come back exactly as given, with the outer spaces of " Padded " and the brackets of
    // "[x] = y", and in the order in which they were first written.
    EXPECT_EQ(ini.ReadSections(), names);
    for (const QString &name : names)
        EXPECT_EQ(ini.ReadString(name, QStringLiteral("_BuildKEPFile")), name.trimmed() + QStringLiteral(".xml")) << qPrintable(name);
    EXPECT_EQ(ini.ReadSection(QStringLiteral("My Tool")),
              (QStringList{QStringLiteral("_BuildKEPFile"), QStringLiteral("_LastKEPFile")}));
    const QByteArray written = bytes();
    // The literal is split before "ber" because b and e are hexadecimal digits and would otherwise
    // be read as part of the \xbc escape.
    for (const char *plain : {"[My Tool]\n", "[\xc3\x84rger \xc3\xbc" "ber \xc3\xa9t\xc3\xa9]\n", "[a=b]\n", "[100% Tool]\n"})
        EXPECT_TRUE(written.contains(plain)) << plain;
}

// Hand-derived stored forms: only the characters that could end or reshape
// the line become %XX.
TEST_F(IniFileTest, HostileNamesGetAnEncodedFormOnlyWhereNeeded)
{
    // An encoded name starts with the marker "%~". After it, "Tool [beta]" becomes
    // "Tool%20%5Bbeta%5D": the space is 20, the brackets 5B and 5D. A name that itself begins with
    // the marker has its percent sign written as %25, so "%~Tool" cannot be mistaken for an
    // encoded "Tool". Text in valid UTF-8, such as the accented letters, stays readable even in an
    // encoded name. Keys have looser rules than sections: "/C#/a;b[1].cml" stays plain, while a
    // bracket or semicolon at the start of a key is encoded.
    const struct
    {
        QString section, key;
        // The expected line without its end. For a key it stops after the equals sign, and the
        // value "v" follows in the file.
        QByteArray line;
    } cases[] = {
        {QStringLiteral("Tool [beta]"), QStringLiteral("_BuildKEPFile"), "[%~Tool%20%5Bbeta%5D]"},
        {QStringLiteral("a;b#c"), QStringLiteral("_BuildKEPFile"), "[%~a%3Bb%23c]"},
        {QStringLiteral("two\nlines"), QStringLiteral("_BuildKEPFile"), "[%~two%0Alines]"},
        {QStringLiteral(" \u00e9t\u00e9 "), QStringLiteral("_BuildKEPFile"), "[%~%20\xc3\xa9t\xc3\xa9%20]"},
        {QStringLiteral("%~Tool"), QStringLiteral("_BuildKEPFile"), "[%~%25~Tool]"},
        // Found by fuzzing: a U+FEFF inside or at the start of a name was
        // taken for a byte-order mark and dropped.
        {QStringLiteral("Langu\ufeffs"), QStringLiteral("_BuildKEPFile"), "[%~Langu%EF%BB%BFs]"},
        {QStringLiteral("\ufeffTool"), QStringLiteral("_BuildKEPFile"), "[%~%EF%BB%BFTool]"},
        {QStringLiteral("CompanyMRU"), QStringLiteral("\ufeff/x.cml"), "%~%EF%BB%BF/x.cml="},
        {QStringLiteral("CompanyMRU"), QStringLiteral("/home/a=b/x.cml"), "%~/home/a%3Db/x.cml="},
        {QStringLiteral("CompanyMRU"), QStringLiteral("[x.cml"), "%~%5Bx.cml="},
        {QStringLiteral("CompanyMRU"), QStringLiteral("; x.cml"), "%~%3B%20x.cml="},
        {QStringLiteral("CompanyMRU"), QStringLiteral("/tab\there.cml"), "%~/tab%09here.cml="},
        {QStringLiteral("CompanyMRU"), QStringLiteral("/C#/a;b[1].cml"), "/C#/a;b[1].cml="},
        // A file name whose bytes are not UTF-8 keeps its bytes.
        {QStringLiteral("CompanyMRU"), FileName::fromNative("/soci\xe9t\xe9.cml"), "%~/soci%E9t%E9.cml="},
        {QStringLiteral("CompanyMRU"), FileName::fromNative("/\xff\xfe\xf0\x9f\x93\x84.cml"),
         "%~/%FF%FE\xf0\x9f\x93\x84.cml="},
    };
    for (const auto &c : cases) {
        // Starts each case without a file, so the lists read back must hold exactly one section
        // and one key.
        QFile::remove(path());
        TIniFile(path()).WriteString(c.section, c.key, QStringLiteral("v"));
        // The first form matches a section header, the second a key line with its value.
        EXPECT_TRUE(bytes().contains(c.line + "\n") || bytes().contains(c.line + "v\n")) << bytes().constData();
        // A new object has to decode the name from the file. Getting the original back shows that
        // the encoding loses nothing.
        TIniFile again(path());
        EXPECT_EQ(again.ReadSections(), QStringList{c.section});
        EXPECT_EQ(again.ReadSection(c.section), QStringList{c.key});
        EXPECT_EQ(again.ReadString(c.section, c.key), QStringLiteral("v")) << bytes().constData();
    }
}

// Hand-derived stored forms of values; any other value is stored as it is.
TEST_F(IniFileTest, ValuesThatAreNoTextOrLookEncodedKeepTheirBytes)
{
    // A value is encoded when it holds bytes that are not UTF-8 or when it starts with the marker
    // "%~". In "/w/100%~.xml" the marker stands in the middle, where it means nothing, so the text
    // stays plain. Once a value is encoded, its spaces are written as %20 too, as in the second
    // case.
    const struct
    {
        QString value;
        QByteArray line;
    } cases[] = {
        {FileName::fromNative("/home/soci\xe9t\xe9.cml"), "LastCompany=%~/home/soci%E9t%E9.cml\n"},
        {FileName::fromNative("/w/\xff\xfe k.xml"), "LastCompany=%~/w/%FF%FE%20k.xml\n"},
        {QStringLiteral("%~plain"), "LastCompany=%~%25~plain\n"},
        {QStringLiteral("/w/100%~.xml"), "LastCompany=/w/100%~.xml\n"},
    };
    for (const auto &c : cases) {
        // Names the case in the report of a failure, since the checks below carry no message of
        // their own.
        SCOPED_TRACE(c.line.constData());
        QFile::remove(path());
        TIniFile(path()).WriteString(QStringLiteral("Defaults"), QStringLiteral("LastCompany"), c.value);
        // Compares the whole file, so the value must be in this form and nothing else may have
        // been written.
        EXPECT_EQ(bytes(), "[Defaults]\n" + c.line);
        // Compares the native bytes, since those decide which file the name opens.
        EXPECT_EQ(FileName::toNative(TIniFile(path()).ReadString(QStringLiteral("Defaults"), QStringLiteral("LastCompany"))),
                  FileName::toNative(c.value));
    }
}

TEST_F(IniFileTest, HostileNamesNeverShadowAnotherSectionAndOtherReadersParseTheFile)
{
    // The plain section that the names below must leave alone. Written without encoding,
    // "Tool]\n[Tool" would become the two lines "[Tool]" and "[Tool]", and the name with
    // "_BuildKEPFile=/evil.xml" in it would bring a key of its own.
    put("[Tool]\n_BuildKEPFile=/plain.xml\n");
    const QStringList hostile = {
        QStringLiteral("Tool]\n[Tool"),      QStringLiteral("Tool]"),          QStringLiteral("[Tool"),
        QStringLiteral("Tool\n_BuildKEPFile=/evil.xml"), QStringLiteral(" Tool"), QStringLiteral("Tool "),
        QStringLiteral("Tool;"),             QStringLiteral("#Tool"),          QStringLiteral("Tool\r"),
        QStringLiteral("\u30c4\u30fc\u30eb ]"), QStringLiteral("%~Tool"),
    };
    {
        TIniFile ini(path());
        // Each name gets its own position as value, so "/of-4" read under another name would show
        // which two sections were mixed up.
        for (const QString &name : hostile)
            ini.WriteString(name, QStringLiteral("_BuildKEPFile"), QStringLiteral("/of-") + QString::number(hostile.indexOf(name)));
        ini.ReplaceSection(TVantrelIniFile::ProgramMRUSection,
                           {{QStringLiteral("/a=b.pml"), QString()}, {QStringLiteral(" /lead.pml"), QString()},
                            {QStringLiteral("/plain.pml"), QString()}});
    }
    TIniFile ini(path());
    // The section that was there first still has its own value, although several of the names
    // written after it differ from "Tool" only by a space, a bracket or a control character.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Tool"), QStringLiteral("_BuildKEPFile")), QStringLiteral("/plain.xml"));
    for (qsizetype i = 0; i < hostile.size(); ++i)
        EXPECT_EQ(ini.ReadString(hostile.at(i), QStringLiteral("_BuildKEPFile")), QStringLiteral("/of-") + QString::number(i))
            << qPrintable(hostile.at(i));
    // One section for each hostile name, plus [Tool] and the program list: 11 + 2 = 13. Two names
    // that shared a stored form would lower the number.
    EXPECT_EQ(ini.ReadSections().size(), hostile.size() + 2);
    EXPECT_EQ(ini.ReadSection(TVantrelIniFile::ProgramMRUSection),
              (QStringList{QStringLiteral("/a=b.pml"), QStringLiteral(" /lead.pml"), QStringLiteral("/plain.pml")}));

    // An independent reader sees one section per name, each with its one
    // key, and the plain names as they are.
    const QString script = QStringLiteral(
        "import configparser, sys\n"
        "p = configparser.RawConfigParser(strict=True)\n"
        "p.optionxform = str\n"
        "p.read(sys.argv[1], encoding='utf-8')\n"
        "print(len(p.sections()), p['Tool']['_BuildKEPFile'], ' '.join(p['ProgramMRU']))\n");
    QProcess python;
    // Strict mode makes the parser fail on a repeated section or key, and that shows as a non-zero
    // exit code. The optionxform line keeps the case of keys, which this parser would otherwise
    // turn to lower case. The raw parser gives percent signs no special meaning, so encoded names
    // pass through unchanged.
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path()});
    // Also false when python3 cannot be started, so this test needs it on the machine. The limit
    // is 30 seconds.
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    // The other reader knows nothing of the encoding, so it reports the stored forms: %3D for the
    // equals sign and %20 for the leading space. The plain path appears as it is.
    EXPECT_EQ(python.readAllStandardOutput().trimmed(),
              QByteArray::number(hostile.size() + 2) + " /plain.xml %~/a%3Db.pml %~%20/lead.pml /plain.pml");
}

TEST_F(IniFileTest, EraseSectionRemovesItFromTheFile)
{
    // The section occurs twice, in different case and with another section between.
    put("; kept\n[ProgramMRU]\n/a.pml=\n/b.pml=\n\n[My Tool]\n_BuildKEPFile=/k.xml\n[programmru]\n/c.pml=\n");
    TIniFile ini(path());
    ini.EraseSection(QStringLiteral("PROGRAMMRU"));
    // Both occurrences are gone, with their keys and the blank line inside the first. The comment
    // before the first section belongs to neither and stays.
    EXPECT_EQ(bytes(), QByteArray("; kept\n[My Tool]\n_BuildKEPFile=/k.xml\n"));
    EXPECT_TRUE(ini.ReadSection(QStringLiteral("ProgramMRU")).isEmpty());
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("ProgramMRU")));

    ini.DeleteKey(QStringLiteral("my tool"), QStringLiteral("_buildkepfile"));
    // Removing the last key leaves the section header in place; only EraseSection takes that away.
    EXPECT_EQ(bytes(), QByteArray("; kept\n[My Tool]\n"));
    ini.EraseSection(QStringLiteral("Absent")); // no error, no change
    EXPECT_EQ(bytes(), QByteArray("; kept\n[My Tool]\n"));
}

TEST_F(IniFileTest, ReplaceSectionChangesAListInOneWrite)
{
    // The list is split over two sections whose names differ in case, on either side of
    // [Defaults].
    put("[companymru]\n/a.cml=\n/b.cml=\n[Defaults]\nSplashDelay=0\n[CompanyMRU]\n/old.cml=\n");
    TIniFile ini(path());
    ini.ReplaceSection(QStringLiteral("CompanyMRU"), {{QStringLiteral("/c.cml"), QString()}, {QStringLiteral("/a.cml"), QString()}});
    // The new list stands where the first occurrence was, under its old spelling, and the second
    // occurrence is gone. If it stayed, /old.cml would remain part of the list.
    EXPECT_EQ(bytes(), QByteArray("[companymru]\n/c.cml=\n/a.cml=\n[Defaults]\nSplashDelay=0\n"));

    // One value it cannot store and nothing changes.
    const QByteArray before = bytes();
    // The first entry could be stored and only the second holds a line break. A method that wrote
    // entry by entry would leave /d.cml behind and would have lost the old list already.
    EXPECT_THROW(ini.ReplaceSection(QStringLiteral("CompanyMRU"),
                                    {{QStringLiteral("/d.cml"), QString()}, {QStringLiteral("/e.cml"), QStringLiteral("a\nb")}}),
                 VantrelError);
    EXPECT_EQ(bytes(), before);

    ini.ReplaceSection(QStringLiteral("ProgramMRU"), {{QStringLiteral("/p.pml"), QString()}});
    ini.ReplaceSection(QStringLiteral("CompanyMRU"), {});
    // A section that was not there goes to the end of the file. Replacing with an empty list
    // removes the keys but keeps the header, so the section keeps its place for the next list.
    EXPECT_EQ(bytes(), QByteArray("[companymru]\n[Defaults]\nSplashDelay=0\n[ProgramMRU]\n/p.pml=\n"));
}

TEST_F(IniFileTest, GarbageLinesAreToleratedAndKept)
{
    // Each line tests one way of being wrong, with two good settings among them. "[broken section"
    // has no closing bracket and so opens no section: EncodeString after it still belongs to
    // [Defaults].
    const QByteArray garbage = "\xEF\xBB\xBF"               // byte-order mark
                               "stray=before any section\r\n"
                               "[Defaults]\r\n"
                               "this line has no equals sign\r\n"
                               "=no key\r\n"
                               "\x01\x02\xFF\xFE binary\r\n"
                               "  SplashDelay = 1200  \r\n"
                               "[broken section\r\n"
                               "# comment=not a key\r\n"
                               "EncodeString=Windows-1252\r\n";
    put(garbage);
    TVantrelIniFile ini(path());
    // The spaces around the key, the equals sign and the value do not count, nor does the carriage
    // return at the end of the line.
    EXPECT_EQ(ini.ReadIntegerSetting(Setting::SplashDelay), 1200);
    EXPECT_EQ(ini.ReadStringSetting(Setting::EncodeString), QStringLiteral("Windows-1252"));
    // Only the two good lines count as keys. The line with an empty name, the one without an
    // equals sign and the comment are left out.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Defaults")),
              (QStringList{QStringLiteral("SplashDelay"), QStringLiteral("EncodeString")}));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Defaults"), QStringLiteral("# comment")));

    // A write stores the file anew. This is where lines the reader could not use might be lost.
    ini.WriteIntegerSetting(Setting::EncodeMode, 2);
    TVantrelIniFile again(path());
    EXPECT_EQ(again.ReadIntegerSetting(Setting::SplashDelay), 1200);
    EXPECT_EQ(again.ReadIntegerSetting(Setting::EncodeMode), 2);
    const QByteArray written = bytes();
    // The checks include the line end: "\r\n" has become "\n", while the text before it is
    // unchanged.
    EXPECT_TRUE(written.contains("this line has no equals sign\n"));
    EXPECT_TRUE(written.contains("=no key\n"));
    EXPECT_TRUE(written.contains("stray=before any section\n"));
    EXPECT_TRUE(written.contains("# comment=not a key\n"));
    // These bytes are not valid UTF-8. Passing them through a QString on the way would have
    // replaced some of them.
    EXPECT_TRUE(written.contains("\n\x01\x02\xFF\xFE binary\n")) << "kept byte for byte";
    // The new key follows the last line of its section, after the broken header and the comment,
    // which both count as lines of [Defaults].
    EXPECT_TRUE(written.endsWith("EncodeString=Windows-1252\nEncodeMode=2\n")) << written.constData();
}

TEST_F(IniFileTest, FileIsPrivateToTheUser)
{
    TVantrelIniFile ini(path());
    ini.WriteStringSetting(Setting::LastPFXFile, QStringLiteral("/x.pfx"));
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &info), 0);
    // The mask drops the file type and keeps all permission bits, including the special ones. 0600
    // lets the owner read and write and gives others nothing.
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // Opens the file to other readers, so the next check shows that the write sets the mode itself
    // and does not carry over the old one.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
    ini.WriteStringSetting(Setting::LastPFXFile, QStringLiteral("/y.pfx"));
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u) << "a rewrite makes it private again";
}

TEST_F(IniFileTest, TextsTheFormatCannotHoldAreRefused)
{
    put("[Defaults]\nSplashDelay=5\n");
    const QByteArray before = bytes();
    TIniFile ini(path());
    // The cases are an empty key, a value with a line break, a value ending in a space and an
    // empty section. A line break would start a new line in the file, and a space at the end would
    // be lost on reading, since values are trimmed.
    const struct
    {
        QString section, key, value;
    } cases[] = {
        {QStringLiteral("Defaults"), QString(), QStringLiteral("v")},
        {QStringLiteral("Defaults"), QStringLiteral("k"), QStringLiteral("line\r\nbreak")},
        {QStringLiteral("Defaults"), QStringLiteral("k"), QStringLiteral("trailing ")},
        {QString(), QStringLiteral("k"), QStringLiteral("v")},
    };
    for (const auto &c : cases) {
        // A try block instead of EXPECT_THROW, because the text of the message is checked too.
        try {
            ini.WriteString(c.section, c.key, c.value);
            ADD_FAILURE() << "stored [" << qPrintable(c.section) << "] " << qPrintable(c.key) << "="
                          << qPrintable(c.value);
        } catch (const VantrelError &e) {
            // Only the beginning is fixed, so the message may go on after it.
            EXPECT_TRUE(e.message().startsWith(Msg::SettingsWriteFailed.arg(path()))) << qPrintable(e.message());
        }
    }
    EXPECT_EQ(bytes(), before);

    // A copy that lives for one run leaves them out without a word.
    ini.setSkipsUnstorable(true);
    for (const auto &c : cases)
        EXPECT_NO_THROW(ini.WriteString(c.section, c.key, c.value));
    // In this mode the list is still written, without the entry that cannot be stored. With the
    // default setting, the same kind of value makes ReplaceSection throw and change nothing.
    ini.ReplaceSection(QStringLiteral("CompanyMRU"), {{QStringLiteral("/kept.cml"), QString()},
                                                      {QStringLiteral("/dropped.cml"), QStringLiteral("a\nb")}});
    // Also shows that the skipped writes before it left no trace, not even an empty section or
    // key.
    EXPECT_EQ(bytes(), before + "[CompanyMRU]\n/kept.cml=\n");
}

TEST_F(IniFileTest, ReadOnlyFolderGivesAClearErrorAndKeepsTheOldFile)
{
    TVantrelIniFile ini(path());
    // Made while the folder is still writable, so there is an old value that can survive the
    // refused write.
    ini.WriteStringSetting(Setting::LastCompany, QStringLiteral("/old.cml"));
    const QByteArray before = bytes();
    // Readable by anyone, but the folder takes no new file.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
    // 0555 lets everyone list and enter the folder but create nothing in it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);

    {
        // Root is not held back by permission bits, so the refusal can be seen only without root's
        // rights.
        AsNobody nobody;
        ASSERT_TRUE(nobody.ok()) << "cannot give up root's rights";
        try {
            ini.WriteStringSetting(Setting::LastCompany, QStringLiteral("/new.cml"));
            ADD_FAILURE() << "the write went through a read-only folder";
        } catch (const VantrelError &e) {
            EXPECT_EQ(e.message(), Msg::SettingsWriteFailed.arg(path()));
        }
        // After the failed write the object must not answer with the value it could not store.
        EXPECT_EQ(ini.ReadStringSetting(Setting::LastCompany), QStringLiteral("/old.cml"))
            << "the object goes on with what the file holds";
    }
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    // Checked after the folder has its normal mode back; the bytes must be those from before the
    // attempt.
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("vantrel.ini")});
}

TEST_F(IniFileTest, ReadOnlyFileIsNotReplacedByTheRename)
{
    TVantrelIniFile ini(path());
    ini.WriteStringSetting(Setting::LastCompany, QStringLiteral("/old.cml"));
    const QByteArray before = bytes();
    // The folder takes new files; only the file itself is read-only.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0444), 0);
    // A rename over an existing file needs rights on the folder, not on the file. With the folder
    // open to everyone, nothing but the writer's own regard for the file's mode of 0444 can stop
    // the replacement.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);

    {
        AsNobody nobody;
        ASSERT_TRUE(nobody.ok()) << "cannot give up root's rights";
        try {
            ini.WriteStringSetting(Setting::LastCompany, QStringLiteral("/new.cml"));
            ADD_FAILURE() << "the write replaced a read-only file";
        } catch (const VantrelError &e) {
            EXPECT_EQ(e.message(), Msg::SettingsWriteFailed.arg(path()));
        }
    }
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(bytes(), before);
    // The folder would have taken a temporary file, so this shows that the refused write left none
    // behind.
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("vantrel.ini")});
}

TEST_F(IniFileTest, MissingFolderGivesTheWriteError)
{
    // The folder "absent" is never made. Reading treats that like a missing file and returns the
    // default passed in, while writing has to report it.
    TIniFile ini(dir.filePath(QStringLiteral("absent/vantrel.ini")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Defaults"), QStringLiteral("LastCompany"), QStringLiteral("d")),
              QStringLiteral("d"));
    try {
        ini.WriteString(QStringLiteral("Defaults"), QStringLiteral("LastCompany"), QStringLiteral("/x"));
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const VantrelError &e) {
        // The message names the full path that was asked for, including the missing folder.
        EXPECT_EQ(e.message(), Msg::SettingsWriteFailed.arg(dir.filePath(QStringLiteral("absent/vantrel.ini"))));
    }
}

} // namespace
