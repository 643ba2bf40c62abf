#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// Everything the libraries need to ask of the user: messages, questions,
/// file names and a password. The editor answers with Qt dialogs, the tests
/// with a scripted fake, the command-line front end from its arguments.
class UserDialogs
{
public:
    enum class Answer { Yes, No, Cancel, Ok, Ignore };

    /// A file dialog's request. Filter uses the Qt form
    /// ("Company files (*.cml);;All files (*)").
    struct FileRequest
    {
        QString title;
        QString filter;
        QString defaultExtension; // without the dot, added when the user typed none
        QString proposedName;     // a full path or a bare name
        QString folder;           // where the dialog opens when proposedName has no folder
        bool mustExist = true;    // open dialogs: false accepts a name that does not exist yet
        /// Save dialogs: the dialog itself asks before an existing file is
        /// chosen. Off where the command asks its own question instead.
        bool confirmOverwrite = false;
    };

    virtual ~UserDialogs() = default;

    virtual void information(const QString &text) = 0;
    virtual void warning(const QString &text) = 0;
    virtual void error(const QString &text) = 0;

    /// Yes, No or Cancel.
    virtual Answer askYesNoCancel(const QString &text) = 0;
    /// Yes or No.
    virtual Answer askYesNo(const QString &text) = 0;
    /// Ok or Ignore.
    virtual Answer askOkIgnore(const QString &text) = 0;
    /// Ok or Cancel.
    virtual Answer askOkCancel(const QString &text) = 0;

    /// The chosen file, or nothing when the user cancelled.
    virtual std::optional<QString> openFileName(const FileRequest &request) = 0;
    virtual std::optional<QString> saveFileName(const FileRequest &request) = 0;

    /// A masked password prompt; nothing when the user cancelled.
    virtual std::optional<QString> askPassword(const QString &title, const QString &prompt) = 0;

    /// A question a command did not ask because its caller gave the answer
    /// in advance, as an argument (vantrel-cli's options). Nothing is shown
    /// by default; the command line says which answer was taken.
    virtual void answeredInAdvance(const QString &text, Answer answer);

    /// The PIN the user typed for a token, and whether it is to be kept in
    /// the keyring.
    struct PinAnswer
    {
        QString pin;
        bool remember = false;
    };
    /// The PIN of the token named token (its label); nothing when the user
    /// cancelled. By default the password prompt asks, and nothing is kept.
    virtual std::optional<PinAnswer> askPin(const QString &token);

    /// What a file is signed with.
    enum class SigningKeyKind { PfxFile, TokenKey };
    /// The Sign command's choice of key; nothing when the user cancelled.
    /// By default a PFX file, as the command always signed.
    virtual std::optional<SigningKeyKind> askSigningKeyKind() { return SigningKeyKind::PfxFile; }

    /// The names a signing certificate must carry as its organisation: the
    /// company's, or the author's first and last name in either order.
    struct SignerNames
    {
        QString company;
        QString firstName;
        QString lastName;
    };
    /// The key chooser: the URI of the key on a token the user chose, the
    /// certificates that carry one of names marked; nothing when cancelled.
    /// By default there is no chooser to ask.
    virtual std::optional<QString> chooseTokenKey(const SignerNames &names)
    {
        Q_UNUSED(names);
        return std::nullopt;
    }
};

/// The dialogs of the running program. The front end installs its own at
/// start; the libraries only call through this accessor.
UserDialogs &userDialogs();

/// Installs the dialogs (not owned; must outlive their use). Returns the
/// previous one so a test can restore it.
UserDialogs *setUserDialogs(UserDialogs *dialogs);
