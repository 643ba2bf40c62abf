#pragma once

// The PKCS#11 tokens read through libp11 and p11-kit, in a module of its own
// (libvantrel-tokens.so beside the executables) that is loaded at the first
// question about a token or a key URI: libp11, p11-kit and libcrypto cost
// more to load than a whole vantrel-cli run that signs with no token.

#include "signing/pkcs11tokens.h"

#define VANTREL_TOKENS_MODULE "libvantrel-tokens.so"

/// Every present token (see Pkcs11Tokens::list).
using VantrelTokensList = void (*)(const QString *pin, QList<TokenInfo> *tokens);
/// The token label the URI names; empty when it names none or does not parse.
using VantrelTokensUriLabel = void (*)(const QString *uri, QString *label);
/// 1 when the URI carries a PIN, 0 when not, -1 when it does not parse.
using VantrelTokensUriPin = int (*)(const QString *uri);

extern "C" {
__attribute__((visibility("default"))) void vantrel_tokens_list(const QString *pin, QList<TokenInfo> *tokens);
__attribute__((visibility("default"))) void vantrel_tokens_uri_label(const QString *uri, QString *label);
__attribute__((visibility("default"))) int vantrel_tokens_uri_pin(const QString *uri);
}
