// SPDX-License-Identifier: GPL-3.0-or-later
#include "kep/extensioncatalog.h"
#include "kep/extensionform.h"
#include "kep/kepextension.h"

#include "core/atomicfile.h"
#include "core/filename.h"
#include "core/inifile.h"
#include "core/messages.h"
#include "documents/xmlprogram.h"
#include "scripteddialogs.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using Kind = ExtensionControl::Kind;

// One control of every kind, in an order that mixes them, with a radio
// group split by other controls.
const QString kEveryKind = QStringLiteral(R"(<html><head><title> Sample_Ext </title></head><body>
<form>
<p>Address <input type="text" name="Url" value="https://a.example/" maxlength="80"></p>
<input type="radio" name="Licence" value="free">Free
<textarea name="Notes" rows="3">
first line
second line</textarea>
<input type="radio" name="Licence" value="paid" checked>Paid
<select name="Region"><option value="eu">Europe</option><option value="us" selected>North America</option></select>
<select name="Platforms" multiple><option>Win</option><option selected>Win64</option><option>Linux, x86</option></select>
<input type="checkbox" name="Active" checked>
<input type="hidden" name="Format" value="2">
<button name="Go" type="button">Go <b>now</b></button>
<input type="reset" name="Clear">
</form></body></html>)");

// Parses the text as a page of its own for each call, so a form starts from the page's initial
// values and not from what another test set. The name belongs to the page, not to the section:
// storing a page called Sample with the title Sample_Ext writes the section Sample_Ext.
std::unique_ptr<ExtensionForm> formOf(const QString &html, const QString &name = QStringLiteral("Sample"))
{
    return std::make_unique<ExtensionForm>(TKEPExtension::fromText(name, html));
}

// Gives a fresh document without any extension section, so the fields one store wrote cannot turn
// up in the comparison after the next.
std::unique_ptr<TXMLProgram> newProgram()
{
    auto program = TXMLFile::Create<TXMLProgram>();
    return program;
}

/// The children of the section as name=text pairs, in file order.
QStringList sectionFields(const TXMLProgram &program, const QString &title)
{
    QStringList fields;
    const XmlNode section = program.XMLDocument().documentElement().firstChildElement(title);
    // A missing section gives a marker that no name=text pair can equal. An existing section
    // without elements gives an empty list instead, so the tests can tell the two apart.
    if (!section)
        return {QStringLiteral("<no section>")};
    // Text nodes between the elements are passed over. Joining name and text lets one list
    // comparison check names, contents and order together; an empty element comes out as "Go=".
    for (XmlNode child = section.firstChild(); child; child = child.nextSibling())
        if (child.isElement())
            fields << child.name() + QLatin1Char('=') + child.text();
    return fields;
}

// Returns the first match in document order, so for a radio group it gives the group's first
// button. Callers use the result directly as a control index, so they must ask for a name and kind
// that the page has.
int indexOf(const ExtensionForm &form, const QString &name, Kind kind)
{
    for (int i = 0; i < form.count(); ++i)
        if (form.controls()[i].name == name && form.controls()[i].kind == kind)
            return i;
    return -1;
}

} // namespace

