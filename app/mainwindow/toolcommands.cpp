// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/toolcommands.h"

#include "app/viewers/helpwindow.h"
#include "app/mainwindow/mainactions.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/mainwindow/tfrmmain.h"
#include "commands/commandguard.h"
#include "core/codepage.h"
#include "core/dmmain.h"
#include "core/inputlimits.h"
#include "core/messages.h"
#include "core/userdialogs.h"
#include "core/vantrelerror.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QUrl>

namespace {

/// Each link-check button with the field whose address it opens.
struct LinkButton
{
    // Object names that connectButtons looks up with findChild, so they must match the names set
    // on the page exactly. A pair whose button or field isn't found gets no handler.
    const char *button;
    const char *field;
};

constexpr LinkButton LinkButtons[] = {
    {"btnCompCheckURL", "Company_WebSite_URL"},
    {"btnAppInfoCheckURL", "Application_Info_URL"},
    {"btnAppOrderCheckURL", "Application_Order_URL"},
    {"btnAppScreenCheckURL", "Application_Screenshot_URL"},
    {"btnAppIconCheckURL", "Application_Icon_URL"},
    {"btnAppKepCheckURL", "Application_XML_File_URL"},
    {"btnAppDL1CheckURL", "Primary_Download_URL"},
    {"btnAppDL2CheckURL", "Secondary_Download_URL"},
    {"btnAppDL3CheckURL", "Additional_Download_URL_1"},
    {"btnAppDL4CheckURL", "Additional_Download_URL_2"},
};

// The fields here must be QPlainTextEdit, those of LinkButtons QLineEdit: the lookup asks for that
// type and finds nothing otherwise.
constexpr LinkButton LoadTextButtons[] = {
    {"btnDistAgreementLoad", "Distribution_Permissions"},
    {"btnEulaLoad", "EULA"},
};

/// The remembered file as the dialog's proposal: only when it names a file.
QString proposalFrom(const QString &remembered)
{
    // "C:/work/setup.exe" comes back whole, folder included; "C:/work/" has an empty file name and
    // gives no proposal.
    return QFileInfo(remembered).fileName().isEmpty() ? QString() : remembered;
}

// Shared by the file-size and load-text commands. remembered is the setting that supplies the
// proposed name and receives the new choice.
std::optional<QString> askForFile(const QString &title, const QString &filter, const QString &defaultExtension,
                                  int remembered)
{
    UserDialogs::FileRequest request;
    request.title = title;
    request.filter = filter;
    request.defaultExtension = defaultExtension;
    request.proposedName = proposalFrom(settings().ReadStringSetting(remembered));
    request.folder = dmMain->DataFolder();
    request.mustExist = true;
    std::optional<QString> chosen = userDialogs().openFileName(request);
    // A cancelled dialog leaves the remembered file as it was.
    if (chosen)
        settings().WriteStringSetting(remembered, *chosen);
    return chosen;
}

} // namespace

ToolCommands::ToolCommands(TfrmMain &window)
    : QObject(&window)
    , m_window(window)
{
}

// A second call would connect the buttons again, and one click would then run its command twice.
void ToolCommands::install()
{
    // A page's buttons work from the moment the page is made.
    m_window.pages().whenEachBuilt([this](EditorPage, QWidget *page) { connectButtons(page); });
    m_window.actions().setHandlers(actions());
}

// Runs for one page at a time with the full tables. Buttons of other pages aren't found under this
// page, and their entries are passed over.
void ToolCommands::connectButtons(QWidget *page)
{
    // Each button sits on the page of its field.
    const auto button = [page](const char *name) {
        auto *found = page->findChild<QAbstractButton *>(QString::fromLatin1(name));
        if (found)
            found->setEnabled(true);
        return found;
    };
    // TakeFileSize can throw VantrelError and Qt does not support exceptions leaving a slot, so
    // keep the CommandGuard wrapper.
    if (QAbstractButton *size = button("btnFileSize"))
        connect(size, &QAbstractButton::clicked, this, CommandGuard::wrap([this] { TakeFileSize(); }));
    for (const LinkButton &link : LinkButtons) {
        const auto *field = page->findChild<QLineEdit *>(QString::fromLatin1(link.field));
        QAbstractButton *check = button(link.button);
        // The handler keeps the bare field pointer, so a field must not be deleted while its
        // button can still be clicked.
        if (check && field)
            connect(check, &QAbstractButton::clicked, this, CommandGuard::wrap([this, field] { CheckLink(field); }));
    }
    for (const LinkButton &load : LoadTextButtons) {
        auto *field = page->findChild<QPlainTextEdit *>(QString::fromLatin1(load.field));
        QAbstractButton *loadButton = button(load.button);
        if (loadButton && field)
            connect(loadButton, &QAbstractButton::clicked, this,
                    CommandGuard::wrap([this, field] { LoadTextFromFile(field); }));
    }
}

