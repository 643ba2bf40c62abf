// SPDX-License-Identifier: GPL-3.0-or-later
// The headless editor's form model against the real window: every field
// control of every page, with the same name, Tag, kind, items, input limit
// and start state, and the same language tabs, so that the Designer forms
// and the model cannot drift apart.
#include "windowfixture.h"

#include "app/mainwindow/extensionpages.h"
#include "app/mainwindow/fieldwidgets.h"
#include "app/mainwindow/kepextensiontabsheet.h"
#include "app/mainwindow/descriptionlanguages.h"
#include "app/spelling/spellfields.h"
#include "app/widgets/widgetfieldcontrol.h"
#include "editor/formmodel.h"
#include "cli/headlesseditor.h"
#include "kep/extensionform.h"
#include "kep/kepextension.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace {

/// One field control as both sides describe it.
struct ControlRecord
{
    QString name;
    int tag = 0;
    FieldControl::Kind kind = FieldControl::Kind::Other;
    QStringList items;
    int limit = 0;
    bool hasCheckBox = false;
    int selected = -1;
    bool checked = false;
    QString text;

    bool operator==(const ControlRecord &) const = default;
};

void PrintTo(const ControlRecord &r, std::ostream *out)
{
    // The lists are long: their size and ends are enough to find a difference.
    *out << qPrintable(r.name) << " tag " << r.tag << " kind " << int(r.kind) << " items " << r.items.size()
         << " [" << qPrintable(r.items.value(0)) << " .. " << qPrintable(r.items.value(r.items.size() - 1)) << "] limit " << r.limit << " checkbox " << r.hasCheckBox
         << " selected " << r.selected << " checked " << r.checked << " text \"" << qPrintable(r.text) << '"';
}

using LimitOf = std::function<int(FieldControl &)>;

/// Every field control below control, depth first, sorted by name (the
/// order of the fields does not reach a file; that of the language tabs is
/// checked on its own).
std::vector<ControlRecord> records(FieldControl &control, const LimitOf &limitOf)
{
    std::vector<ControlRecord> found;
    const std::function<void(FieldControl &)> visit = [&](FieldControl &c) {
        if (c.kind() == FieldControl::Kind::Other) {
            c.visitChildren(visit);
            return;
        }
        ControlRecord r{c.name(), c.tag(), c.kind(), {}, limitOf(c), c.hasCheckBox(), c.selectedIndex(),
                        c.isChecked(), c.text()};
        for (int i = 0; i < c.itemCount(); ++i)
            r.items << c.itemText(i) + (c.isItemChecked(i) ? QStringLiteral("[x]") : QString());
        found.push_back(r);
    };
    control.visitChildren(visit);
    std::sort(found.begin(), found.end(), [](const ControlRecord &a, const ControlRecord &b) { return a.name < b.name; });
    return found;
}

class FormModelTest : public WindowTest
{
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Two entries share the tab name "Chinese", one cannot have a tab,
        // one is there twice: the start keeps the first of each.
        writeFile(exeFolder() + QStringLiteral("language.dsc"),
                  "German\nFrench\nChinese Traditional\nChinese Simplified\n3D\nenglish\nFrench\n");
        writeFile(iniFile, "[Defaults]\nAutoUpdate=0\nSplashDelay=0\n"
                           "[Languages]\nFrench_Menu=1\nChinese_Simplified_Menu=1\nChinese_Traditional_Menu=1\n"
                           "english_Menu=1\n");
        // The shipped extension pages.
        for (const char *page : {"Download_Mirrors.htm", "Release_Notes.htm"})
            writeFile(exeFolder() + QLatin1String(page),
                      readFile(QStringLiteral(VANTREL_SOURCE_DIR "/data/extensions/") + QLatin1String(page)));
        startWindow();
        headless = std::make_unique<HeadlessEditor>();
        model = &headless->form();
    }

    /// Both sides of every page agree.
    void expectSamePages()
    {
        const LimitOf windowLimit = [this](FieldControl &c) {
            return FieldWidgets::limitOf(window->findChild<QWidget *>(c.name()));
        };
        const LimitOf modelLimit = [](FieldControl &c) { return static_cast<FormControl &>(c).limit(); };
        window->pages().buildAll(); // the pages are made at their first need
        for (const EditorPage page : PageTable::pages()) {
            FormControl &modelPage = model->page(page);
            auto *windowPage = window->findChild<QWidget *>(modelPage.name());
            ASSERT_NE(windowPage, nullptr) << qPrintable(modelPage.name());
            const std::vector<ControlRecord> fromWindow = records(*WidgetBinding::fieldControl(windowPage), windowLimit);
            EXPECT_FALSE(fromWindow.empty() && page != EditorPage::Descriptions);
            EXPECT_EQ(records(modelPage, modelLimit), fromWindow) << qPrintable(modelPage.name());
        }
    }

    std::unique_ptr<HeadlessEditor> headless;
    FormModel *model = nullptr;
};