TEST(TKEPExtension, ReadsTitleAndControlsInDocumentOrder)
{
    const auto page = TKEPExtension::fromText(QStringLiteral("Sample"), kEveryKind);
    EXPECT_EQ(page->Name(), "Sample");
    EXPECT_EQ(page->Title(), "Sample_Ext");

    // value is the value attribute, initial the text the control starts with. A text input fills
    // both from its attribute, while a text area has just its content, without the line break
    // right after the tag and with LF turned into CR LF. A check box without a value attribute
    // reports "on". Drop-down and list leave both empty, as their data sits in entries.
    struct Expected { Kind kind; const char *name; const char *value; const char *initial; bool checked; };
    const Expected expected[] = {
        {Kind::TextInput, "Url", "https://a.example/", "https://a.example/", false},
        {Kind::Radio, "Licence", "free", "", false},
        {Kind::TextArea, "Notes", "", "first line\r\nsecond line", false},
        {Kind::Radio, "Licence", "paid", "", true},
        {Kind::DropDown, "Region", "", "", false},
        {Kind::List, "Platforms", "", "", false},
        {Kind::CheckBox, "Active", "on", "", true},
        {Kind::Hidden, "Format", "2", "", false},
        {Kind::Button, "Go", "", "", false},
        {Kind::Button, "Clear", "", "", false},
    };
    // Must stop the test on a mismatch, because the loop and the checks below index the controls
    // by fixed numbers up to 9.
    ASSERT_EQ(page->Controls().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const ExtensionControl &control = page->Controls()[int(i)];
        EXPECT_EQ(control.kind, expected[i].kind);
        EXPECT_EQ(control.name, expected[i].name);
        EXPECT_EQ(control.valueAttribute, expected[i].value);
        EXPECT_EQ(control.initialText, expected[i].initial);
        EXPECT_EQ(control.initiallyChecked, expected[i].checked);
    }
    // Text and value of an entry are kept apart. The difference matters later, since the section
    // stores and looks up the text "North America", not the value "us".
    const ExtensionControl &region = page->Controls()[4];
    ASSERT_EQ(region.entries.size(), 2);
    EXPECT_EQ(region.entries[1].text, "North America");
    EXPECT_EQ(region.entries[1].value, "us");
    EXPECT_EQ(page->Controls()[0].maxLength, 80);
    // Markup inside a button is dropped and its text kept, so "Go <b>now</b>" gives "Go now". A
    // reset input without a value gets a default caption.
    EXPECT_EQ(page->Controls()[8].caption, "Go now");
    EXPECT_EQ(page->Controls()[9].caption, "Reset");

    // The viewer gets one placeholder per control, in the same order, and no script.
    const QString display = page->DisplayHtml();
    // A hidden input gets no placeholder but still uses up its number: Format is control 7, so the
    // page shows ctl:6 and then ctl:8. The numbers must stay equal to the control indexes, or a
    // placeholder would stand for the wrong control. The closing quote in the pattern keeps ctl:1
    // from matching a longer number.
    for (int i = 0; i < page->Controls().size(); ++i)
        EXPECT_EQ(display.contains(QStringLiteral("src=\"ctl:%1\"").arg(i)), page->Controls()[i].kind != Kind::Hidden) << i;
    EXPECT_FALSE(display.contains(QStringLiteral("<select"), Qt::CaseInsensitive));
}

TEST(TKEPExtension, SloppyPagesAndPagesWithoutTitle)
{
    // Unclosed elements, a stray end tag, upper-case tags: still read.
    const auto sloppy = TKEPExtension::fromText(
        QStringLiteral("S"), QStringLiteral("<HTML><TITLE>Sloppy</TITLE><BODY><P>Name <INPUT NAME=Who>"
                                            "</td><SELECT NAME=Pick><OPTION>One<OPTION>Two</SELECT><script>x()</script>"));
    EXPECT_EQ(sloppy->Title(), "Sloppy");
    // Who and Pick are the two controls. The second OPTION tag ends the first entry, which has no
    // end tag, so Pick still has two entries.
    ASSERT_EQ(sloppy->Controls().size(), 2);
    EXPECT_EQ(sloppy->Controls()[1].entries.size(), 2);
    EXPECT_FALSE(sloppy->DisplayHtml().contains(QStringLiteral("x()")));

    // No title element, a title of blanks and an empty page all give an empty title. The page name
    // "N" does not step in for it.
    for (const char *html : {"<html><body><input name=a></body></html>", "<title>  </title><input name=a>", ""})
        EXPECT_TRUE(TKEPExtension::fromText(QStringLiteral("N"), QString::fromUtf8(html))->Title().isEmpty()) << html;
}

