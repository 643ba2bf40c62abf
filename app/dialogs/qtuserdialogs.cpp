// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogs/qtuserdialogs.h"

#include "app/dialogs/passworddialog.h"
#include "app/dialogs/pindialog.h"
#include "app/dialogs/tokenkeydialog.h"

#include "core/dmmain.h"
#include "core/filename.h"
#include "core/messages.h"
#include "core/vantrelerror.h"
#include "core/userdialogs.h"
#include "signing/pkcs11tokens.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace {

// The common path of the plain message boxes: shows one modally and returns the button that ended
// it. The escape button also stands for closing the window, so each caller decides which answer a
// dismissed box gives.
QMessageBox::StandardButton box(QWidget *parent, const QString &title, QMessageBox::Icon icon, const QString &text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                                QMessageBox::StandardButton escapeButton)
{
    // A file name whose bytes are not UTF-8 shows them as \xHH.
    QMessageBox message(icon, title, FileName::displayName(text), buttons, parent);
    message.setDefaultButton(defaultButton);
    message.setEscapeButton(escapeButton);
    return QMessageBox::StandardButton(message.exec());
}

/// Opens the dialog in the start folder, or in the folder of the start file
/// with that file's name proposed.
void openAt(QFileDialog &dialog, const QString &start)
{
    const QFileInfo startInfo(start);
    // A folder must exist to be taken as one. A path to a missing folder "/work/new" is treated as
    // a file: the dialog opens in "/work" and proposes "new". An empty start leaves the dialog's
    // own folder in place.
    if (startInfo.isDir()) {
        dialog.setDirectory(start);
    } else if (!start.isEmpty()) {
        dialog.setDirectory(startInfo.absolutePath());
        dialog.selectFile(startInfo.fileName());
    }
}

} // namespace

QtUserDialogs::QtUserDialogs(QWidget *parent)
    : m_parent(parent), m_title(Msg::DialogsDefaultTitle)
{
}

