/*
 * Runs one keyring request as a QtKeychain job and holds the caller until the job answers or the
 * timeout passes. The request becomes a job whose finished signal fills the caller's answer and
 * ends a local event loop; a timer ends the same loop when no answer comes, leaving the answer at
 * its initial TimedOut.
 */
#include "signing/keyring/keyringjob.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {

using QKeychain::Job;

Job *newJob(KeyringOperation operation, const QString &service, const QString &password)
{
    switch (operation) {
    case KeyringOperation::Read:
        return new QKeychain::ReadPasswordJob(service);
    case KeyringOperation::Store: {
        auto *write = new QKeychain::WritePasswordJob(service);
        write->setTextData(password);
        return write;
    }
    case KeyringOperation::Forget:
        break;
    }
    return new QKeychain::DeletePasswordJob(service);
}

KeyringAnswer::Outcome outcomeOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return KeyringAnswer::Outcome::Done;
    case QKeychain::EntryNotFound:
        return KeyringAnswer::Outcome::NotFound;
    default:
        return KeyringAnswer::Outcome::Failed;
    }
}

} // namespace

// A job that has not answered by the timeout is left to finish on its own (it
// deletes itself when it does): deleting it while the keyring still works on
// it is unsafe.
extern "C" void vantrel_keyring_run(const KeyringRequest *request, KeyringAnswer *answer)
{
    Job *job = newJob(request->operation, request->service, request->password);
    job->setKey(request->key);
    job->setAutoDelete(true);
    *answer = KeyringAnswer();
    bool finished = false;
    QEventLoop loop;
    // The loop is the connection's context: its destruction on return cuts the connection, so a
    // late answer cannot reach the references captured here.
    QObject::connect(job, &Job::finished, &loop, [&](Job *done) {
        finished = true;
        answer->outcome = outcomeOf(done->error());
        answer->errorString = done->errorString();
        if (const auto *reader = qobject_cast<QKeychain::ReadPasswordJob *>(done))
            answer->text = reader->textData();
        loop.quit();
    });
    QTimer::singleShot(request->timeout, &loop, &QEventLoop::quit);
    job->start();
    // A quit() before exec() has no effect, so a job that finished inside start() would otherwise
    // wait for the timer.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}