TEST(TKEPExtension, FileIsReadByItsByteOrderMarkOrAsUtf8OrWindows1252)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // A charset the page declares does not decode the text a second time.
    writeFile(folder + "utf8.htm", "<meta charset=\"windows-1252\"><title>T\xc3\xa9</title><input name=a value=\"\xc3\xa9\">");
    // The lone byte E9 before "<" is not valid UTF-8, so this file can only be read as
    // Windows-1252, where it is the same letter that utf8.htm writes as C3 A9. Decoding utf8.htm
    // by its declared charset would give two characters instead of one.
    writeFile(folder + "ansi.htm", "<title>T\xe9</title><input name=a value=\"\xe9\">");
    for (const char *name : {"utf8", "ansi"}) {
        const auto page = TKEPExtension::fromFile(folder, QString::fromUtf8(name));
        EXPECT_EQ(page->Title(), QStringLiteral("T\u00e9")) << name;
        EXPECT_EQ(page->Controls()[0].initialText, QStringLiteral("\u00e9")) << name;
    }
    // A file that cannot be found is reported by an exception, not by an empty page.
    EXPECT_THROW(TKEPExtension::fromFile(folder, QStringLiteral("missing")), VantrelError);
}

TEST(ExtensionForm, BuildsTheSectionFromTheFormValues)
{
    const auto form = formOf(kEveryKind);
    const auto program = newProgram();
    form->setText(0, QStringLiteral("https://mirror.example/a&b"));
    form->setText(2, QStringLiteral("one\r\ntwo"));
    // Licence comes after Notes because the element is written at the place of the checked button,
    // control 3, and not where the group begins, control 1.
    form->storeInto(*program);
    // Drop-down: the entry's text; text area: LF; radio: only the checked one,
    // named after the group; hidden: its own value; buttons: empty elements.
    EXPECT_EQ(sectionFields(*program, "Sample_Ext"),
              QStringList({"Url=https://mirror.example/a&b", "Notes=one\ntwo", "Licence=paid", "Region=North America",
                           "Platforms=Win64", "Active=Y", "Format=2", "Go=", "Clear="}));

    const auto unchecked = newProgram();
    // Notes stands between the two buttons of the group, so "free" is control 1 and "paid" control
    // 3, hence the 2.
    form->setChecked(indexOf(*form, "Licence", Kind::Radio) + 2, false); // the "paid" button
    form->setChecked(indexOf(*form, "Active", Kind::CheckBox), false);
    // Entries are given in reverse order on purpose: the stored text follows the page, so {2, 0}
    // becomes "Win,Linux, x86".
    form->setSelected(indexOf(*form, "Platforms", Kind::List), {2, 0});
    // A drop-down without a selection still writes its element, only empty. An unchecked check box
    // likewise writes N, whereas a radio group with nothing checked leaves out its element
    // altogether.
    form->setSelected(indexOf(*form, "Region", Kind::DropDown), {});
    form->storeInto(*unchecked);
    EXPECT_EQ(sectionFields(*unchecked, "Sample_Ext"),
              QStringList({"Url=https://mirror.example/a&b", "Notes=one\ntwo", "Region=", "Platforms=Win,Linux, x86",
                           "Active=N", "Format=2", "Go=", "Clear="}));
}

TEST(ExtensionForm, ShowsAStoredSectionByTheRulesOfEachKind)
{
    struct Case { const char *name; Kind kind; const char *stored; const char *text; bool checked; QList<int> selected; };
    // Entries: Region {Europe, North America}; Platforms {Win, Win64, "Linux, x86"}.
    const Case cases[] = {
        {"Url", Kind::TextInput, "plain", "plain", false, {}},
        {"Notes", Kind::TextArea, "a\nb", "a\r\nb", false, {}},
        {"Region", Kind::DropDown, "north AMERICA", "", false, {1}},
        {"Region", Kind::DropDown, "Asia", "", false, {}},
        {"Region", Kind::DropDown, "us", "", false, {}}, // a value attribute is no entry text
        {"Platforms", Kind::List, "Win64", "", false, {1}},
        {"Platforms", Kind::List, "Win,Linux, x86", "", false, {0, 2}},
        {"Platforms", Kind::List, "Linux, x86,Win", "", false, {0}}, // not as written: by its parts
        {"Platforms", Kind::List, "win64", "", false, {}},
        {"Active", Kind::CheckBox, "Y", "", true, {}},
        {"Active", Kind::CheckBox, "y", "", false, {}},
        {"Active", Kind::CheckBox, "", "", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.stored);
        // The form is new for each case and starts with North America, Win64 and Active chosen. An
        // empty selection or a cleared box after loading therefore shows that the load replaced
        // the page's own choice.
        const auto form = formOf(kEveryKind);
        const auto program = newProgram();
        // Sets one field only, creating the section on the way, so the other controls of the page
        // load as absent.
        program->SetNodeText(QStringLiteral("Sample_Ext/") + c.name, QString::fromUtf8(c.stored));
        form->loadFrom(*program);
        const int index = indexOf(*form, c.name, c.kind);
        EXPECT_EQ(form->value(index).text, QString::fromUtf8(c.text));
        EXPECT_EQ(form->value(index).checked, c.checked);
        EXPECT_EQ(form->value(index).selected, c.selected);
    }
}