CommandActions ToolCommands::actions()
{
    return {{QStringLiteral("actionHelpContents"), [this] { ShowHelpContents(); }}};
}

HelpWindow *ToolCommands::helpWindow() const
{
    return m_help;
}

void ToolCommands::ShowHelpContents()
{
    // m_help is a QPointer: it turns null when the window is deleted, and the next call makes a
    // new one.
    if (!m_help)
        m_help = new HelpWindow(&m_window); // a window of its own, closed with the main window
    m_help->showContents(dmMain->HelpFile());
}

void ToolCommands::TakeFileSize()
{
    const std::optional<QString> chosen =
        askForFile(Msg::ToolFileSizeTitle, Msg::ToolFileSizeFilter, QString(), Setting::LastEXEFile);
    if (!chosen)
        return;
    const QFileInfo file(*chosen);
    // The file can vanish between the dialog and this check, and a folder has no size to take.
    if (!file.exists() || !file.isFile())
        throw VantrelError(Msg::ToolFileSizeNotFound.arg(*chosen));
    // Plain digits without group separators: a file of 5 GiB gives 5368709120.
    m_window.pages().File_Size_Bytes()->setText(QString::number(file.size()));
}

bool ToolCommands::isCheckableLink(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // An address typed without its scheme is parsed as a bare path with no host, and so is
    // refused. Mail addresses have no host either.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp");
}

void ToolCommands::CheckLink(const QLineEdit *field)
{
    // Spaces around the address don't matter: the test and the call both use the trimmed text.
    const QString text = field->text();
    if (isCheckableLink(text))
        dmMain->ShellOpen(text.trimmed());
}

QString ToolCommands::readTextFile(const QString &fileName)
{
    QString error;
    // A negative descriptor means failure, with the reason in error. Otherwise the QFile below
    // takes the descriptor over and closes it when it goes out of scope, also when a later check
    // throws.
    const int fd = InputLimits::openRegularFile(fileName, &error);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw VantrelError(Msg::ToolTextFileReadFailed.arg(fileName, fd < 0 ? error : file.errorString()));
    // Read one byte past the limit: a device without a size still shows it.
    const QByteArray bytes = file.read(MaxTextFileBytes + 1);
    // Checked before the size and the content, because a failed read can still leave some bytes
    // that would pass for a short file.
    if (file.error() != QFileDevice::NoError)
        throw VantrelError(Msg::ToolTextFileReadFailed.arg(fileName, file.errorString()));
    // Exactly 16777216 bytes are accepted, one more is refused; the message gives the limit as 16.
    if (bytes.size() > MaxTextFileBytes)
        throw VantrelError(Msg::ToolTextFileTooLarge.arg(fileName).arg(MaxTextFileBytes / (1024 * 1024)));
    QString mark;
    const std::optional<QString> text = CodePage::decodeMarkedTextFile(bytes, &mark);
    if (!text)
        throw VantrelError(Msg::ToolTextFileBrokenMark.arg(fileName, mark));
    // Looked for after decoding, since a marked wide encoding may hold zero bytes in ordinary
    // text. A zero character that is still there means the file isn't text.
    if (text->contains(QChar(0)))
        throw VantrelError(Msg::ToolTextFileNotText.arg(fileName));
    return *text;
}

void ToolCommands::LoadTextFromFile(QPlainTextEdit *field)
{
    const std::optional<QString> chosen =
        askForFile(Msg::ToolTextFileTitle, Msg::ToolTextFileFilter, QStringLiteral("txt"), Setting::LastTXTFile);
    if (!chosen)
        return;
    // Everything that can fail in reading comes before the field is touched.
    QString text = readTextFile(*chosen);
    // The pairs go first. With single returns replaced first, "a\r\nb" would become two line
    // breaks instead of one.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // One edit over the whole text, so that Undo brings the old text back.
    QTextCursor cursor(field->document());
    cursor.beginEditBlock();
    // The inserted text replaces the selection, here the whole document. Setting the text directly
    // on the field would clear its undo history.
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    // Shows the beginning of the loaded text.
    field->moveCursor(QTextCursor::Start);
}
