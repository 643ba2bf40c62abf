#pragma once

#include <QString>

/// Keeps each product's build password outside the settings file: store,
/// read and forget by product name (Program_Name). The editor keeps them in
/// the desktop's keyring, the tests in memory. Every call blocks until it
/// has an answer and never waits without bound.
class PasswordStore
{
public:
    enum class Status {
        Done,        // stored, read or forgotten
        NotFound,    // read or forget: the store holds nothing for that product
        Unreachable, // no store answered: none runs, it is locked, or it timed out
    };

    struct Result
    {
        Status status = Status::Done;
        QString password; // read: what the store holds
        QString detail;   // Unreachable: what went wrong, for the user

        bool reachable() const { return status != Status::Unreachable; }
    };

    virtual ~PasswordStore() = default;

    virtual Result read(const QString &product) = 0;
    virtual Result store(const QString &product, const QString &password) = 0;
    virtual Result forget(const QString &product) = 0;

    /// The one entry name of a product. Settings sections ignore case, so
    /// "My Tool" and "my tool" share their build options; they share the
    /// password entry too.
    static QString entryName(const QString &product) { return product.toCaseFolded(); }
};

/// The password store of the running program. The editor installs the
/// keyring at start; until something is installed, every call answers
/// Unreachable, so passwords stay where they were.
PasswordStore &passwordStore();

/// Installs the store (not owned; must outlive its use; null restores the
/// unreachable one). Returns the previous one so a caller can put it back.
PasswordStore *setPasswordStore(PasswordStore *store);

/// Installs a store while it lives and puts the previous one back.
class InstalledPasswordStore
{
public:
    explicit InstalledPasswordStore(PasswordStore &store)
        : m_previous(setPasswordStore(&store))
    {
    }
    ~InstalledPasswordStore() { setPasswordStore(m_previous); }
    InstalledPasswordStore(const InstalledPasswordStore &) = delete;
    InstalledPasswordStore &operator=(const InstalledPasswordStore &) = delete;

private:
    PasswordStore *m_previous;
};
