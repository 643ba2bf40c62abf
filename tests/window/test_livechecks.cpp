// SPDX-License-Identifier: GPL-3.0-or-later
// The checks while typing: marks and tab counts after the typing pause,
// their hints and status text, the consistency rules, the option, and
// that verification and its flag are left alone.
#include "windowfixture.h"

#include "app/mainwindow/descriptionlanguages.h"
#include "app/mainwindow/fieldmark.h"
#include "app/mainwindow/livechecks.h"
#include "documents/xmlprogram.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

namespace {

// The first two patterns also match an empty value, so a blank form fails neither and the counts
// come from what a test enters. The pattern "(" is not a valid regular expression; it is there for
// the test of a broken pattern.
const char *const Spec = R"(<?xml version="1.0"?>
<KEP_Specification>
 <Fields>
  <Field><Name>Program_Version</Name><RegEx>^[0-9.]*$</RegEx><RegExDocumentation>Digits and dots only</RegExDocumentation></Field>
  <Field><Name>Keywords</Name><RegEx>^[^;]*$</RegEx><RegExDocumentation>No semicolons</RegExDocumentation></Field>
  <Field><Name>Company_Name</Name><RegEx>(</RegEx><RegExDocumentation>Broken</RegExDocumentation></Field>
 </Fields>
</KEP_Specification>
)";

// Long enough for the pause and a loaded machine.
constexpr int Settle = 5000;

// Works on the real window: start() puts the files in place, retype() acts as the user, and the
// tests then poll FieldMark, the tab titles and the status text until the typing pause has
// produced its result.
class LiveChecksTest : public WindowTest
{
public:
    // The specification and the ini file have to exist before startWindow(), because the window
    // starts from them. It is shown as well, since retype() gives fields the focus. Tests that
    // need another specification write their own file and do without this method.
    void start(bool liveValidation = true)
    {
        writeFile(exeFolder() + QStringLiteral("kep_spec.xml"), Spec);
        // The parentheses around the conditional are needed: + binds tighter than ?:, so without
        // them the joined text would become the condition.
        writeFile(iniFile, QByteArray("[Defaults]\nAutoUpdate=0\nSplashDelay=0\nLiveValidation=")
                               + (liveValidation ? "1" : "0") + "\n");
        startWindow();
        window->show();
    }
    // Replaces the text of a line edit by key events. For another kind of field nothing is cleared
    // first, and the keys go in at its cursor.
    void retype(QWidget *field, const QString &text)
    {
        // Only a field on the page in front takes the focus.
        for (QWidget *page = field; page; page = page->parentWidget())
            if (pages().PageControl()->indexOf(page) >= 0)
                window->showPage(page);
        field->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->clear();
        QTest::keyClicks(field, text);
    }
    // The title includes the mnemonic's ampersand and, while fields on the page fail, the count:
    // "&Program Info (1)".
    QString tabText(QWidget *page) const
    {
        QTabWidget *tabs = pages().PageControl();
        return tabs->tabText(tabs->indexOf(page));
    }
    QString languageTabText() const
    {
        QTabWidget *tabs = pages().DescriptionPageControl();
        return tabs->tabText(tabs->indexOf(pages().tsEnglish()));
    }
    // Gives an empty string for a field without a mark, so it can be polled before the mark
    // exists. To prove that a mark is gone, the tests compare FieldMark::of() with nullptr
    // instead.
    static QString reasonOf(QWidget *field)
    {
        const FieldMark *mark = FieldMark::of(field);
        return mark ? mark->reason() : QString();
    }
};

TEST_F(LiveChecksTest, MarksAFailingFieldAfterThePauseAndClearsItOnceFixed)
{
    start();
    QLineEdit *version = pages().Program_Version();
    // Taken before typing, because a mark replaces the tool tip with its reason and has to put
    // this text back when it goes.
    const QString ownHint = version->toolTip();
    retype(version, QStringLiteral("1.0 beta"));
    // Nothing runs while the user types.
    EXPECT_EQ(FieldMark::of(version), nullptr);

    // The space and the letters of "1.0 beta" fall outside [0-9.]. The macro evaluates the
    // expression again and again until it matches or Settle milliseconds are over, so the length
    // of the pause is not built in here.
    QTRY_COMPARE_WITH_TIMEOUT(reasonOf(version), QStringLiteral("Digits and dots only"), Settle);
    EXPECT_EQ(version->toolTip(), QStringLiteral("Digits and dots only"));
    EXPECT_EQ(tabText(pages().tsProgramInfo()), QStringLiteral("&Program Info (1)"));
    EXPECT_EQ(window->statusText(), QStringLiteral("Digits and dots only")); // it has the focus

    retype(version, QStringLiteral("1.0"));
    QTRY_COMPARE_WITH_TIMEOUT(FieldMark::of(version), nullptr, Settle);
    EXPECT_EQ(version->toolTip(), ownHint);
    EXPECT_EQ(tabText(pages().tsProgramInfo()), QStringLiteral("&Program Info"));
}

TEST_F(LiveChecksTest, DescriptionsCountOnTheirPageAndOnTheirLanguagesTab)
{
    start();
    auto *keywords = field<QLineEdit>(QStringLiteral("Keywords"));
    // The semicolon breaks the Keywords pattern. One failing field has to be counted twice, on the
    // main Descriptions tab and on the inner English tab.
    retype(keywords, QStringLiteral("editor; xml"));
    QTRY_COMPARE_WITH_TIMEOUT(tabText(pages().tsDescriptions()), QStringLiteral("&Descriptions (1)"), Settle);
    EXPECT_EQ(languageTabText(), QStringLiteral("English (1)"));
    EXPECT_EQ(reasonOf(keywords), QStringLiteral("No semicolons"));

    // Focus elsewhere and back: the reason is in the status bar again.
    pages().Program_Name()->setFocus();
    // Empties the status text, so that the reason found below can come from the focus change
    // alone.
    window->ShowStatus(QString());
    keywords->setFocus();
    EXPECT_EQ(window->statusText(), QStringLiteral("No semicolons"));
}

TEST_F(LiveChecksTest, ConsistencyRulesMarkTheFieldToFill)
{
    start();
    auto *type = field<QComboBox>(QStringLiteral("Program_Type"));
    // The specification has no pattern for Program_Cost_Dollars, so the mark expected on it must
    // come from a rule between fields. Choosing the type marks the cost, not the box that was
    // changed.
    type->setCurrentIndex(type->findText(QStringLiteral("Shareware")));
    QLineEdit *cost = field<QLineEdit>(QStringLiteral("Program_Cost_Dollars"));
    QTRY_VERIFY_WITH_TIMEOUT(reasonOf(cost).startsWith(QStringLiteral("For the Program Type selected")), Settle);
    EXPECT_EQ(tabText(pages().tsProgramInfo()), QStringLiteral("&Program Info (1)"));

    // An edit of the marked field has to satisfy the rule too, although the type that caused the
    // mark stays as it is.
    retype(cost, QStringLiteral("19.95"));
    QTRY_COMPARE_WITH_TIMEOUT(FieldMark::of(cost), nullptr, Settle);
}

TEST_F(LiveChecksTest, ABrokenPatternShowsNoBoxAndTheVerifiedFlagStaysAsItWas)
{
    start();
    // ScriptedDialogs fails the test on any dialog: no "RegEx Error." box.
    retype(pages().Company_Name(), QStringLiteral("Acme"));
    // This failing field is the signal that the checks have run. Once it is marked, the missing
    // mark on Company_Name means that its broken pattern was passed over, not that the pause is
    // still to come.
    retype(pages().Program_Version(), QStringLiteral("x"));
    // Set after the typing, since assigning a modified flag clears it, and before the pause ends,
    // so that the checks run while it is true.
    window->SetEntriesVerified(true);
    QTRY_VERIFY_WITH_TIMEOUT(FieldMark::of(pages().Program_Version()), Settle);
    EXPECT_EQ(FieldMark::of(pages().Company_Name()), nullptr);
    EXPECT_TRUE(window->EntriesVerified());
}

TEST_F(LiveChecksTest, TheOptionSwitchesTheChecksOff)
{
    start(false);
    retype(pages().Program_Version(), QStringLiteral("x"));
    // Without proof that the pause has passed, the missing mark below would say nothing about the
    // option.
    ASSERT_TRUE(typingPauseRan());
    EXPECT_EQ(FieldMark::of(pages().Program_Version()), nullptr);

    // On through the setting: the next pause marks; off again: every mark goes.
    settings().WriteLiveValidation(true);
    // Writing the setting changes no marks by itself; this call makes the window take it up. The
    // text typed earlier is then checked without another key press.
    window->applyLiveValidationSetting();
    QTRY_VERIFY_WITH_TIMEOUT(FieldMark::of(pages().Program_Version()), Settle);
    settings().WriteLiveValidation(false);
    window->applyLiveValidationSetting();
    // Compared without waiting: switching off has to remove marks and tab counts within the call.
    EXPECT_EQ(FieldMark::of(pages().Program_Version()), nullptr);
    EXPECT_EQ(tabText(pages().tsProgramInfo()), QStringLiteral("&Program Info"));

    // On once more: the patterns are there again.
    settings().WriteLiveValidation(true);
    window->applyLiveValidationSetting();
    QTRY_VERIFY_WITH_TIMEOUT(FieldMark::of(pages().Program_Version()), Settle);
}

TEST_F(LiveChecksTest, AnOpenedProgramIsCheckedWithoutTyping)
{
    start();
    const auto program = TXMLFile::Create<TXMLProgram>();
    // The letter in "v2" fails the version pattern. The value reaches the field through
    // ProgramToWindow() and not through keys, which is the case under test.
    program->SetNodeText(QStringLiteral("Program_Info/Program_Version"), QStringLiteral("v2"));
    window->ProgramToWindow(*program);
    QTRY_VERIFY_WITH_TIMEOUT(FieldMark::of(pages().Program_Version()), Settle);

    window->ClearProgramFields();
    // An emptied version matches ^[0-9.]*$, so the next check has to take the mark away.
    QTRY_COMPARE_WITH_TIMEOUT(FieldMark::of(pages().Program_Version()), nullptr, Settle);
}


TEST_F(LiveChecksTest, ANewFormShowsOnlyTheFieldsTheUserEdited)
{
    // The pattern ^.+$ rejects an empty value, so a blank form fails in three fields from the
    // start. start() is not used, as it would write the other specification over this one.
    writeFile(exeFolder() + QStringLiteral("kep_spec.xml"),
              R"(<KEP_Specification><Fields>
  <Field><Name>Company_Name</Name><RegEx>^.+$</RegEx><RegExDocumentation>Required</RegExDocumentation></Field>
  <Field><Name>Program_Name</Name><RegEx>^.+$</RegEx><RegExDocumentation>Required</RegExDocumentation></Field>
  <Field><Name>Program_Version</Name><RegEx>^.+$</RegEx><RegExDocumentation>Required</RegExDocumentation></Field>
</Fields></KEP_Specification>)");
    startWindow();
    window->show();
    // Three pauses long, so that an empty set of marks means the checks kept quiet and not that
    // they had yet to run.
    QTest::qWait(TfrmMain::TypingPauseMs * 3);
    EXPECT_TRUE(window->liveChecks().marks().isEmpty());
    EXPECT_EQ(tabText(pages().tsCompanyInfo()), QStringLiteral("&Company Info"));

    // Typed and emptied again: that one field shows, the others wait.
    retype(pages().Program_Name(), QStringLiteral("x"));
    // The field is as empty as at the start, but it now counts as edited, and that is what lets
    // its failure show.
    pages().Program_Name()->clear();
    QTRY_VERIFY_WITH_TIMEOUT(FieldMark::of(pages().Program_Name()), Settle);
    EXPECT_EQ(FieldMark::of(pages().Program_Version()), nullptr);
    EXPECT_EQ(FieldMark::of(pages().Company_Name()), nullptr);

    // Verification shows every failing field; a new program forgets again.
    window->liveChecks().showAllMarks(LiveChecks::Part::Company);
    window->liveChecks().showAllMarks(LiveChecks::Part::Program);
    EXPECT_TRUE(FieldMark::of(pages().Program_Version()));
    EXPECT_TRUE(FieldMark::of(pages().Company_Name()));
    // Clearing the program resets the program part alone: Program_Name is empty and failing again
    // but unmarked, while Company_Name keeps the mark that showAllMarks() brought out.
    window->ClearProgramFields();
    QTest::qWait(TfrmMain::TypingPauseMs * 3);
    EXPECT_EQ(FieldMark::of(pages().Program_Name()), nullptr);
    EXPECT_TRUE(FieldMark::of(pages().Company_Name()));
}

TEST_F(LiveChecksTest, APauseAfterEditsMarksWhatAFullCheckMarks)
{
    // Both size patterns test values derived from File_Size_Bytes: the one in K allows three
    // digits at most, the one in MB has to be empty or begin with "0.".
    writeFile(exeFolder() + QStringLiteral("kep_spec.xml"),
              R"(<KEP_Specification><Fields>
  <Field><Name>Company_Name</Name><RegEx>^([A-Z].*)?$</RegEx><RegExDocumentation>A capital first</RegExDocumentation></Field>
  <Field><Name>Program_Version</Name><RegEx>^[0-9.]*$</RegEx><RegExDocumentation>Digits and dots only</RegExDocumentation></Field>
  <Field><Name>File_Size_K</Name><RegEx>^[0-9]{0,3}$</RegEx><RegExDocumentation>At most 999 KB</RegExDocumentation></Field>
  <Field><Name>File_Size_MB</Name><RegEx>^(0\..*)?$</RegEx><RegExDocumentation>Under one MB</RegExDocumentation></Field>
  <Field><Name>Keywords</Name><RegEx>^[^;]*$</RegEx><RegExDocumentation>No semicolons</RegExDocumentation></Field>
  <Field><Name>Char_Desc_250</Name><RegEx>^[^\n]*$</RegEx><RegExDocumentation>One paragraph only</RegExDocumentation></Field>
</Fields></KEP_Specification>)");
    writeFile(exeFolder() + QStringLiteral("language.dsc"), "German\nFrench\n");
    // German is switched on from the start and French is off, so a first trigger of the French
    // entry adds its tab and a second removes it.
    writeFile(iniFile, "[Defaults]\nAutoUpdate=0\nSplashDelay=0\nLiveValidation=1\n[Languages]\nGerman_Menu=1\n");
    startWindow();
    window->show();
    LiveChecks &checks = window->liveChecks();
    // Lets failures show in fields that were not edited too. Otherwise the marks would depend on
    // which fields a step had touched.
    checks.showAllMarks(LiveChecks::Part::Company);
    checks.showAllMarks(LiveChecks::Part::Program);
    checks.run();

    const auto edit = [this](const char *name, const QString &text) { field<QLineEdit>(name)->setText(text); };
    const auto selectType = [this](const QString &type) {
        auto *types = field<QComboBox>("Program_Type");
        types->setCurrentIndex(types->findText(type));
    };
    QAction *french = window->languages().menuEntry(QStringLiteral("French_Menu"));
    // Each step is a few edits, each followed by its pause; then the marks
    // are compared with those of every field checked again.
    const struct
    {
        const char *name;
        // The steps build on each other and must keep their order. A failure left by one, such as
        // the company name of the first, is still there in the later ones. The last edit of a step
        // gets its pause from the loop below.
        std::function<void()> edits;
    } steps[] = {
        {"failures on each page and in a language", [&] {
             edit("Program_Version", QStringLiteral("1.0 beta"));
             checks.run();
             edit("GermanxKeywords", QStringLiteral("a; b"));
             checks.run();
             edit("Company_Name", QStringLiteral("acme"));
         }},
        {"a size failing two derived fields, rules on other fields", [&] {
             // 5000000 bytes are more than 999 KB and more than one MB, so both derived patterns
             // fail, and both reasons have to appear on the one field the user can edit.
             edit("File_Size_Bytes", QStringLiteral("5000000"));
             checks.run();
             selectType(QStringLiteral("Shareware"));
             checks.run();
             field<QCheckBox>("Has_Expire_Info")->setChecked(true);
         }},
        {"a language added and typed in, rules and sizes mended", [&] {
             french->trigger();
             checks.run();
             field<QPlainTextEdit>("FrenchxChar_Desc_250")->setPlainText(QStringLiteral("Two\nparagraphs"));
             checks.run();
             selectType(QStringLiteral("Freeware"));
             checks.run();
             edit("File_Size_Bytes", QStringLiteral("500"));
         }},
        {"a rule mended on its own field, failures fixed, a language removed", [&] {
             edit("Expire_Count", QStringLiteral("30"));
             checks.run();
             edit("Program_Version", QStringLiteral("1.0"));
             checks.run();
             edit("GermanxKeywords", QStringLiteral("a, b"));
             checks.run();
             // Removes the French tab while its description still holds two paragraphs and fails.
             // That mark has to go with the field.
             french->trigger();
         }},
    };
    for (const auto &step : steps) {
        step.edits();
        checks.run();
        // A copy, taken before runAll() checks every field again. A difference means that a pause
        // left out a field that an edit had affected.
        const QHash<QWidget *, QString> afterPauses = checks.marks();
        checks.runAll();
        EXPECT_EQ(afterPauses, checks.marks()) << step.name;
        // Compares pointers, not texts. That is enough, because step refers to an element of the
        // same array.
        if (step.name == steps[1].name) {
            EXPECT_EQ(reasonOf(pages().File_Size_Bytes()), QStringLiteral("At most 999 KB\nUnder one MB"));
            EXPECT_TRUE(FieldMark::of(field<QLineEdit>("Program_Cost_Dollars")));
            EXPECT_TRUE(FieldMark::of(field<QLineEdit>("Expire_Count")));
        }
    }
    // Only the company's name is left failing.
    EXPECT_EQ(checks.marks().keys(), QList<QWidget *>{pages().Company_Name()});
}

} // namespace
