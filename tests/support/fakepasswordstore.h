#pragma once

#include "core/passwordstore.h"

#include <QMap>

/// An in-memory password store: entries by entry name. Switched to
/// unreachable it plays a keyring that does not answer (none running, or
/// the user declined to unlock it).
class FakePasswordStore final : public PasswordStore
{
public:
    static inline const QString UnreachableDetail = QStringLiteral("the test keyring is switched off");

    QMap<QString, QString> entries;
    bool unreachable = false;
    int calls = 0;

    Result read(const QString &product) override
    {
        ++calls;
        if (unreachable)
            return offline();
        const auto found = entries.constFind(entryName(product));
        if (found == entries.cend())
            return {Status::NotFound, QString(), QString()};
        return {Status::Done, *found, QString()};
    }
    Result store(const QString &product, const QString &password) override
    {
        ++calls;
        if (unreachable)
            return offline();
        entries.insert(entryName(product), password);
        return {};
    }
    Result forget(const QString &product) override
    {
        ++calls;
        if (unreachable)
            return offline();
        return entries.remove(entryName(product)) ? Result{} : Result{Status::NotFound, QString(), QString()};
    }

    void reset() { *this = FakePasswordStore(); }

private:
    static Result offline() { return {Status::Unreachable, QString(), UnreachableDetail}; }
};

/// The store every test starts with: reachable and empty (testmain.cpp
/// installs it afresh before each test).
FakePasswordStore &testPasswordStore();