// Found by fuzzing: a line break in a value attribute came out of the
// section as CR LF but went in as a bare LF, so a text input changed and a
// checked radio button came back unchecked.
TEST(ExtensionForm, ALineBreakInAValueAttributeReadsBackAsItWasStored)
{
    const auto form = formOf(QStringLiteral("<title>Ext</title><input name=Url value=\"a\nb\"><input name=T value=\"c\rd\">"
                                            "<input type=radio name=R value=\"e\nf\" checked><input type=radio name=R value=g>"));
    const auto program = newProgram();
    form->storeInto(*program);
    // The same names with other texts, and with the other radio button checked. Whatever agrees
    // with the first form afterwards must have come from the section and not from the page.
    const auto again = formOf(QStringLiteral("<title>Ext</title><input name=Url value=\"x\"><input name=T value=\"y\">"
                                             "<input type=radio name=R value=\"e\nf\"><input type=radio name=R value=g checked>"));
    again->loadFrom(*program);
    // Compares the text each control stands for in the section, for both text inputs and both
    // radio buttons.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(again->sectionText(i), form->sectionText(i)) << i;
    EXPECT_EQ(form->sectionText(0), QStringLiteral("a\r\nb"));
    // The button is found by comparing the stored text with its value attribute, so both must have
    // their line breaks in the same form or nothing would match.
    EXPECT_TRUE(again->value(2).checked);
}

TEST(ExtensionForm, RadioGroupsHiddenInputsAndFailedLookups)
{
    const auto form = formOf(kEveryKind);
    const int free = indexOf(*form, "Licence", Kind::Radio);
    const int paid = free + 2;
    int reloaded = 0;
    // Counts the notifications for the final check: three loads and one reset give 4. Storing and
    // setting single values must not add to it.
    form->setReloadedHandler([&] { ++reloaded; });

    // Nothing checked: no Licence element, and none checked after loading it.
    form->setChecked(paid, false);
    const auto program = newProgram();
    form->storeInto(*program);
    EXPECT_FALSE(sectionFields(*program, "Sample_Ext").join(' ').contains("Licence"));
    // Checks a button first, so that the load has something to clear. The stored section exists
    // but has no Licence element.
    form->setChecked(free, true);
    form->loadFrom(*program);
    EXPECT_FALSE(form->value(free).checked);
    EXPECT_FALSE(form->value(paid).checked);

    // Checking one button of a group clears the other.
    form->setChecked(free, true);
    form->setChecked(paid, true);
    EXPECT_FALSE(form->value(free).checked);

    // The hidden input keeps its own value; an element with children, a
    // section with elements the page lacks and a missing section read as empty.
    const auto odd = newProgram();
    odd->SetNodeText(QStringLiteral("Sample_Ext/Format"), QStringLiteral("9"));
    // The longer path gives Url a child element, so it holds no plain text of its own and loads as
    // empty.
    odd->SetNodeText(QStringLiteral("Sample_Ext/Url/Inner"), QStringLiteral("x"));
    odd->SetNodeText(QStringLiteral("Sample_Ext/Unknown"), QStringLiteral("x"));
    // The section has no Notes element. With old text in place, the check below shows that an
    // absent element clears the control instead of leaving it alone.
    form->setText(2, QStringLiteral("old notes"));
    form->loadFrom(*odd);
    EXPECT_EQ(form->sectionText(indexOf(*form, "Format", Kind::Hidden)), "2");
    EXPECT_EQ(form->value(0).text, "");
    EXPECT_EQ(form->value(2).text, "");
    form->loadFrom(*newProgram());
    EXPECT_EQ(form->value(0).text, "");

    // Reset brings back the page's own values.
    form->reset();
    EXPECT_EQ(form->value(0).text, "https://a.example/");
    EXPECT_TRUE(form->value(paid).checked);
    // Win64, entry 1, is the one the page marks as selected.
    EXPECT_EQ(form->value(indexOf(*form, "Platforms", Kind::List)).selected, QList<int>{1});
    EXPECT_EQ(reloaded, 4);
}

