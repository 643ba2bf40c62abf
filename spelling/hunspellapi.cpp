#include "spelling/hunspellapi.h"

#include "core/messages.h"
#include "core/vantrelerror.h"

#include <dlfcn.h>

namespace {

struct Loaded
{
    HunspellApi api;
    QString error; // empty once every function is resolved
};

template<typename Function>
bool resolve(void *library, const char *name, Function &slot)
{
    slot = reinterpret_cast<Function>(dlsym(library, name));
    return slot != nullptr;
}

Loaded load()
{
    Loaded loaded;
    // Local: the library's symbols must not stand in for anyone else's.
    void *library = dlopen(HUNSPELL_SONAME, RTLD_NOW | RTLD_LOCAL);
    HunspellApi &api = loaded.api;
    const bool complete = library && resolve(library, "Hunspell_create", api.create)
        && resolve(library, "Hunspell_destroy", api.destroy)
        && resolve(library, "Hunspell_get_dic_encoding", api.dicEncoding)
        && resolve(library, "Hunspell_spell", api.spell) && resolve(library, "Hunspell_suggest", api.suggest)
        && resolve(library, "Hunspell_free_list", api.freeList) && resolve(library, "Hunspell_add", api.add);
    if (!complete) {
        const char *reason = dlerror();
        loaded.error = Msg::SpellingLibraryMissing.arg(QString::fromLocal8Bit(reason ? reason : HUNSPELL_SONAME));
    }
    return loaded;
}

} // namespace

const HunspellApi &hunspellApi()
{
    static const Loaded loaded = load();
    if (!loaded.error.isEmpty())
        throw VantrelError(loaded.error);
    return loaded.api;
}
