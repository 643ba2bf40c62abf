// The Options dialog and its face-name chooser: what it shows of the
// settings, what OK writes (and in which order), that Cancel writes
// nothing, and the Options command reapplying the display font.
#include "windowfixture.h"

#include "installedfonts.h"

#include "app/dialogs/facenamedialog.h"
#include "app/startup.h"
#include "app/mainwindow/mainactions.h"
#include "app/dialogs/tfrmoptions.h"

#include "ui_tfrmoptions.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Two installed families other than the default one.
QString face() { return InstalledFonts::family(0); }
QString otherFace() { return InstalledFonts::family(1); }

// Each value differs from what an empty settings file shows: mode 2 instead of 1, Windows-1252
// instead of UTF-8, an installed family instead of Tahoma, and both check boxes the other way
// round. A dialog that ignored the file would fail on them.
QByteArray everyOptionSet()
{
    // DefaultFont=0 has to go with the DisplayFont line: with DefaultFont=1 the dialog takes
    // Tahoma, whatever name is stored beside it.
    return "[Defaults]\nEncodeMode=2\nEncodeString=Windows-1252\nDisplayFont=" + face().toUtf8()
        + "\nDefaultFont=0\nAutoGenHTMFile=1\nAutoUpdate=0\n";
}

// The dialog is built on settings(), so a test calls startContext before openDialog. The test of
// the Options command uses startWindow instead, because there the command itself makes the dialog.
class OptionsTest : public WindowTest
{
public:
    /// Only the context: the dialog needs no main window.
    void startContext(const QByteArray &ini)
    {
        // The text must be on disk before TdmMain is given the path, or the context would start
        // from a file that is missing or left by the round before.
        writeFile(iniFile, ini);
        context = std::make_unique<TdmMain>(iniFile, exeFolder());
    }
    std::unique_ptr<TfrmOptions> openDialog(bool showHints = true)
    {
        // The caller owns the dialog. Tests that run several rounds destroy it before the context
        // whose settings it was given.
        return std::make_unique<TfrmOptions>(settings(), showHints);
    }
    // Gives the position of the checked radio button. The list order None, Auto, Select matches
    // the stored EncodeMode numbers 0, 1 and 2, so a result can be compared with the setting
    // directly. With no button checked it gives -1.
    static int encodeMode(TfrmOptions &dialog)
    {
        Ui::TfrmOptions &f = dialog.form();
        const QList<QRadioButton *> items{f.rbEncodeNone, f.rbEncodeAuto, f.rbEncodeSelect};
        for (int i = 0; i < items.size(); ++i)
            if (items[i]->isChecked())
                return i;
        return -1;
    }
    /// The keys of section Defaults in file order with their values.
    QStringList defaults() const
    {
        // The file is opened anew, so the list shows what has reached the disk and not what the
        // settings object holds in memory. A line looks like "EncodeMode=2".
        TIniFile file(iniFile);
        QStringList lines;
        for (const QString &key : file.ReadSection(QStringLiteral("Defaults")))
            lines.append(key + u'=' + file.ReadString(QStringLiteral("Defaults"), key, QString()));
        return lines;
    }
};

// Reads the dialog as it stands after construction, without a click. The combo is enabled here
// because the stored mode is 2; the next test shows it disabled under mode 1.
TEST_F(OptionsTest, OpensOnTheEncodingPageShowingTheSettings)
{
    NEED_TWO_FONTS();
    startContext(everyOptionSet());
    auto dialog = openDialog();
    Ui::TfrmOptions &f = dialog->form();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(f.pcOptions->currentWidget(), f.tsEncoding);
    EXPECT_EQ(encodeMode(*dialog), 2);
    EXPECT_EQ(f.cbEncodeString->currentText(), QStringLiteral("Windows-1252"));
    EXPECT_TRUE(f.cbEncodeString->isEnabled());
    EXPECT_EQ(dialog->faceName(), face());
    EXPECT_EQ(f.lbSample->font().family(), face());
    EXPECT_EQ(f.lbSample->text(), QStringLiteral("Sample Text"));
    EXPECT_TRUE(f.cbAutoGenHTMFile->isChecked());
    EXPECT_FALSE(f.cbAutoUpdate->isChecked());
    EXPECT_TRUE(f.btnOK->isDefault());
}