TEST(ExtensionForm, EveryValueTheListWritesReadsBackExactly)
{
    // Entries picked to make the joined text ambiguous: one with a comma inside, an empty one and
    // "Win" twice. "Win,64" split at its comma would read back as "Win" alone, so the reading must
    // try more than the split.
    const QList<ExtensionEntry> entries{{"Win", "", false}, {"Win64", "", false}, {"Win,64", "", false},
                                        {"", "", false},    {"Mac", "", false},   {"Win", "", false}};
    // Each bit of mask stands for one entry, so the loop runs through all 64 selections, from none
    // to all six.
    for (int mask = 0; mask < (1 << entries.size()); ++mask) {
        QList<int> chosen;
        QStringList texts;
        for (int i = 0; i < entries.size(); ++i)
            if (mask & (1 << i)) {
                chosen << i;
                texts << entries[i].text;
            }
        // Different selections can give the same text: entry 0 and entry 5 both write "Win", and
        // no entry and the empty entry both write nothing. That is why the texts are compared
        // below and not the indexes.
        const QString value = texts.join(',');
        const QList<int> read = ExtensionForm::listSelection(entries, value);
        QStringList readTexts;
        for (int i : read)
            readTexts << entries[i].text;
        // The same value again: what the user sees is what was written.
        EXPECT_EQ(readTexts.join(','), value) << mask;
    }
}