TEST_F(FormModelTest, EveryControlOfTheWindowIsInTheModel)
{
    ASSERT_EQ(window->languages().shownTabNames(),
              (QStringList{QStringLiteral("English"), QStringLiteral("Chinese"), QStringLiteral("French")}));
    expectSamePages();
    EXPECT_EQ(model->languageTabNames(), window->languages().shownTabNames());
}

TEST_F(FormModelTest, ExtensionPagesHoldTheWindowsForms)
{
    const ExtensionSteps::Pages fromModel = model->extensionPages();
    const auto &fromWindow = window->extensionPages().pages();
    ASSERT_EQ(fromModel.size(), fromWindow.size());
    ASSERT_EQ(fromModel.size(), 2);
    for (qsizetype i = 0; i < fromModel.size(); ++i) {
        const ExtensionForm &mine = fromModel.at(i)->form();
        const ExtensionForm &theirs = fromWindow.at(i)->form();
        EXPECT_EQ(mine.extension().Name(), theirs.extension().Name());
        EXPECT_EQ(mine.extension().Title(), theirs.extension().Title());
        EXPECT_EQ(fromModel.at(i)->included(), fromWindow.at(i)->included());
        ASSERT_EQ(mine.count(), theirs.count()) << qPrintable(mine.extension().Name());
        for (int c = 0; c < mine.count(); ++c) {
            EXPECT_EQ(mine.controls().at(c).name, theirs.controls().at(c).name);
            EXPECT_EQ(mine.controls().at(c).kind, theirs.controls().at(c).kind);
            EXPECT_EQ(mine.sectionText(c), theirs.sectionText(c)) << qPrintable(mine.controls().at(c).name);
        }
    }
}

TEST_F(FormModelTest, TextFieldsComeInTheOrderOfTheWindowsSpellCheck)
{
    QStringList fromWindow;
    for (const SpellTarget &target : SpellFields::ofDocuments(*window))
        fromWindow << target.field->objectName() + u'/' + target.language + u'/' + FieldWidgets::textOf(target.field);
    QStringList fromModel;
    for (const FormModel::TextField &field : model->textFields())
        fromModel << field.name + u'/' + field.language + u'/' + field.text;
    EXPECT_EQ(fromModel, fromWindow);
}

TEST_F(FormModelTest, ClearedFieldsAgree)
{
    window->ClearCompanyFields();
    window->ClearProgramFields();
    headless->ClearCompanyFields();
    headless->ClearProgramFields();
    expectSamePages();
}

TEST_F(FormModelTest, LanguageTabsComeAndGoInTabOrder)
{
    model->addLanguageTab(QStringLiteral("German"));
    model->removeLanguageTab(QStringLiteral("French"));
    model->addLanguageTab(QStringLiteral("French"));
    EXPECT_EQ(model->languageTabNames(), (QStringList{QStringLiteral("English"), QStringLiteral("Chinese"),
                                                      QStringLiteral("German"), QStringLiteral("French")}));
    ASSERT_NE(model->control(QStringLiteral("GermanxChar_Desc_2000")), nullptr);
    EXPECT_EQ(model->control(QStringLiteral("GermanxChar_Desc_2000"))->limit(), 2000);
    EXPECT_EQ(model->control(QStringLiteral("tsFrench"))->children().size(), 6u);
}

} // namespace
