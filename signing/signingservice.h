#pragma once

#include "signing/buildoptions.h"

#include <QString>

#include <optional>

/// What a signing step came to: whether the command (or the build) may go
/// on, and the box to show for it, if any.
struct SigningResult
{
    enum class Box { None, Information, Warning, Error };

    bool ok = false;
    Box box = Box::None;
    QString message;
    /// Set when the window should bring the page "&Build Options" to the front.
    bool showBuildOptions = false;
};

/// What a file is signed with: a PFX file and its password, or a key on a
/// PKCS#11 token (its URI) and the token's PIN.
struct SigningKey
{
    QString key;       // the PFX path or the key's URI
    QString secret;    // the password or the PIN
    QString chainFile; // empty: none
    QString digest;    // empty: the key's default
    /// The password-store entry where a remembered PIN is kept; empty: none.
    QString rememberedPinEntry;
};

/// The Build's signing step after its checks: either the result that ends
/// the step before anything is signed, or what to sign with.
struct BuildSigningPlan
{
    std::optional<SigningResult> outcome; // set: the step ends with it
    QString kepFile;
    SigningKey key;
};

/// The signing and verification flows without a window: it signs through
/// libinkseal.so, verifies against one trusted-certificate file and turns the
/// results into the editor's messages. The signing commands (Sign, Verify
/// and Build's signing step) go through it.
class SigningService
{
public:
    /// trustedCertsPath: the PEM file every verification trusts.
    explicit SigningService(QString trustedCertsPath);

    /// The shipped trusted certificates: exeFolder (ending in "/") + "CAcerts.pem".
    static QString shippedTrustedCerts(const QString &exeFolder);

    const QString &trustedCertsPath() const { return m_trustedCerts; }

    /// Signs kepPath into outPath (in place when outPath is empty) and
    /// verifies what was written. In build mode a full success shows nothing.
    SigningResult signFile(const QString &kepPath, const QString &pfxPath, const QString &password,
                           bool build, const QString &outPath = QString()) const;
    /// The same with a PFX file or a key on a token. A PFX without chain
    /// and digest signs as above. A remembered PIN that the token refuses is
    /// forgotten, so that the next build asks instead of trying it again.
    SigningResult signFile(const QString &kepPath, const SigningKey &key, bool build,
                           const QString &outPath = QString()) const;

    /// Checks the signature of kepPath, also against the revocation list
    /// crlPath when one is given (the editor's Verify passes none).
    SigningResult verifyFile(const QString &kepPath, const QString &crlPath = QString()) const;

    /// The Build's signing step: no PFX file and no key URI means no
    /// signing (ok, no box); a blank target is refused; a password field that
    /// trims to "?" asks through userDialogs(), a cancel ending the step
    /// quietly. A key on a token takes the PIN remembered in the password
    /// store, else asks for it (askPin) and keeps it there when asked to.
    SigningResult signForBuild(const BuildOptions &options) const;

    /// The checks of signForBuild, password prompt included, without the
    /// signing, so a window can show its busy cursor around the library call.
    /// A PIN given is used as it is for a key on a token: nothing is asked.
    BuildSigningPlan planBuildSigning(const BuildOptions &options,
                                      const std::optional<QString> &pin = std::nullopt) const;

    /// True when the typed password trims to "?" (blanks and control
    /// characters removed at both ends).
    static bool asksForPassword(const QString &typed);

    /// Asks for the PFX password through userDialogs(); nothing on cancel.
    static std::optional<QString> queryPassword();

    /// The PIN of the token the key URI names: the one remembered in the
    /// password store, else asked for through userDialogs() (and remembered
    /// when the user asks for it); nothing on cancel. key.secret is set, and
    /// key.rememberedPinEntry when the PIN came from or went to the store.
    static bool obtainPin(SigningKey &key);

    /// The password-store entry of the PIN for the token a key URI names.
    static QString pinEntry(const QString &keyUri);

    /// Shows the result's box through userDialogs(); nothing for Box::None.
    static void report(const SigningResult &result);

private:
    QString m_trustedCerts;
};
