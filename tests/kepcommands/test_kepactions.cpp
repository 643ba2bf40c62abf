// The KEP commands as the window runs them: from its actions, and on its
// description language tabs.
#include "kepwindowtest.h"

#include "app/mainwindow/kepcommandhandlers.h"
#include "app/mainwindow/descriptionlanguages.h"
#include "app/mainwindow/mainactions.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/mainwindow/tfrmmain.h"
#include "commands/documentcommands.h"
#include "commands/kepcommands.h"
#include "core/messages.h"

#include <QAction>
#include <QTabWidget>
#include <QXmlStreamReader>

#include <functional>

namespace {

using Answer = UserDialogs::Answer;

ScriptedDialogs::Match exactly(const QString &text)
{
    return ScriptedDialogs::exactly(text);
}

/// The children of Program_Descriptions in a written file, in file order,
/// joined by commas.
std::string descriptionLanguages(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    QStringList names;
    int depth = 0;
    // Zero means outside, which no open element can have as its depth, since the root is at 1.
    int descriptions = 0; // the depth of Program_Descriptions while inside it
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // Only direct children count: with Program_Descriptions at depth 2, elements at 3 are
            // named and whatever they hold at 4 is passed over.
            if (descriptions && depth == descriptions + 1)
                names << reader.name().toString();
            else if (!descriptions && reader.name() == QLatin1String("Program_Descriptions"))
                descriptions = depth;
        } else if (token == QXmlStreamReader::EndElement) {
            // The depth before the decrement is that of the closing element, so a match means
            // Program_Descriptions itself ends and the rest of the file need not be read. If the
            // element is missing, the loop runs to the end and the result is empty.
            if (depth-- == descriptions)
                break;
        }
    }
    return names.join(u',').toStdString();
}

class GenerateTest : public KepWindowTest
{
protected:
    KepCommands commands() { return KepCommands(window()); }
};

} // namespace

TEST_F(GenerateTest, TheFiveActionsRunTheirCommands)
{
    installKepCommands(window());
    // The one rule asks for a non-blank character in Company_Name, which the name set by fillNames
    // has.
    writeSpec({{"Company_Name", "\\S", "Enter a name."}});
    fillNames();
    window().SetCompanyModified(false);
    window().SetProgramModified(false);
    // The dialogs are verified right after the trigger, so what an action should ask must be
    // queued before its call. The ASSERT leaves only the lambda.
    const auto trigger = [this](const char *name) {
        QAction *action = window().actions().action(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
        action->trigger();
        dialogs().verify();
    };

    dialogs().expectOpenFile(Msg::KEPImportTitle, std::nullopt);
    trigger("actionImportKEP");
    dialogs().expectYesNoCancel(exactly(Msg::KEPVerifyFirst), Answer::Cancel);
    trigger("actionGenKEP");
    dialogs().expectYesNoCancel(exactly(Msg::KEPVerifyFirst), Answer::Cancel);
    trigger("actionGenHTM");
    // The order matters: both generators ask KEPVerifyFirst while nothing is verified. This run
    // opens the one report and sets the verified state, so Build below meets no such question.
    trigger("actionVerifyEntries");
    EXPECT_EQ(reportWindows().size(), 1);
    EXPECT_TRUE(window().EntriesVerified());
    // Build: verified without errors, then the empty target stops it.
    dialogs().expectError(exactly(Msg::SignBuildTargetMissing));
    trigger("actionBuild");
}

TEST_F(GenerateTest, DescriptionLanguagesAreWrittenInTheOrderOfTheirTabs)
{
    // With this question off, generating shows only the information dialog expected in the loop.
    settings().WriteBoolSetting(Setting::ConfirmVerify, false);
    fillNames();
    DescriptionLanguages &languages = window().languages();
    // Switched on as the start-up does it: French first, no tab shown.
    ASSERT_TRUE(languages.EnableLanguage(QStringLiteral("French_Menu"), false));
    ASSERT_TRUE(languages.EnableLanguage(QStringLiteral("German_Menu"), false));
    setField("FrenchxKeywords", "mots");
    setField("GermanxKeywords", "Woerter");
    QTabWidget *tabs = window().pages().DescriptionPageControl();
    // English has its tab without being switched on. The same names serve as tab names and as
    // element names in the files, so one string checks both.
    const std::string inTabOrder = "English,French,German";
    ASSERT_EQ(languages.shownTabNames().join(u',').toStdString(), inTabOrder);

    // The steps run in turn on the same window. The second shows German before French, the reverse
    // of the tab order, so a writer that followed the order of showing would give itself away.
    const std::pair<const char *, std::function<void()>> before[] = {
        {"as created", [] {}},
        {"after showing German, then French",
         [&] {
             tabs->setCurrentWidget(languages.languageTab(QStringLiteral("German")));
             tabs->setCurrentWidget(languages.languageTab(QStringLiteral("French")));
         }},
    };
    for (const auto &[when, step] : before) {
        SCOPED_TRACE(when);
        step();
        const QString kep = work("order.xml");
        const QString pml = work("order.pml");
        dialogs().expectInformation();
        ASSERT_TRUE(commands().generateKepTo(kep));
        dialogs().verify();
        ASSERT_EQ(window().documents().SaveProgram(pml, false), SaveResult::Saved);
        EXPECT_EQ(descriptionLanguages(readBytes(kep)), inTabOrder);
        EXPECT_EQ(descriptionLanguages(readBytes(pml)), inTabOrder);
    }
}
