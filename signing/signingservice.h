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

/// The Build's signing step after its checks: either the result that ends
/// the step before anything is signed, or what to sign with.
struct BuildSigningPlan
{
    std::optional<SigningResult> outcome; // set: the step ends with it
    QString kepFile;
    QString pfxFile;
    QString password;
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

    /// Checks the signature of kepPath, also against the revocation list
    /// crlPath when one is given (the editor's Verify passes none).
    SigningResult verifyFile(const QString &kepPath, const QString &crlPath = QString()) const;

    /// The Build's signing step: no PFX file means no signing (ok, no box);
    /// a blank target is refused; a password field that trims to "?" asks
    /// through userDialogs(), a cancel ending the step quietly.
    SigningResult signForBuild(const BuildOptions &options) const;

    /// The checks of signForBuild, password prompt included, without the
    /// signing, so a window can show its busy cursor around the library call.
    BuildSigningPlan planBuildSigning(const BuildOptions &options) const;

    /// True when the typed password trims to "?" (blanks and control
    /// characters removed at both ends).
    static bool asksForPassword(const QString &typed);

    /// Asks for the PFX password through userDialogs(); nothing on cancel.
    static std::optional<QString> queryPassword();

    /// Shows the result's box through userDialogs(); nothing for Box::None.
    static void report(const SigningResult &result);

private:
    QString m_trustedCerts;
};
