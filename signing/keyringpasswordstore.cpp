/*
 * Turns reading, storing and forgetting a password into blocking requests to a keyring module that
 * is loaded on first use. The three public calls differ only in the operation and share one path:
 * rule out a known obstacle, fill a request, run it and translate the outcome. An obstacle is kept
 * as text in the object, and later calls return that text without asking the keyring.
 */
#include "signing/keyringpasswordstore.h"

#include "core/messages.h"
#include "core/sharedlibrary.h"
#include "signing/keyring/keyringjob.h"

#include <QCoreApplication>

namespace {

struct KeyringModule
{
    KeyringRunJob run = nullptr;
    QString error; // why the module could not be loaded
};

// Loaded once per process, at the first request, and kept.
const KeyringModule &keyringModule()
{
    static const KeyringModule module = [] {
        KeyringModule loaded;
        SharedLibrary shared(VANTREL_KEYRING_MODULE);
        // The function pointer outlives the local SharedLibrary, so a resolved module has to stay
        // loaded.
        if (shared.resolve("vantrel_keyring_run", loaded.run))
            shared.keepLoaded();
        else
            loaded.error = Msg::KeyringModuleMissing.arg(shared.reason());
        return loaded;
    }();
    return module;
}

} // namespace

KeyringPasswordStore::KeyringPasswordStore(std::chrono::milliseconds timeout, QString service)
    : m_timeout(timeout)
    , m_service(std::move(service))
{
}

PasswordStore::Result KeyringPasswordStore::read(const QString &product)
{
    return run(KeyringOperation::Read, product, QString());
}

PasswordStore::Result KeyringPasswordStore::store(const QString &product, const QString &password)
{
    return run(KeyringOperation::Store, product, password);
}

PasswordStore::Result KeyringPasswordStore::forget(const QString &product)
{
    return run(KeyringOperation::Forget, product, QString());
}

PasswordStore::Result KeyringPasswordStore::run(KeyringOperation operation, const QString &product,
                                                const QString &password)
{
    // Checked first, so that without an application object the module is not even loaded.
    if (m_unreachable.isEmpty() && !QCoreApplication::instance())
        m_unreachable = Msg::KeyringNoEventLoop;
    if (m_unreachable.isEmpty() && !keyringModule().run)
        m_unreachable = keyringModule().error;
    if (!m_unreachable.isEmpty())
        return {Status::Unreachable, QString(), m_unreachable};

    const KeyringRequest request{operation, m_service, entryName(product), password, m_timeout};
    KeyringAnswer answer;
    keyringModule().run(&request, &answer);

    using Outcome = KeyringAnswer::Outcome;
    switch (answer.outcome) {
    case Outcome::Done:
        return {Status::Done, answer.text, QString()};
    // A missing entry is an ordinary answer: m_unreachable stays empty and later requests still go
    // out.
    case Outcome::NotFound:
        return {Status::NotFound, QString(), QString()};
    case Outcome::TimedOut:
        // Whole seconds, at least one: 30000 ms gives 30, while 400 ms divides to 0 and is shown
        // as 1.
        m_unreachable = Msg::KeyringTimedOut.arg(qMax<qint64>(1, m_timeout.count() / 1000));
        break;
    case Outcome::Failed:
        m_unreachable = answer.errorString.isEmpty() ? Msg::KeyringNoAnswer : answer.errorString;
        break;
    }
    return {Status::Unreachable, QString(), m_unreachable};
}
