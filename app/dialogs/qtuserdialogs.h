// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/userdialogs.h"

#include <QPointer>
#include <QString>

class QWidget;

/// The editor's dialogs: message boxes with the buttons and icons of each
/// kind, file dialogs with filters, proposals and a default extension, a
/// masked password prompt and the PIN prompt of a token. Install with setUserDialogs at start.
class QtUserDialogs : public UserDialogs
{
public:
    /// parent: the window the dialogs are centred on (may be set later).
    explicit QtUserDialogs(QWidget *parent = nullptr);

    void setParentWidget(QWidget *parent) { m_parent = parent; }
    /// Caption of the message boxes; "Vantrel" unless set.
    void setTitle(const QString &title) { m_title = title; }

    void information(const QString &text) override;
    void warning(const QString &text) override;
    void warning(const QString &text, const QString &details) override;
    void error(const QString &text) override;
    Answer askYesNoCancel(const QString &text) override;
    Answer askYesNo(const QString &text) override;
    Answer askOkIgnore(const QString &text) override;
    Answer askOkCancel(const QString &text) override;
    std::optional<QString> openFileName(const FileRequest &request) override;
    std::optional<QString> saveFileName(const FileRequest &request) override;
    std::optional<QString> askPassword(const QString &title, const QString &prompt) override;
    std::optional<PinAnswer> askPin(const QString &token) override;
    std::optional<SigningKeyKind> askSigningKeyKind() override;
    std::optional<QString> chooseTokenKey(const SignerNames &names) override;

    /// The path a file dialog starts at: the proposal when it holds a folder,
    /// else the proposal inside request.folder.
    static QString startPath(const FileRequest &request);
    /// Adds the default extension when the chosen name has none.
    static QString withDefaultExtension(const QString &fileName, const QString &extension);
    /// The name a file dialog gave, with the bytes of the file's own name
    /// where they are not UTF-8 (the dialog shows them as U+FFFD).
    static QString chosenName(const QString &shown);

private:
    QPointer<QWidget> m_parent;
    QString m_title;
};

/// Lets dmMain->ShellOpen go through openOnDesktop. Call once at start,
/// after the application object exists.
void installDesktopShellOpen();
/// Opens a file name or web address with the desktop's handler; when the
/// desktop has none (no web browser), says so in a message box.
void openOnDesktop(const QString &target);