void QtUserDialogs::information(const QString &text)
{
    box(m_parent, m_title, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

void QtUserDialogs::warning(const QString &text)
{
    box(m_parent, m_title, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

// Builds its own box because box() has no parameter for the details, which Qt keeps folded behind
// a button until the user asks for them.
void QtUserDialogs::warning(const QString &text, const QString &details)
{
    QMessageBox message(QMessageBox::Warning, m_title, text, QMessageBox::Ok, m_parent);
    message.setDetailedText(details);
    message.exec();
}

void QtUserDialogs::error(const QString &text)
{
    box(m_parent, m_title, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

// Escape and closing the window come back as Cancel, which the default branch covers.
UserDialogs::Answer QtUserDialogs::askYesNoCancel(const QString &text)
{
    switch (box(m_parent, m_title, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::Yes, QMessageBox::Cancel)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

UserDialogs::Answer QtUserDialogs::askYesNo(const QString &text)
{
    // Only a Yes gives Answer::Yes; Escape or closing the window counts as No, although Return
    // takes the default, Yes.
    return box(m_parent, m_title, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
               QMessageBox::No)
            == QMessageBox::Yes
        ? Answer::Yes
        : Answer::No;
}

UserDialogs::Answer QtUserDialogs::askOkIgnore(const QString &text)
{
    // Escape takes OK: it stops what would otherwise go on.
    return box(m_parent, m_title, QMessageBox::Critical, text, QMessageBox::Ok | QMessageBox::Ignore, QMessageBox::Ok,
               QMessageBox::Ok)
            == QMessageBox::Ignore
        ? Answer::Ignore
        : Answer::Ok;
}

UserDialogs::Answer QtUserDialogs::askOkCancel(const QString &text)
{
    // As in askYesNo(), dismissing the box takes the negative answer, here Cancel.
    return box(m_parent, m_title, QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok,
               QMessageBox::Cancel)
            == QMessageBox::Ok
        ? Answer::Ok
        : Answer::Cancel;
}

QString QtUserDialogs::startPath(const FileRequest &request)
{
    // The dialog knows names only as text: it is shown them so, and what it
    // gives back gets its bytes again (chosenName()).
    if (request.proposedName.isEmpty())
        return FileName::toToolkit(request.folder);
    // With the folder "/work", the proposal "a.kep" gives "/work/a.kep", while "sub/a.kep" is used
    // as it stands and the folder is ignored. An empty folder also leaves the proposal alone;
    // joining would add nothing useful.
    if (request.proposedName.contains(QLatin1Char('/')) || request.folder.isEmpty())
        return FileName::toToolkit(request.proposedName);
    return FileName::toToolkit(QDir(request.folder).filePath(request.proposedName));
}

QString QtUserDialogs::chosenName(const QString &shown)
{
    return FileName::fromToolkit(shown);
}

QString QtUserDialogs::withDefaultExtension(const QString &fileName, const QString &extension)
{
    // A suffix is whatever follows the last dot, so "app" with the extension "kep" becomes
    // "app.kep", but "app.v2" already counts as having one and stays unchanged. An empty name
    // stays empty, so no file name is made out of the extension alone.
    if (fileName.isEmpty() || extension.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    QString ext = extension;
    // Callers may pass ".kep" or "kep"; the dot is dropped here and put back once below.
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    return fileName + QLatin1Char('.') + ext;
}

std::optional<QString> QtUserDialogs::openFileName(const FileRequest &request)
{
    if (request.mustExist) {
        const QString chosen = QFileDialog::getOpenFileName(m_parent, request.title, startPath(request), request.filter);
        // The static call reports Cancel as an empty string, which becomes nullopt here.
        if (chosen.isEmpty())
            return std::nullopt;
        return chosenName(chosen);
    }
    // A file to be written later: an open dialog that takes a new name too.
    QFileDialog dialog(m_parent, request.title, QString(), request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    openAt(dialog, startPath(request));
    // The list is tested before constFirst(), which must not be called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return chosenName(dialog.selectedFiles().constFirst());
}

std::optional<QString> QtUserDialogs::saveFileName(const FileRequest &request)
{
    QFileDialog dialog(m_parent, request.title, QString(), request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Unless the request says otherwise, the question whether to replace an
    // existing file is the command's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    QString ext = request.defaultExtension;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    // The dialog adds this suffix to a bare name itself, so an overwrite question of its own can
    // concern the completed name. withDefaultExtension() then acts only on a name that comes back
    // without a suffix.
    if (!ext.isEmpty())
        dialog.setDefaultSuffix(ext);
    openAt(dialog, startPath(request));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The extension is added to the name as shown, and chosenName() converts the completed name
    // last.
    return chosenName(withDefaultExtension(dialog.selectedFiles().constFirst(), ext));
}

std::optional<QString> QtUserDialogs::askPassword(const QString &title, const QString &prompt)
{
    // Starts empty, so the prompt opens with a blank field. An empty password confirmed with OK is
    // returned as a value, while nullopt means Cancel.
    QString password;
    if (!QueryPassword(title.isEmpty() ? m_title : title, prompt, password, m_parent))
        return std::nullopt;
    return password;
}

std::optional<UserDialogs::PinAnswer> QtUserDialogs::askPin(const QString &token)
{
    return QueryPin(token, m_parent);
}

std::optional<UserDialogs::SigningKeyKind> QtUserDialogs::askSigningKeyKind()
{
    QMessageBox box(QMessageBox::Question, m_title, Msg::SignWithQuestion, QMessageBox::Cancel, m_parent);
    // Both buttons have the accept role, and exec() returns no standard button for them, so the
    // choice is read by comparing clickedButton() with these pointers.
    QPushButton *pfx = box.addButton(Msg::SignWithPfxButton, QMessageBox::AcceptRole);
    QPushButton *token = box.addButton(Msg::SignWithTokenButton, QMessageBox::AcceptRole);
    box.setDefaultButton(pfx);
    box.exec();
    if (box.clickedButton() == pfx)
        return SigningKeyKind::PfxFile;
    if (box.clickedButton() == token)
        return SigningKeyKind::TokenKey;
    // Cancel, Escape and closing the window all end here.
    return std::nullopt;
}

std::optional<QString> QtUserDialogs::chooseTokenKey(const SignerNames &names)
{
    // Also asked from the dialog's own Refresh button, where nothing may
    // escape into the event loop: a failure is said and lists nothing.
    const auto tokens = [this] {
        try {
            return Pkcs11Tokens::list();
        } catch (const VantrelError &failure) {
            error(failure.message());
            return QList<TokenInfo>();
        }
    };
    // Takes the function and not a finished list, so the dialog can ask for the tokens again. The
    // lambda holds this object's pointer, which is valid because the dialog lives no longer than
    // this call.
    TokenKeyDialog dialog(names, tokens, m_parent);
    // Accepting without a key is treated like Cancel, so callers never receive an empty URI.
    if (dialog.exec() != QDialog::Accepted || dialog.keyUri().isEmpty())
        return std::nullopt;
    return dialog.keyUri();
}

void installDesktopShellOpen()
{
    // From here on, code that calls ShellOpen(), such as the credit links of the about box,
    // reaches the desktop through openOnDesktop().
    TdmMain::SetShellOpenHook(openOnDesktop);
}

void openOnDesktop(const QString &target)
{
    const QUrl url = TdmMain::ShellUrl(target);
    // A target that yields no valid URL is dropped without a message; only a failed open goes on
    // to the warning.
    if (!url.isValid() || QDesktopServices::openUrl(url))
        return;
    // The scheme only picks the wording of the warning. QUrl keeps schemes in lower case, so exact
    // comparison is enough.
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    userDialogs().warning((web ? Msg::NoWebBrowser : Msg::NoProgramToOpen).arg(url.toDisplayString()));
}
