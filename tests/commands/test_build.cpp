// SPDX-License-Identifier: GPL-3.0-or-later
// Build: verify, generate and sign by the Build Options, over the real
// signing library with a PKI made at test time.
#include "commandstest.h"
#include "signingpki.h"

#include "commands/buildcommand.h"
#include "commands/documentcommands.h"
#include "core/messages.h"
#include "core/vantrelinifile.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

using Answer = UserDialogs::Answer;

ScriptedDialogs::Match exactly(const QString &text)
{
    return ScriptedDialogs::exactly(text);
}

const QString Password = SigningPki::Password;

// Fixture for whole builds: SetUp leaves the editor with valid names, a version that passes the
// specification, and build options that sign with the company's PFX file. A test then changes just
// the part it is about and scripts the dialogs it expects before calling build().
class BuildTest : public CommandsTest
{
protected:
    // One PKI serves the whole suite. If it cannot be made the pointer is reset to null, and SetUp
    // reports that as a failure of each test.
    static void SetUpTestSuite()
    {
        pki = std::make_unique<SigningPki>();
        if (!pki->make())
            pki.reset();
    }
    static void TearDownTestSuite() { pki.reset(); }

    void SetUp() override
    {
        // Comes first, since the steps below need the program folder and the editor it creates.
        CommandsTest::SetUp();
        ASSERT_TRUE(pki) << "the test PKI could not be made";
        ASSERT_TRUE(QFile::copy(pki->caFile(), exeFolder() + "CAcerts.pem"));
        // The only rule set here: digits in groups separated by dots. The version 2.4 from
        // fillNames passes, while v2 breaks it.
        writeSpec({{"Program_Version", "^\\d+(\\.\\d+)*$", "Digits and dots only."}});
        fillNames();
        target = work("build/tide.xml");
        setOptions(target, pki->companyPfx(), Password);
    }

    void setOptions(const QString &kep, const QString &pfx, const QString &password)
    {
        // Goes through setField, so the program document counts as modified afterwards.
        setField("editBuildKEP", kep);
        setField("editBuildPFX", pfx);
        setField("editBuildPwd", password);
    }
    bool build() { return BuildCommand::of(editor()).Build(); }
    // Looks for the element name in the file's bytes; it tells whether a signature is present, not
    // whether it is valid.
    bool isSigned() const { return readBytes(target).contains("SignatureValue"); }

    static std::unique_ptr<SigningPki> pki;
    QString target;
};

std::unique_ptr<SigningPki> BuildTest::pki;

} // namespace

TEST_F(BuildTest, VerifiesGeneratesAndSigns)
{
    // Dialogs are scripted before the build runs, because the build asks for them while it is
    // running.
    dialogs().expectInformation(exactly(Msg::SignBuildFinished));
    EXPECT_TRUE(build());
    dialogs().verify();
    EXPECT_TRUE(isSigned());
    EXPECT_TRUE(reports().isEmpty());
    EXPECT_FALSE(editor().EntriesVerified());
}

TEST_F(BuildTest, ErrorsAskWhetherToGoOn)
{
    // Breaks the one rule of the specification, hence the count of 1 in the messages below.
    setField("Program_Version", "v2");
    // Answering OK stops the build before the file is written and shows the report.
    dialogs().expectOkIgnore(exactly(Msg::ReportBuildErrors.arg(1)), Answer::Ok);
    EXPECT_FALSE(build());
    dialogs().verify();
    EXPECT_EQ(reports().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(target));

    dialogs()
        .expectOkIgnore(exactly(Msg::ReportBuildErrors.arg(1)), Answer::Ignore)
        .expectInformation(exactly(Msg::SignBuildFinished));
    EXPECT_TRUE(build());
    EXPECT_TRUE(isSigned());
    // Still the one report from the first build: going on with Ignore adds none.
    EXPECT_EQ(reports().size(), 1);
}

TEST_F(BuildTest, WithoutPfxFileTheBuildDoesNotSign)
{
    setOptions(target, QString(), QString());
    dialogs().expectInformation(exactly(Msg::SignBuildFinished));
    EXPECT_TRUE(build());
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_FALSE(isSigned());
}

