#pragma once

#include <QString>

#include <hunspell/hunspell.h>

/// The Hunspell functions the spell checker calls, resolved from the shared
/// library when the first dictionary is loaded: most runs of the editor and
/// of vantrel-cli check no spelling and so never pay for loading it.
struct HunspellApi
{
    decltype(&::Hunspell_create) create = nullptr;
    decltype(&::Hunspell_destroy) destroy = nullptr;
    decltype(&::Hunspell_get_dic_encoding) dicEncoding = nullptr;
    decltype(&::Hunspell_spell) spell = nullptr;
    decltype(&::Hunspell_suggest) suggest = nullptr;
    decltype(&::Hunspell_free_list) freeList = nullptr;
    decltype(&::Hunspell_add) add = nullptr;
};

/// The process's Hunspell, loaded at the first call and kept to the end of
/// the process. Raises VantrelError naming the reason when the library
/// cannot be loaded (the outcome of the first call is kept).
const HunspellApi &hunspellApi();