// Starts from an empty file, so the shown values are the built-in defaults and the keys later
// stand in the order in which OK wrote them.
TEST_F(OptionsTest, NoSettingsShowTheDefaultsAndOKWritesSixSettingsInOrder)
{
    NEED_TWO_FONTS();
    startContext("");
    auto dialog = openDialog();
    Ui::TfrmOptions &f = dialog->form();
    EXPECT_EQ(encodeMode(*dialog), 1);
    EXPECT_EQ(f.cbEncodeString->currentText(), QStringLiteral("UTF-8"));
    EXPECT_FALSE(f.cbEncodeString->isEnabled());
    EXPECT_EQ(dialog->faceName(), QStringLiteral("Tahoma"));
    EXPECT_FALSE(f.cbAutoGenHTMFile->isChecked());
    EXPECT_TRUE(f.cbAutoUpdate->isChecked());

    // The controls are moved off their defaults before OK, so the lines they stand for cannot come
    // from a default. Choosing Select also enables the combo, where index 1 is Windows-1252.
    f.rbEncodeSelect->click();
    f.cbEncodeString->setCurrentIndex(1);
    dialog->setFaceName(otherFace());
    f.cbAutoGenHTMFile->setChecked(true);
    f.cbAutoUpdate->setChecked(false);
    f.btnOK->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The lists are compared in order, so a key written earlier or later fails too. DefaultFont
    // becomes 0 because the chosen face is not Tahoma. LiveValidation=1 follows at the end
    // although the test touches no control for it.
    EXPECT_EQ(defaults(), QStringList({"EncodeMode=2", "EncodeString=Windows-1252", "DisplayFont=" + otherFace(),
                                       "DefaultFont=0", "AutoGenHTMFile=1", "AutoUpdate=0",
                                       "LiveValidation=1"}));

    // And a new dialog shows what was stored.
    auto again = openDialog();
    EXPECT_EQ(encodeMode(*again), 2);
    EXPECT_EQ(again->form().cbEncodeString->currentText(), QStringLiteral("Windows-1252"));
    EXPECT_EQ(again->faceName(), otherFace());
    EXPECT_TRUE(again->form().cbAutoGenHTMFile->isChecked());
    EXPECT_FALSE(again->form().cbAutoUpdate->isChecked());
}

// The two keys already in the file keep their places at the top, and the others follow in the
// order of writing. DefaultFont=1 makes the dialog show Tahoma, so OK replaces the stored "Some
// Font" with that name.
TEST_F(OptionsTest, OKWithoutChangesRewritesEverySettingWithTheDefaultFontsName)
{
    startContext("[Defaults]\nDisplayFont=Some Font\nDefaultFont=1\n");
    // The temporary dialog lives until the end of this statement: the click is handled in full,
    // and the dialog is gone before the file is read.
    openDialog()->form().btnOK->click();
    EXPECT_EQ(defaults(), QStringList({"DisplayFont=Tahoma", "DefaultFont=1", "EncodeMode=1", "EncodeString=UTF-8",
                                       "AutoGenHTMFile=0", "AutoUpdate=1", "LiveValidation=1"}));
}

TEST_F(OptionsTest, CancelWritesNothingEvenAfterResetToDefault)
{
    NEED_TWO_FONTS();
    startContext(everyOptionSet());
    // The whole file is kept as bytes, so rewriting the same values in another order or layout
    // would also count as a write.
    const QByteArray before = readFile(iniFile);
    auto dialog = openDialog();
    dialog->form().btnResetFont->click();
    EXPECT_EQ(dialog->faceName(), QStringLiteral("Tahoma"));
    EXPECT_EQ(dialog->form().lbSample->font().family(), QFont(QStringLiteral("Tahoma")).family());
    // A second pending change, on another setting than the font, that Cancel has to drop as well.
    dialog->form().rbEncodeNone->click();
    dialog->form().btnCancel->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(readFile(iniFile), before);

    // Esc is Cancel.
    auto escaped = openDialog();
    // The dialog has to be visible first. QDialog starts out with the result Rejected, so it is
    // the change from visible to hidden that proves the key closed it.
    escaped->show();
    escaped->form().btnResetFont->click();
    QTest::keyClick(escaped.get(), Qt::Key_Escape);
    EXPECT_EQ(escaped->result(), QDialog::Rejected);
    EXPECT_FALSE(escaped->isVisible());
    EXPECT_EQ(readFile(iniFile), before);
}

