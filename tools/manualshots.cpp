// Makes the pictures of the user's manual from the running editor: every
// main page with the shipped example open, the menus, the help window and
// the dialogs of the commands that have one. Run by scripts/make-screenshots.sh
// (offscreen); the first argument is the folder the pictures go to, the
// second and third the example company and program files, an optional fourth
// the names of the only pictures to make (comma-separated).
#include "app/dialogs/pindialog.h"
#include "app/dialogs/tokenkeydialog.h"
#include "commands/documentcommands.h"
#include "app/mainwindow/descriptionlanguages.h"
#include "app/mainwindow/mainactions.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/mainwindow/recentmenus.h"
#include "app/startup.h"
#include "app/mainwindow/tfrmmain.h"
#include "core/dmmain.h"
#include "core/userdialogs.h"
#include "signing/pkcs11tokens.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSet>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <cstdio>

#include "tests/support/quietdialogs.h"

namespace {

void settle()
{
    for (int k = 0; k < 10; ++k)
        QApplication::processEvents();
}

class Camera
{
public:
    static constexpr int MaxWidth = 900;

    Camera(QString folder, QStringList only) : m_folder(std::move(folder)), m_only(std::move(only))
    {
        QDir().mkpath(m_folder);
    }

    bool wanted(const QString &name) const { return m_only.isEmpty() || m_only.contains(name); }

    void shoot(QWidget *widget, const QString &name) const
    {
        if (!wanted(name))
            return;
        // The manual's page is about 900 pixels wide: a wider window is
        // shown narrower rather than scaled.
        if (widget->isWindow() && widget->width() > MaxWidth)
            widget->resize(MaxWidth, widget->height() * 4 / 5);
        settle();
        const QString file = m_folder + u'/' + name + QStringLiteral(".png");
        if (widget->grab().save(file))
            std::printf("%s\n", qPrintable(file));
        else
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    }

    /// Triggers a command and takes the window it opens (modal or not), then
    /// closes that window. Commands that are not built are left out.
    void shootCommandWindow(MainActions &actions, const QString &command, const QString &name) const
    {
        if (!actions.isBuilt(command) || !wanted(name))
            return;
        QSet<QWidget *> before;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible())
                before.insert(top);
        bool taken = false;
        const auto take = [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (!top->isVisible() || before.contains(top) || qobject_cast<QMenu *>(top))
                    continue;
                shoot(top, name);
                shootOtherTabs(top, name);
                taken = true;
                closeWindow(top);
                return;
            }
        };
        QTimer::singleShot(400, take); // runs inside a modal dialog's own loop too
        actions.action(command)->trigger();
        for (int k = 0; k < 50 && !taken; ++k) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(20);
        }
        if (!taken)
            std::fprintf(stderr, "%s opened no window\n", qPrintable(command));
    }

