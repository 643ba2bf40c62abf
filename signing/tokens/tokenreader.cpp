#include "signing/tokens/tokenreader.h"

#include <libp11.h>
#include <p11-kit/p11-kit.h>
#include <p11-kit/uri.h>

#include <openssl/asn1.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QByteArray>
#include <QFile>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeC { void operator()(void *p) const { std::free(p); } };
using CText = std::unique_ptr<char, FreeC>;
struct FreeUri { void operator()(P11KitUri *uri) const { p11_kit_uri_free(uri); } };
using Uri = std::unique_ptr<P11KitUri, FreeUri>;

Uri parseUri(const QString &text)
{
    Uri uri(p11_kit_uri_new());
    if (!uri || p11_kit_uri_parse(text.toUtf8().constData(), P11_KIT_URI_FOR_ANY, uri.get()) != P11_KIT_URI_OK)
        return nullptr;
    return uri;
}

QString fixedText(const unsigned char *field, size_t size)
{
    size_t length = size;
    while (length > 0 && field[length - 1] == ' ')
        --length;
    return QString::fromUtf8(reinterpret_cast<const char *>(field), qsizetype(length));
}

void pad(unsigned char *field, size_t size, const char *text)
{
    const size_t length = text ? std::strlen(text) : 0;
    std::memset(field, ' ', size);
    std::memcpy(field, text ? text : "", std::min(length, size));
}

QString nameEntry(const X509_NAME *name, int nid)
{
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0)
        return QString();
    unsigned char *utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
    if (length < 0)
        return QString();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(utf8), length);
    OPENSSL_free(utf8);
    return text;
}

bool allowsCodeSigning(X509 *cert)
{
    auto *usage = static_cast<EXTENDED_KEY_USAGE *>(X509_get_ext_d2i(cert, NID_ext_key_usage, nullptr, nullptr));
    bool allowed = false;
    for (int i = 0; usage && i < sk_ASN1_OBJECT_num(usage); ++i)
        allowed = allowed || OBJ_obj2nid(sk_ASN1_OBJECT_value(usage, i)) == NID_code_sign;
    EXTENDED_KEY_USAGE_free(usage);
    return allowed;
}

QDateTime notAfter(X509 *cert)
{
    tm time{};
    if (ASN1_TIME_to_tm(X509_get0_notAfter(cert), &time) != 1)
        return QDateTime();
    return QDateTime(QDate(time.tm_year + 1900, time.tm_mon + 1, time.tm_mday),
                     QTime(time.tm_hour, time.tm_min, time.tm_sec), Qt::UTC);
}

// The key beside the certificate: same ID and label, on this token.
QString keyUri(const PKCS11_TOKEN &token, const PKCS11_CERT &cert)
{
    Uri uri(p11_kit_uri_new());
    if (!uri)
        return QString();
    CK_TOKEN_INFO *info = p11_kit_uri_get_token_info(uri.get());
    pad(info->label, sizeof info->label, token.label);
    pad(info->manufacturerID, sizeof info->manufacturerID, token.manufacturer);
    pad(info->model, sizeof info->model, token.model);
    pad(info->serialNumber, sizeof info->serialNumber, token.serialnr);
    CK_OBJECT_CLASS privateKey = CKO_PRIVATE_KEY;
    CK_ATTRIBUTE type = {CKA_CLASS, &privateKey, sizeof privateKey};
    p11_kit_uri_set_attribute(uri.get(), &type);
    if (cert.id_len > 0) {
        CK_ATTRIBUTE id = {CKA_ID, cert.id, CK_ULONG(cert.id_len)};
        p11_kit_uri_set_attribute(uri.get(), &id);
    }
    if (cert.label) {
        CK_ATTRIBUTE label = {CKA_LABEL, cert.label, CK_ULONG(std::strlen(cert.label))};
        p11_kit_uri_set_attribute(uri.get(), &label);
    }
    char *text = nullptr;
    if (p11_kit_uri_format(uri.get(), P11_KIT_URI_FOR_OBJECT_ON_TOKEN, &text) != P11_KIT_URI_OK)
        return QString();
    const CText owned(text);
    return QString::fromUtf8(text);
}

