#pragma once

#include <QString>

/// A shared library opened at run time instead of linked, for code that most
/// runs never call: those runs never pay for loading it and the libraries it
/// pulls in. Its symbols stay local, so they never stand in for anyone
/// else's. The library is closed with this object unless keepLoaded() was
/// called.
class SharedLibrary
{
public:
    /// Opens the library of that name as the dynamic loader looks it up (the
    /// executable's run path first, so the program folder). On failure
    /// isLoaded() is false and reason() says why.
    explicit SharedLibrary(const char *name);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    bool isLoaded() const { return m_handle != nullptr; }

    /// Sets slot to the library's function of that name. False when the
    /// library is not loaded or has no such function; reason() then says why.
    template<typename Function>
    bool resolve(const char *symbol, Function &slot)
    {
        slot = reinterpret_cast<Function>(address(symbol));
        return slot != nullptr;
    }

    /// Why the library or the last function could not be had: the loader's
    /// text, else the name that failed.
    const QString &reason() const { return m_reason; }

    /// Leaves the library loaded to the end of the process: a function taken
    /// from it may still be called while static objects are destroyed.
    void keepLoaded() { m_kept = true; }

private:
    void *address(const char *symbol);

    void *m_handle = nullptr;
    bool m_kept = false;
    QString m_reason;
};