TEST_F(BuildTest, AnEmptyTargetBringsTheBuildOptionsToFront)
{
    setOptions(QString(), pki->companyPfx(), Password);
    // Puts another page in front, so the check at the end proves that the build changed it.
    editor().showPage(EditorPage::CompanyInfo);
    dialogs().expectError(exactly(Msg::SignBuildTargetMissing));
    EXPECT_FALSE(build());
    EXPECT_EQ(editor().shownPage(), EditorPage::BuildOptions);
}

TEST_F(BuildTest, PasswordFieldOfAQuestionMarkAsks)
{
    struct Case { QString field; bool asks; };
    const Case cases[] = {{"?", true}, {"  ?\t ", true}, {"??", false}, {"? x", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE("\"" + c.field.toStdString() + "\"");
        // Removes the file of the round before, which would otherwise satisfy the existence check
        // below.
        QFile::remove(target);
        setOptions(target, pki->companyPfx(), c.field);
        if (c.asks) {
            dialogs()
                .expectPassword(exactly(Msg::SignPasswordPrompt), Password)
                .expectInformation(exactly(Msg::SignBuildFinished));
        } else {
            // Taken as the password as it stands, which is the wrong one.
            dialogs().expectWarning(Msg::SignBuildLeftUnsigned.arg(target));
        }
        // asks is also the expected result, as the prompt supplies the right password and the
        // other fields hold a wrong one.
        EXPECT_EQ(build(), c.asks);
        dialogs().verify();
        EXPECT_EQ(isSigned(), c.asks);
        EXPECT_TRUE(QFileInfo::exists(target));
    }
}

TEST_F(BuildTest, CancelledPasswordPromptEndsTheBuildSilentlyAfterGenerating)
{
    setOptions(target, pki->companyPfx(), " ? ");
    // No value stands for a cancelled prompt. No warning is scripted, so the build has to end
    // without a further message, with the generated file left unsigned.
    dialogs().expectPassword(Msg::SignPasswordPrompt, std::nullopt);
    EXPECT_FALSE(build());
    dialogs().verify();
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_FALSE(isSigned());
}

TEST_F(BuildTest, ACertificateOfAnotherCompanyLeavesTheFileUnsigned)
{
    setOptions(target, pki->strangerPfx(), Password);
    dialogs().expectWarning(exactly(
        "Signing failed.\r\n\r\nError: Company name 'Quillon Tools' or personal name ' ' in KEP file do not match "
        "org name '" + SigningPki::StrangerName + "' in certificate.\r\n\r\n"
        + Msg::SignBuildLeftUnsigned.arg(target)));
    EXPECT_FALSE(build());
    // The file is generated before signing is tried, so it exists with the company's name in it
    // but without a signature.
    const QByteArray generated = readBytes(target);
    EXPECT_TRUE(generated.contains("<Company_Name>Quillon Tools</Company_Name>"));
    EXPECT_FALSE(generated.contains("SignatureValue"));
}

TEST_F(BuildTest, ARenamedProgramBuildsWithTheOptionsSavedUnderItsNewName)
{
    DocumentCommands &documents = editor().documents();
    const QString pml = work("tide.pml");
    // Saving stores the build options in the settings under the program's name, here in the
    // section "Tide Clock".
    ASSERT_EQ(documents.SaveProgram(pml, false), SaveResult::Saved);

    setField("Program_Name", "Tide Clock Pro");
    const QString renamedTarget = work("build/tide_pro.xml");
    setOptions(renamedTarget, QString(), QString());
    // The same file is saved again, but its options now go to a section for the new name, with a
    // new target and no PFX file.
    ASSERT_EQ(documents.SaveProgram(pml, false), SaveResult::Saved);

    // Empties the fields first, so the values checked after loading can only come from what was
    // saved.
    editor().ClearProgramFields();
    EXPECT_EQ(fieldText("editBuildKEP"), "");
    ASSERT_TRUE(documents.LoadProgramFile(pml));
    EXPECT_EQ(fieldText("editBuildKEP"), renamedTarget);
    EXPECT_EQ(fieldText("editBuildPFX"), "");
    // The old name's section stays as it was.
    EXPECT_EQ(settings().ReadString("Tide Clock", "_BuildKEPFile"), target);

    dialogs().expectInformation(exactly(Msg::SignBuildFinished));
    EXPECT_TRUE(build());
    EXPECT_TRUE(readBytes(renamedTarget).contains("<Program_Name>Tide Clock Pro</Program_Name>"));
    // The old target was never built, which shows that the build used the options of the new name.
    EXPECT_FALSE(QFileInfo::exists(target));
}