TEST(ExtensionForm, IllegalNamesShowTheMessageAndWriteNothingIllegal)
{
    struct Case { const char *html; const char *message; QStringList fields; };
    // fields is what the section holds after the error. An illegal title leaves no section at all.
    // An illegal control name ends the storing there: A=1 stays because it was written before,
    // while B after the nameless submit button is never reached.
    const Case cases[] = {
        {"<title>My Ext</title><input name=A>", "\"My Ext\" is not a valid XML element name.", {"<no section>"}},
        {"<title>Ok_Ext</title><input name=A value=1><input type=submit><input name=B>",
         "\"\" is not a valid XML element name.", {"A=1"}},
        {"<title>Ok_Ext</title><input name=A value=1><input type=radio name=\"1st\" value=x checked>",
         "\"1st\" is not a valid XML element name.", {"A=1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.html);
        const auto form = formOf(QString::fromUtf8(c.html), QStringLiteral("Page Name"));
        const auto program = newProgram();
        // The expected message must be registered before storeInto, which reports the error in a
        // dialog and does not throw. The message names the page, "Page Name", and not the title.
        ScriptedDialogs dialogs;
        dialogs.expectError(ScriptedDialogs::exactly(
            QStringLiteral("Could not include extension \"Page Name\". Error: ") + QString::fromUtf8(c.message)));
        form->storeInto(*program);
        const QString title = form->extension().Title();
        EXPECT_EQ(sectionFields(*program, title), c.fields);
        // The document still serialises into well-formed XML.
        EXPECT_NO_THROW(XmlDocument::parseText(program->XMLDocument().toText()));
    }
}

TEST(ExtensionCatalog, PagesOfBothFoldersByNameReservedAndTakenNamesSkipped)
{
    QTemporaryDir exe;
    QTemporaryDir user;
    const QString exeFolder = exe.path() + '/';
    const QString userFolder = user.path() + '/';
    // Reserved names are matched in any case, and a file must end in .htm, so notes.txt and
    // Page.html drop out as well.
    for (const char *name : {"Zeta.htm", "alpha.htm", "ADDS.htm", "Kep_File.htm", "notes.txt", "Page.html"})
        writeFile(exeFolder + name, "<title>x</title>");
    // ZETA is skipped since the program folder already has Zeta: names are compared without case,
    // and the first folder wins. Only Beta is left.
    for (const char *name : {"Beta.htm", "ZETA.htm", "kep_file.HTM", "adds.htm"})
        writeFile(userFolder + name, "<title>x</title>");
    QStringList found;
    for (const ExtensionCatalog::PageFile &file : ExtensionCatalog::pageFiles(exeFolder, userFolder))
        found << file.name + '@' + (file.folder == exeFolder ? "exe" : file.folder == userFolder ? "user" : "?");
    // Each folder is sorted by itself without regard to case, as alpha comes before Zeta, and the
    // user folder follows as a whole, so Beta stands last.
    EXPECT_EQ(found, QStringList({"alpha@exe", "Zeta@exe", "Beta@user"}));
    // A folder that does not exist adds no pages and is no error; the two of the first folder
    // remain.
    EXPECT_TRUE(ExtensionCatalog::pageFiles(exeFolder, userFolder + "missing/").size() == 2);
}

TEST(ExtensionCatalog, APageNamedInBytesThatAreNotUtf8IsRefusedByItsName)
{
    QTemporaryDir exe;
    const QString folder = exe.path() + '/';
    writeFile(folder + "Notes.htm", "<title>Notes_Section</title><input name=a>");
    // The path is put together as bytes, because E9 followed by "s" is not valid UTF-8 and must
    // reach the disk unchanged.
    const QByteArray raw = QFile::encodeName(folder) + "Not\xe9s.htm";
    ASSERT_TRUE(AtomicFile::write(FileName::fromNative(raw), "<title>Other_Section</title><input name=a>"));
    ScriptedDialogs dialogs;
    dialogs.expectError(ScriptedDialogs::exactly(Msg::ExtensionNameNotStorable.arg(FileName::fromNative("Not\xe9s"))));
    // The refused page costs only itself: the message appears during this call, and Notes.htm is
    // still loaded.
    const auto pages = ExtensionCatalog::LoadExtensions(folder, QString());
    dialogs.verify();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.front()->Title(), "Notes_Section");
    ::unlink(raw.constData()); // the temporary folder's clean-up cannot
}

TEST(ExtensionCatalog, UserFolderFollowsXdgDataHome)
{
    // The environment is shared by the whole test process, so the value is kept here and put back
    // at the end.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(ExtensionCatalog::userFolder(), "/data/home/Vantrel/extensions/");
    // A relative path in XDG_DATA_HOME is ignored, and the folder is then the same as with the
    // variable unset.
    qputenv("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(ExtensionCatalog::userFolder(), QDir::homePath() + "/.local/share/Vantrel/extensions/");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(ExtensionCatalog::userFolder(), QDir::homePath() + "/.local/share/Vantrel/extensions/");
    qputenv("XDG_DATA_HOME", saved);
}

TEST(ExtensionCatalog, IncludeFlagsPerProgramDefaultTrue)
{
    QTemporaryDir dir;
    TIniFile settings(dir.filePath("flags.ini"));
    // Nothing has been written yet, so this reads the default.
    EXPECT_TRUE(ExtensionCatalog::ReadIncludeFlag(settings, "Tool One", "Download_Mirrors"));
    ExtensionCatalog::WriteIncludeFlag(settings, "Tool One", "Download_Mirrors", false);
    ExtensionCatalog::WriteIncludeFlag(settings, "Tool Two", "Download_Mirrors", true);
    // A flag belongs to one program and one extension together: the false for Tool One changes
    // neither Tool Two nor another extension of Tool One.
    EXPECT_FALSE(ExtensionCatalog::ReadIncludeFlag(settings, "Tool One", "Download_Mirrors"));
    EXPECT_TRUE(ExtensionCatalog::ReadIncludeFlag(settings, "Tool Two", "Download_Mirrors"));
    EXPECT_TRUE(ExtensionCatalog::ReadIncludeFlag(settings, "Tool One", "Other"));
}