// The stored name is in lower case on purpose: the combo finds its own entry "Windows-1252" for
// it, and that spelling is what OK writes back.
TEST_F(OptionsTest, TheComboIsEnabledForSelectOnlyAndAlwaysWritten)
{
    startContext("[Defaults]\nEncodeMode=2\nEncodeString=windows-1252\n");
    auto dialog = openDialog();
    Ui::TfrmOptions &f = dialog->form();
    EXPECT_EQ(f.cbEncodeString->currentText(), QStringLiteral("Windows-1252")) << "found without regard to case";
    // The order makes each click change the enabled state: from Select to None it goes off, back
    // to Select on, then to Auto off. The last click leaves mode 1, which is the value expected
    // after OK.
    const struct {
        QRadioButton *item;
        bool enabled;
    } clicks[] = {{f.rbEncodeNone, false}, {f.rbEncodeSelect, true}, {f.rbEncodeAuto, false}};
    for (const auto &click : clicks) {
        click.item->click();
        EXPECT_EQ(f.cbEncodeString->isEnabled(), click.enabled) << qPrintable(click.item->text());
        EXPECT_EQ(f.cbEncodeString->currentText(), QStringLiteral("Windows-1252")) << "keeps its entry";
    }
    f.btnOK->click();
    EXPECT_EQ(settings().ReadIntegerSetting(Setting::EncodeMode), 1);
    // The combo is disabled at this point, since Auto is chosen, and its entry is written all the
    // same.
    EXPECT_EQ(settings().ReadStringSetting(Setting::EncodeString), QStringLiteral("Windows-1252"));
}

TEST_F(OptionsTest, HandTypedOrBrokenValuesShowWhatGenerationDoesWithThem)
{
    const struct {
        const char *ini;
        int mode;             // item shown
        const char *encoding; // combo entry shown, "" for none
        const char *stored;   // EncodeString after OK
    } cases[] = {
        {"EncodeMode=2\nEncodeString=ISO-8859-1\n", 2, "", ""},
        {"EncodeMode=abc\n", 1, "UTF-8", "UTF-8"}, // not a number: the default
        {"EncodeMode=7\nEncodeString=UTF-8\n", 0, "UTF-8", "UTF-8"}, // no item: no encoding name, as generation does
        {"EncodeMode=-3\n", 0, "UTF-8", "UTF-8"},
    };
    // Each row gets a file, context and dialog of its own, so what OK stored for one row cannot
    // reach the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ini);
        startContext(QByteArray("[Defaults]\n") + c.ini);
        auto dialog = openDialog();
        EXPECT_EQ(encodeMode(*dialog), c.mode);
        EXPECT_EQ(dialog->form().cbEncodeString->currentText(), QString::fromUtf8(c.encoding));
        dialog->form().btnOK->click();
        // The same number is expected on screen and in the file: 7 and -3 are shown as item 0, and
        // OK then replaces them with 0.
        EXPECT_EQ(settings().ReadIntegerSetting(Setting::EncodeMode), c.mode);
        EXPECT_EQ(settings().ReadStringSetting(Setting::EncodeString), QString::fromUtf8(c.stored));
        // The dialog goes first, because it was built on the settings of the context released
        // next.
        dialog.reset();
        context.reset();
    }
}

TEST_F(OptionsTest, AFaceNameOfTahomaInAnyCaseIsTheDefaultFont)
{
    // The whole name is compared, not its beginning: "Tahoma Bold" is an ordinary face. A family
    // that is not installed is accepted and stored too.
    const struct {
        const char *face;
        bool isDefault;
    } cases[] = {{"tahoma", true}, {"TAHOMA", true}, {"Tahoma Bold", false}, {"No Such Font 42", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.face);
        // Each round starts with DefaultFont=0, so a 1 found afterwards must have been written by
        // OK.
        startContext("[Defaults]\nDefaultFont=0\nDisplayFont=Some Font\n");
        auto dialog = openDialog();
        dialog->setFaceName(QString::fromUtf8(c.face));
        dialog->form().btnOK->click();
        // The name is stored as given: "tahoma" stays in lower case even though it counts as the
        // default font.
        EXPECT_EQ(settings().ReadStringSetting(Setting::DisplayFont), QString::fromUtf8(c.face));
        EXPECT_EQ(settings().ReadBoolSetting(Setting::DefaultFont), c.isDefault);
        dialog.reset();
        context.reset();
    }
}

TEST_F(OptionsTest, HintsFollowTheMainWindow)
{
    startContext("");
    auto shown = openDialog(true);
    EXPECT_EQ(shown->form().rgEncodeMode->toolTip(),
              QStringLiteral("Select 'Auto' for the program to select encoding for you based on file contents, "
                             "or 'Select' to choose your own encoding method "));
    EXPECT_EQ(shown->form().cbEncodeString->toolTip(),
              QStringLiteral("Choose an encoding type if 'Select' mode has been chosen"));
    auto hidden = openDialog(false);
    // findChildren goes through the whole tree below the dialog, so a hint left on a control other
    // than the two checked above is found as well.
    for (QWidget *control : hidden->findChildren<QWidget *>())
        EXPECT_TRUE(control->toolTip().isEmpty()) << qPrintable(control->objectName());
}

