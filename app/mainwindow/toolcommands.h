// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/commandaction.h"

#include <QObject>
#include <QPointer>
#include <QString>

class HelpWindow;
class QLineEdit;
class QPlainTextEdit;
class TfrmMain;

/// The helpers beside the fields: the file-size button of the Program Info
/// page, the link-check buttons beside the web addresses and the load-text
/// buttons of the Permissions page. Each changes its field like typing does,
/// so the program is marked modified. Also the help command, which shows the
/// user's manual in the editor's help window.
class ToolCommands : public QObject
{
    Q_OBJECT

public:
    /// Text files beyond this size are refused rather than loaded into a field.
    static constexpr qint64 MaxTextFileBytes = 16 * 1024 * 1024;

    /// Becomes a child of the window.
    explicit ToolCommands(TfrmMain &window);

    /// Wires and enables btnFileSize, the link-check buttons and the
    /// load-text buttons, and sets the handler of actionHelpContents. Call
    /// once.
    void install();
    /// The window's action this class handles: actionHelpContents.
    CommandActions actions();

    /// Asks for a file and puts its size in bytes (all 64 bits) into
    /// File_Size_Bytes; records the choice as LastEXEFile.
    void TakeFileSize();
    /// Hands the field's address to the desktop when its scheme is http,
    /// https or ftp; anything else opens nothing.
    void CheckLink(const QLineEdit *field);
    /// Asks for a text file (recorded as LastTXTFile) and replaces the
    /// field's text by its content. A file that cannot be read or decoded
    /// raises VantrelError and leaves the field as it was.
    void LoadTextFromFile(QPlainTextEdit *field);

    /// Shows the help file (dmMain->HelpFile()) at its contents in the one
    /// help window, made at the first call. Raises VantrelError when the
    /// file is missing.
    void ShowHelpContents();
    /// The help window, once shown.
    HelpWindow *helpWindow() const;

    /// True for an address the link check opens.
    static bool isCheckableLink(const QString &text);
    /// The text of a text file: by its byte-order mark, else UTF-8 when
    /// valid, else Windows-1252. Raises VantrelError when it cannot be read,
    /// is too large, is broken after its mark or is not text.
    static QString readTextFile(const QString &fileName);

private:
    void connectButtons(QWidget *page);
    TfrmMain &m_window;
    QPointer<HelpWindow> m_help;
};