TokenCertificate describe(const PKCS11_TOKEN &token, const PKCS11_CERT &cert)
{
    TokenCertificate shown;
    shown.organization = nameEntry(X509_get_subject_name(cert.x509), NID_organizationName);
    const X509_NAME *issuer = X509_get_issuer_name(cert.x509);
    shown.issuer = nameEntry(issuer, NID_commonName);
    if (shown.issuer.isEmpty())
        shown.issuer = nameEntry(issuer, NID_organizationName);
    shown.validUntil = notAfter(cert.x509);
    shown.label = QString::fromUtf8(cert.label);
    shown.keyUri = keyUri(token, cert);
    return shown;
}

TokenInfo readToken(const QString &module, PKCS11_SLOT &slot, const QByteArray &pin)
{
    const PKCS11_TOKEN &token = *slot.token;
    TokenInfo info;
    info.module = module;
    info.label = QString::fromUtf8(token.label);
    info.serial = QString::fromUtf8(token.serialnr);
    info.needsPin = token.loginRequired;
    info.pinPad = token.secureLogin;
    // One try, and only when a PIN was given for it.
    if (!pin.isEmpty() && token.loginRequired && !token.userPinLocked)
        info.pinRefused = PKCS11_login(&slot, 0, pin.constData()) < 0;

    PKCS11_CERT *certs = nullptr;
    unsigned int count = 0;
    if (PKCS11_enumerate_certs(slot.token, &certs, &count) == 0) {
        for (unsigned int i = 0; i < count; ++i) {
            if (certs[i].x509 && allowsCodeSigning(certs[i].x509))
                info.certificates.append(describe(token, certs[i]));
        }
    }
    return info;
}

void listModule(const QString &module, const QByteArray &pin, QList<TokenInfo> &tokens)
{
    PKCS11_CTX *ctx = PKCS11_CTX_new();
    if (!ctx)
        return;
    if (PKCS11_CTX_load(ctx, QFile::encodeName(module).constData()) == 0) {
        PKCS11_SLOT *slotList = nullptr;
        unsigned int count = 0;
        if (PKCS11_enumerate_slots(ctx, &slotList, &count) == 0) {
            for (unsigned int i = 0; i < count; ++i) {
                if (slotList[i].token && slotList[i].token->initialized)
                    tokens.append(readToken(module, slotList[i], pin));
            }
            PKCS11_release_all_slots(ctx, slotList, count);
        }
        PKCS11_CTX_unload(ctx);
    }
    PKCS11_CTX_free(ctx);
}

bool namesProxy(CK_FUNCTION_LIST *module, const char *option)
{
    const CText value(p11_kit_config_option(module, option));
    return value && QString::fromUtf8(value.get()).split(QLatin1Char(','), Qt::SkipEmptyParts)
                        .contains(QStringLiteral("p11-kit-proxy"));
}

// The modules the proxy loads: those not kept out of it by their configuration.
QStringList proxiedModules()
{
    QStringList files;
    CK_FUNCTION_LIST **modules = p11_kit_modules_load(nullptr, 0);
    for (CK_FUNCTION_LIST **m = modules; m && *m; ++m) {
        const CText enabled(p11_kit_config_option(*m, "enable-in"));
        if (namesProxy(*m, "disable-in") || (enabled && !namesProxy(*m, "enable-in")))
            continue;
        const CText file(p11_kit_module_get_filename(*m));
        if (file)
            files.append(QFile::decodeName(file.get()));
    }
    if (modules)
        p11_kit_modules_release(modules);
    return files;
}

} // namespace

extern "C" void vantrel_tokens_list(const QString *pin, QList<TokenInfo> *tokens)
{
    QByteArray secret = pin->toUtf8();
    tokens->clear();
    for (const QString &module : proxiedModules())
        listModule(module, secret, *tokens);
    secret.fill('\0');
}

extern "C" void vantrel_tokens_uri_label(const QString *uri, QString *label)
{
    const Uri parsed = parseUri(*uri);
    if (!parsed) {
        label->clear();
        return;
    }
    const CK_TOKEN_INFO *info = p11_kit_uri_get_token_info(parsed.get());
    *label = fixedText(info->label, sizeof info->label);
}

extern "C" int vantrel_tokens_uri_pin(const QString *uri)
{
    const Uri parsed = parseUri(*uri);
    if (!parsed)
        return -1;
    return p11_kit_uri_get_pin_value(parsed.get()) || p11_kit_uri_get_pin_source(parsed.get()) ? 1 : 0;
}
