#pragma once

// One job of the desktop's keyring (QtKeychain on the Secret Service), in a
// module of its own (libvantrel-keyring.so beside the executables) that is
// loaded at the first keyring request: QtKeychain and Qt D-Bus with the
// libraries behind them cost more to load than a whole vantrel-cli run that
// needs no password.

#include <QString>

#include <chrono>

#define VANTREL_KEYRING_MODULE "libvantrel-keyring.so"

enum class KeyringOperation { Read, Store, Forget };

struct KeyringAnswer
{
    enum class Outcome {
        TimedOut, // no answer within the timeout
        Done,     // stored, read or forgotten
        NotFound, // the keyring holds no such entry
        Failed,   // the keyring refused or cannot be reached
    };
    Outcome outcome = Outcome::TimedOut;
    QString errorString; // Failed: the keyring's reason, when it gives one
    QString text;        // Done reading: the password
};

struct KeyringRequest
{
    KeyringOperation operation = KeyringOperation::Read;
    QString service;
    QString key;      // the entry's name
    QString password; // Store: what to keep
    std::chrono::milliseconds timeout{0};
};

/// Starts the job and waits for its answer, for at most the request's
/// timeout, in a local event loop that takes no user input.
using KeyringRunJob = void (*)(const KeyringRequest *request, KeyringAnswer *answer);

extern "C" __attribute__((visibility("default"))) void vantrel_keyring_run(const KeyringRequest *request,
                                                                          KeyringAnswer *answer);