private:
    /// Its Cancel button when it has one (a dialog waiting in a loop of its
    /// own ends that way), else Esc's answer, else close.
    static void closeWindow(QWidget *top)
    {
        for (QAbstractButton *button : top->findChildren<QAbstractButton *>()) {
            if (button->isVisible() && button->isEnabled() && button->text().remove(u'&') == QLatin1String("Cancel")) {
                button->click();
                return;
            }
        }
        if (auto *dialog = qobject_cast<QDialog *>(top))
            dialog->reject();
        else
            top->close();
    }

    /// A dialog with pages: each page after the first as name-N.
    void shootOtherTabs(QWidget *top, const QString &name) const
    {
        auto *tabs = top->findChild<QTabWidget *>();
        if (!tabs)
            return;
        for (int i = 1; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            shoot(top, name + u'-' + QString::number(i));
        }
        tabs->setCurrentIndex(0);
    }

    QString m_folder;
    QStringList m_only;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home of its own under a plain user name, so that paths in the
    // pictures read like an author's; in a fixed place, so that pictures that
    // show a path come out the same on every run. Emptied before and after.
    QDir root(QDir::temp().filePath(QStringLiteral("vantrel-manual-pictures")));
    root.removeRecursively();
    const QDir home(root.filePath(QStringLiteral("home/mira")));
    QDir().mkpath(home.path());
    const auto cleanUp = qScopeGuard([&root] { root.removeRecursively(); });
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (home.path() + "/Documents").toUtf8());
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: manual_screenshots OUTPUT-FOLDER COMPANY.cml PROGRAM.pml\n");
        return 2;
    }
    const Camera camera(QString::fromLocal8Bit(argv[1]),
                        argc > 4 ? QString::fromLocal8Bit(argv[4]).split(u',', Qt::SkipEmptyParts) : QStringList());

    // The shipped program folder (data files, extension pages, the manual),
    // a settings file of its own without the weekly update check.
    const QString ini = home.filePath(QStringLiteral("vantrel.ini"));
    QFile settings(ini);
    if (settings.open(QIODevice::WriteOnly))
        settings.write("[Defaults]\nAutoUpdate=0\nSplashDelay=0\n");
    settings.close();
    TdmMain context(ini, QStringLiteral(VANTREL_BIN_DIR "/"));
    QuietDialogs dialogs;
    setUserDialogs(&dialogs);

    // The shipped example extension pages, installed as a user installs them.
    const QString extensions = home.filePath(QStringLiteral(".local/share/Vantrel/extensions"));
    QDir().mkpath(extensions);
    for (const char *shipped : {"extensions", "examples/extensions"}) {
        const QDir folder(QStringLiteral(VANTREL_BIN_DIR "/") + QString::fromLatin1(shipped));
        for (const QString &page : folder.entryList({QStringLiteral("*.htm")}, QDir::Files))
            QFile::copy(folder.filePath(page), extensions + u'/' + page);
    }

    TfrmMain window;
    Startup::installSubsystemCommands(window);
    // German before the example is opened, so its German descriptions show.
    window.languages().EnableLanguage(QStringLiteral("German_Menu"), false);
    window.SetProgramModified(false); // an empty program: nothing to ask about
    // The example from the user's data folder, where an author keeps files.
    const QString companyFolder = home.filePath(QStringLiteral("Documents/Vantrel/larkspur_labs_co/"));
    QDir().mkpath(companyFolder);
    const QString company = companyFolder + QFileInfo(QString::fromLocal8Bit(argv[2])).fileName();
    const QString program = companyFolder + QFileInfo(QString::fromLocal8Bit(argv[3])).fileName();
    QFile::copy(QString::fromLocal8Bit(argv[2]), company);
    QFile::copy(QString::fromLocal8Bit(argv[3]), program);
    window.documents().OpenCompany(company);
    window.documents().OpenProgram(program);
    // Build options as an author fills them in (shown only, never saved).
    window.pages().editBuildKEP()->setText(QStringLiteral("/home/mira/Documents/Vantrel/larkspur_labs_co/orbit_notes.xml"));
    window.pages().editBuildPFX()->setText(QStringLiteral("/home/mira/certificates/larkspur-labs.pfx"));
    window.pages().editBuildPwd()->setText(QStringLiteral("?"));
    window.SetProgramModified(false);
    window.show();
    window.resize(window.minimumSize().expandedTo(QSize(900, 660)));
    settle();

    QTabWidget *tabs = window.PageControl();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        camera.shoot(&window, QStringLiteral("page-") + tabs->widget(i)->objectName());
    }
    // Signing with a key on a token: the page, the key chooser with a token
    // of two certificates (the company's and another's) and the PIN prompt.
    const QString tokenKey = QStringLiteral("pkcs11:model=SoftHSM%20v2;manufacturer=SoftHSM%20project;"
                                            "serial=5ad3e10c82f1a7b4;token=Larkspur%20Release;id=%01;"
                                            "object=release;type=private");
    window.pages().editBuildKeyURI()->setText(tokenKey);
    window.pages().editBuildKeyURI()->setCursorPosition(0);
    window.SetProgramModified(false);
    window.showPage(window.pages().tsBuildOptions());
    camera.shoot(&window, QStringLiteral("page-tsBuildOptions-token"));
    window.pages().editBuildKeyURI()->clear();
    window.SetProgramModified(false);
    {
        TokenInfo token;
        token.label = QStringLiteral("Larkspur Release");
        const QDateTime until(QDate(QDate::currentDate().year() + 2, 3, 31), QTime(12, 0), Qt::UTC);
        token.certificates = {{window.fieldText(QStringLiteral("Company_Name")), QStringLiteral("Example Code Signing CA"),
                               until, QStringLiteral("release"), tokenKey},
                              {QStringLiteral("Northwind Traders"), QStringLiteral("Example Code Signing CA"),
                               until.addMonths(-7), QStringLiteral("northwind"), tokenKey}};
        TokenKeyDialog chooser({window.fieldText(QStringLiteral("Company_Name")),
                                window.fieldText(QStringLiteral("Author_First_Name")),
                                window.fieldText(QStringLiteral("Author_Last_Name"))},
                               [token] { return QList<TokenInfo>{token}; }, &window);
        chooser.show();
        camera.shoot(&chooser, QStringLiteral("dialog-tokenchooser"));
        PinDialog pin(token.label, &window);
        pin.show();
        camera.shoot(&pin, QStringLiteral("dialog-pin"));
    }
    window.showPage(window.pages().tsDescriptions());
    window.pages().DescriptionPageControl()->setCurrentIndex(1);
    camera.shoot(&window, QStringLiteral("page-tsDescriptions-German"));
    window.pages().DescriptionPageControl()->setCurrentIndex(0);
    window.showPage(window.pages().tsCompanyInfo());

    for (QAction *top : window.menuBar()->actions()) {
        QMenu *menu = top->menu();
        const QRect entry = window.menuBar()->actionGeometry(top);
        menu->popup(window.mapToGlobal(entry.bottomLeft()));
        camera.shoot(menu, QStringLiteral("menu-") + top->text().remove(u'&').toLower());
        menu->hide();
    }
    QMenu *open = window.actions().menu(MainActions::ProgramOpenMenu);
    RecentMenus::fillProgramOpenMenu(open, window.documents());
    open->popup(window.mapToGlobal(QPoint(300, 40)));
    camera.shoot(open, QStringLiteral("menu-program-open"));
    open->hide();
    QMenu *languages = window.languages().menuLanguages();
    window.showPage(window.pages().tsDescriptions());
    languages->popup(window.mapToGlobal(QPoint(200, 120)));
    camera.shoot(languages, QStringLiteral("menu-languages"));
    languages->hide();
    window.showPage(window.pages().tsCompanyInfo());

    // The windows and dialogs that commands open.
    MainActions &actions = window.actions();

    // The preview beside the pages, with each of its tabs.
    if (actions.isBuilt(QStringLiteral("actionPreview"))) {
        actions.action(QStringLiteral("actionPreview"))->trigger();
        if (auto *preview = window.findChild<QDockWidget *>(QStringLiteral("dockPreview"))) {
            // Floating, so it is shown as wide as a reader needs.
            preview->setFloating(true);
            preview->resize(520, 640);
            settle();
            QThread::msleep(700); // the preview is refilled after the typing pause
            settle();
            auto *tabs = preview->findChild<QTabWidget *>();
            for (int i = 0; tabs && i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QThread::msleep(300);
                camera.shoot(preview, QStringLiteral("dock-preview-") + QString::number(i));
            }
            if (tabs)
                tabs->setCurrentIndex(0);
            preview->setFloating(false);
        }
        actions.action(QStringLiteral("actionPreview"))->trigger();
        settle();
    }
    camera.shootCommandWindow(actions, QStringLiteral("actionHelpContents"), QStringLiteral("window-help"));
    camera.shootCommandWindow(actions, QStringLiteral("actionVerifyEntries"), QStringLiteral("window-report"));
    for (const char *command : {"actionOptions", "actionSpellCheckSetup", "actionAbout"})
        camera.shootCommandWindow(actions, QString::fromLatin1(command),
                                  QStringLiteral("dialog-") + QString::fromLatin1(command));
    // A misspelt word as it is typed, then the check dialog at the first
    // unknown word of the Descriptions page.
    window.showPage(window.pages().tsDescriptions());
    window.pages().DescriptionPageControl()->setCurrentIndex(0);
    if (auto *shortText = window.findChild<QLineEdit *>(QStringLiteral("Char_Desc_45"))) {
        const QString kept = shortText->text();
        shortText->setText(QStringLiteral("Notebooks that keep your ideaz in orbit."));
        camera.shoot(&window, QStringLiteral("page-spelling-as-you-type"));
        shortText->setText(kept);
        window.SetProgramModified(false);
    }
    camera.shootCommandWindow(actions, QStringLiteral("actionSpellCheck"), QStringLiteral("dialog-actionSpellCheck"));
    setUserDialogs(nullptr);
    return 0;
}
