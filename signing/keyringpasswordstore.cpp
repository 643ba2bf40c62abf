#include "signing/keyringpasswordstore.h"

#include "core/messages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {

using QKeychain::Job;

struct Answer
{
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

// Starts the job and waits for its answer, for at most timeout. A job that
// has not answered by then is left to finish on its own (it deletes itself
// when it does): deleting it while the keyring still works on it is unsafe.
Answer waitFor(Job *job, std::chrono::milliseconds timeout)
{
    job->setAutoDelete(true);
    Answer answer;
    QEventLoop loop;
    QObject::connect(job, &Job::finished, &loop, [&](Job *done) {
        answer.finished = true;
        answer.error = done->error();
        answer.errorString = done->errorString();
        if (const auto *reader = qobject_cast<QKeychain::ReadPasswordJob *>(done))
            answer.text = reader->textData();
        loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    job->start();
    if (!answer.finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return answer;
}

} // namespace

KeyringPasswordStore::KeyringPasswordStore(std::chrono::milliseconds timeout, QString service)
    : m_timeout(timeout)
    , m_service(std::move(service))
{
}

PasswordStore::Result KeyringPasswordStore::read(const QString &product)
{
    return run(Operation::Read, product, QString());
}

PasswordStore::Result KeyringPasswordStore::store(const QString &product, const QString &password)
{
    return run(Operation::Store, product, password);
}

PasswordStore::Result KeyringPasswordStore::forget(const QString &product)
{
    return run(Operation::Forget, product, QString());
}

PasswordStore::Result KeyringPasswordStore::run(Operation operation, const QString &product,
                                                const QString &password)
{
    if (m_unreachable.isEmpty() && !QCoreApplication::instance())
        m_unreachable = Msg::KeyringNoEventLoop;
    if (!m_unreachable.isEmpty())
        return {Status::Unreachable, QString(), m_unreachable};

    Job *job = nullptr;
    switch (operation) {
    case Operation::Read:
        job = new QKeychain::ReadPasswordJob(m_service);
        break;
    case Operation::Store: {
        auto *write = new QKeychain::WritePasswordJob(m_service);
        write->setTextData(password);
        job = write;
        break;
    }
    case Operation::Forget:
        job = new QKeychain::DeletePasswordJob(m_service);
        break;
    }
    job->setKey(entryName(product));
    const Answer answer = waitFor(job, m_timeout);

    if (!answer.finished) {
        m_unreachable = Msg::KeyringTimedOut.arg(qMax<qint64>(1, m_timeout.count() / 1000));
        return {Status::Unreachable, QString(), m_unreachable};
    }
    switch (answer.error) {
    case QKeychain::NoError:
        return {Status::Done, answer.text, QString()};
    case QKeychain::EntryNotFound:
        return {Status::NotFound, QString(), QString()};
    default:
        m_unreachable = answer.errorString.isEmpty() ? Msg::KeyringNoAnswer : answer.errorString;
        return {Status::Unreachable, QString(), m_unreachable};
    }
}
