/*
 * Answers questions about PKCS#11 keys and tokens, leaving URI parsing and token listing to a
 * module loaded on first use. The functions that need it share one process-wide table of entry
 * points and meet a missing module differently: the label stays empty, the PIN test searches the
 * text itself, and listing throws. The URI test and the name comparison work on strings alone.
 */
#include "signing/pkcs11tokens.h"

#include "core/messages.h"
#include "core/sharedlibrary.h"
#include "core/vantrelerror.h"
#include "signing/tokens/tokenreader.h"

namespace {

struct TokensModule
{
    VantrelTokensList list = nullptr;
    VantrelTokensUriLabel uriLabel = nullptr;
    VantrelTokensUriPin uriPin = nullptr;
    QString error; // why the module could not be loaded
};

// Loaded once per process, at the first question, and kept.
const TokensModule &tokensModule()
{
    static const TokensModule module = [] {
        TokensModule loaded;
        SharedLibrary shared(VANTREL_TOKENS_MODULE);
        if (shared.resolve("vantrel_tokens_list", loaded.list) && shared.resolve("vantrel_tokens_uri_label", loaded.uriLabel)
            && shared.resolve("vantrel_tokens_uri_pin", loaded.uriPin)) {
            shared.keepLoaded();
        } else {
            // All or nothing: when a later name fails, the pointers resolved before it are
            // cleared, so no caller sees half a module.
            loaded = TokensModule();
            loaded.error = Msg::TokensModuleMissing.arg(shared.reason());
        }
        return loaded;
    }();
    return module;
}

} // namespace

namespace Pkcs11Tokens {

bool isUri(const QString &key)
{
    return key.startsWith(QLatin1String("pkcs11:"), Qt::CaseInsensitive);
}

QString tokenLabel(const QString &uri)
{
    QString label;
    if (const TokensModule &module = tokensModule(); module.uriLabel)
        module.uriLabel(&uri, &label);
    return label;
}

bool uriHoldsPin(const QString &uri)
{
    const TokensModule &module = tokensModule();
    // A negative answer, or no module at all, leads to the text search below.
    if (const int holds = module.uriPin ? module.uriPin(&uri) : -1; holds >= 0)
        return holds == 1;
    // Unparsed, the library refuses it anyway; a PIN in it is still a PIN.
    const QString query = uri.section(QLatin1Char('?'), 1);
    // Only what follows the first '?' counts: "pkcs11:object=pin-value=x" has no such part and
    // gives false.
    return query.contains(QLatin1String("pin-value="), Qt::CaseInsensitive)
        || query.contains(QLatin1String("pin-source="), Qt::CaseInsensitive);
}

QList<TokenInfo> list(const QString &pin)
{
    const TokensModule &module = tokensModule();
    if (!module.list)
        throw VantrelError(module.error);
    QList<TokenInfo> tokens;
    module.list(&pin, &tokens);
    return tokens;
}

bool organizationMatches(const QString &organization, const QString &company,
                         const QString &firstName, const QString &lastName)
{
    // The comparison is exact: Ann and Lee match "Ann Lee" and "Lee Ann", but not "ann lee".
    return organization == company || organization == firstName + QLatin1Char(' ') + lastName
        || organization == lastName + QLatin1Char(' ') + firstName;
}

} // namespace Pkcs11Tokens