TEST_F(OptionsTest, FaceNameChooserOffersTheInstalledFamiliesInTheirOwnFace)
{
    NEED_TWO_FONTS();
    startContext("");
    // The name goes in with lower-case letters, and the chooser has to give back the installed
    // spelling.
    FaceNameDialog chooser(face().toLower());
    auto *families = chooser.findChild<QListWidget *>(QStringLiteral("lbFaceNames"));
    auto *name = chooser.findChild<QLineEdit *>(QStringLiteral("editFaceName"));
    auto *sample = chooser.findChild<QLineEdit *>(QStringLiteral("edSample"));
    // findChild gives null for a name it does not find, so the test stops here before any of the
    // three is used.
    ASSERT_TRUE(families && name && sample);
    ASSERT_GT(families->count(), 0);
    for (int i = 0; i < families->count(); ++i) {
        EXPECT_TRUE(QFontDatabase::families().contains(families->item(i)->text()));
        EXPECT_EQ(families->item(i)->font().family(), families->item(i)->text());
    }
    EXPECT_EQ(chooser.faceName(), face()) << "found without regard to case";
    EXPECT_EQ(sample->font().family(), face());

    // Typing finds the family that begins with the text: a family all but
    // its last letter, when no other family begins so.
    const QStringList installed = QFontDatabase::families();
    QString typed, wanted;
    for (const QString &family : installed) {
        const QString start = family.chopped(1);
        // The family itself counts once, so 1 means that no other begins so. With "Arial" and
        // "Arial Black" installed, "Aria" fits both and is passed over, while "Arial Blac" fits
        // one and is taken.
        if (std::count_if(installed.cbegin(), installed.cend(),
                          [&](const QString &other) { return other.startsWith(start, Qt::CaseInsensitive); })
            == 1) {
            typed = start;
            wanted = family;
            break;
        }
    }
    ASSERT_FALSE(typed.isEmpty()) << qPrintable(installed.join(u','));
    // The field is emptied first, so that the typed letters are its whole text.
    name->clear();
    QTest::keyClicks(name, typed);
    EXPECT_EQ(chooser.faceName(), wanted);
    EXPECT_EQ(name->text(), typed) << "the typed text stays";
    EXPECT_EQ(sample->font().family(), wanted);
    // These letters are added to the text already typed, giving a beginning that no family has,
    // and the earlier selection must go.
    QTest::keyClicks(name, QStringLiteral("xyz"));
    EXPECT_TRUE(chooser.faceName().isEmpty());

    // A name that is not installed selects nothing, and nothing can be chosen.
    FaceNameDialog unknown(QStringLiteral("No Such Font 42"));
    EXPECT_TRUE(unknown.faceName().isEmpty());
    auto *ok = unknown.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled());
}

TEST_F(OptionsTest, OptionsCommandAppliesTheDisplayFontAfterOKOnly)
{
    NEED_TWO_FONTS();
    writeFile(iniFile, "[Defaults]\nAutoUpdate=0\nSplashDelay=0\n");
    startWindow();
    // The commands are installed before the action is looked up, as the test needs it enabled.
    Startup::installSubsystemCommands(*window);
    QAction *options = window->actions().action(QStringLiteral("actionOptions"));
    ASSERT_TRUE(options && options->isEnabled());
    const QString before = pages().Company_Name()->font().family();

    // The modal dialog is answered from the event loop it runs.
    const auto answer = [this](bool ok, const QString &face) {
        // The timer is set before trigger(), which does not return until the dialog closes; it
        // fires inside the dialog's own event loop. The captures are copies, because this function
        // has returned by then.
        QTimer::singleShot(0, [=] {
            auto *dialog = qobject_cast<TfrmOptions *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->setFaceName(face);
            (ok ? dialog->form().btnOK : dialog->form().btnCancel)->click();
        });
    };
    // If the window already used this face, the check after Cancel could not tell a font left
    // alone from one applied.
    ASSERT_NE(before, face());
    answer(false, face());
    options->trigger();
    EXPECT_EQ(pages().Company_Name()->font().family(), before);
    EXPECT_EQ(window->findChild<TfrmOptions *>(), nullptr) << "the dialog goes with the command";

    // The same face as in the cancelled round, so the button pressed is the one difference between
    // the two rounds.
    answer(true, face());
    options->trigger();
    EXPECT_EQ(pages().Company_Name()->font().family(), face());
    EXPECT_FALSE(settings().ReadBoolSetting(Setting::DefaultFont));
}

} // namespace
