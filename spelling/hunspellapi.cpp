#include "spelling/hunspellapi.h"

#include "core/messages.h"
#include "core/sharedlibrary.h"
#include "core/vantrelerror.h"

namespace {

struct Loaded
{
    HunspellApi api;
    QString error; // empty once every function is resolved
};

Loaded load()
{
    Loaded loaded;
    SharedLibrary shared(HUNSPELL_SONAME);
    HunspellApi &api = loaded.api;
    if (shared.resolve("Hunspell_create", api.create) && shared.resolve("Hunspell_destroy", api.destroy)
        && shared.resolve("Hunspell_get_dic_encoding", api.dicEncoding) && shared.resolve("Hunspell_spell", api.spell)
        && shared.resolve("Hunspell_suggest", api.suggest) && shared.resolve("Hunspell_free_list", api.freeList)
        && shared.resolve("Hunspell_add", api.add))
        shared.keepLoaded();
    else
        loaded.error = Msg::SpellingLibraryMissing.arg(shared.reason());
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
