/*
 * Holds one process-wide pointer to the current password store; it is never null, because a
 * fallback object answering Unreachable takes the place of a missing store.
 */
#include "core/passwordstore.h"

#include "core/messages.h"

namespace {

// Before a front end installs one, nothing can be kept anywhere safe.
class NoPasswordStore final : public PasswordStore
{
public:
    Result read(const QString &) override { return unreachable(); }
    Result store(const QString &, const QString &) override { return unreachable(); }
    Result forget(const QString &) override { return unreachable(); }

private:
    static Result unreachable() { return {Status::Unreachable, QString(), Msg::KeyringNotSetUp}; }
};

NoPasswordStore g_noStore;
PasswordStore *g_store = &g_noStore;

} // namespace

PasswordStore &passwordStore()
{
    return *g_store;
}

PasswordStore *setPasswordStore(PasswordStore *store)
{
    // The fallback is reported as null, and passing null back selects it again, so nested installs
    // unwind to it.
    PasswordStore *previous = g_store == &g_noStore ? nullptr : g_store;
    g_store = store ? store : &g_noStore;
    return previous;
}
