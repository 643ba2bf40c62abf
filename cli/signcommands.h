#pragma once

class CliCommandLine;

// The signing commands of vantrel-cli. They need no window and create none,
// not even an application object: they run the editor's signing commands
// with the command line's arguments, the messages going to the terminal.

/// sign KEP.xml (--pfx FILE.pfx | --key FILE.pfx|pkcs11:URI) [--chain FILE.pem]
/// [--digest sha1|sha256] [--password-file FILE | --pin-file FILE]
/// [--output OUT.xml] [--ca FILE.pem]: signs (in place without --output),
/// then verifies the signed file, with the messages of the editor's Sign
/// command. Returns the exit status.
int runSign(const CliCommandLine &line);

/// tokens [--pin-file FILE]: lists the present PKCS#11 tokens and, below
/// each, the certificates on it that allow code signing with the URI of
/// their key. Returns the exit status.
int runTokens(const CliCommandLine &line);

/// verify-signature KEP.xml [--ca FILE.pem] [--crl FILE.pem], with the
/// messages of the editor's Verify command. Returns the exit status.
int runVerifySignature(const CliCommandLine &line);
