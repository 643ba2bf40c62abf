// SPDX-License-Identifier: GPL-3.0-or-later
#include "signing/inksealclient.h"

#include "core/filename.h"
#include "core/messages.h"
#include "core/sharedlibrary.h"
#include "core/vantrelerror.h"
#include "inkseal/include/inkseal.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <vector>

namespace {

/// The library's exports. The editor links the library, so this finds
/// it loaded already; vantrel-cli loads it here, at its first signing call,
/// and its other commands never pay for it and its own libraries.
struct Library
{
    decltype(&inkseal_signfile_pfx) signFilePfx = nullptr;
    decltype(&inkseal_signfile_key) signFileKey = nullptr;
    decltype(&inkseal_verifyfile) verifyFile = nullptr;
    decltype(&inkseal_lasterrormsg) lastErrorMsg = nullptr;
};

const Library &library()
{
    static const Library loaded = [] {
        Library library;
        SharedLibrary shared(INKSEAL_SONAME);
        if (!shared.resolve("inkseal_signfile_pfx", library.signFilePfx)
            || !shared.resolve("inkseal_signfile_key", library.signFileKey)
            || !shared.resolve("inkseal_verifyfile", library.verifyFile)
            || !shared.resolve("inkseal_lasterrormsg", library.lastErrorMsg))
            throw VantrelError(Msg::SigningLibraryMissing.arg(shared.reason()));
        shared.keepLoaded();
        return library;
    }();
    return loaded;
}

// Clears the 8-bit copy of the password once the library has had it.
struct WipeOnExit
{
    QByteArray &bytes;
    ~WipeOnExit() { std::fill(bytes.begin(), bytes.end(), '\0'); }
};

// The library cuts a long text at the buffer's size, possibly inside a
// character; drop such a broken tail rather than show a replacement mark.
qsizetype withoutBrokenTail(const char *text, qsizetype length)
{
    qsizetype lead = length;
    int continuation = 0;
    while (lead > 0 && continuation < 3 && (uchar(text[lead - 1]) & 0xC0) == 0x80) {
        --lead;
        ++continuation;
    }
    if (lead == 0)
        return length;
    const uchar first = uchar(text[lead - 1]);
    const int needed = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
    return first >= 0xC0 && continuation < needed ? lead - 1 : length;
}

} // namespace

namespace InkSeal {

int SignFilePfx(const QString &inPath, const QString &outPath, const QString &pfxPath,
                const QString &password)
{
    const QByteArray in = FileName::toNative(inPath);
    const QByteArray out = FileName::toNative(outPath);
    const QByteArray pfx = FileName::toNative(pfxPath);
    QByteArray secret = password.toUtf8();
    const WipeOnExit wipe{secret};
    return library().signFilePfx(in.constData(), out.constData(), pfx.constData(), secret.constData());
}

int SignFileKey(const QString &inPath, const QString &outPath, const QString &key,
                const QString &secret, const QString &chainPath, const QString &digest)
{
    const QByteArray in = QFile::encodeName(inPath);
    const QByteArray out = QFile::encodeName(outPath);
    // A URI is text; a PFX is a path in the file-system encoding.
    const QByteArray keyBytes = key.startsWith(QLatin1String("pkcs11:"), Qt::CaseInsensitive)
        ? key.toUtf8() : QFile::encodeName(key);
    const QByteArray chain = QFile::encodeName(chainPath);
    const QByteArray digestName = digest.toLatin1();
    QByteArray bytes = secret.toUtf8();
    const WipeOnExit wipe{bytes};
    return library().signFileKey(in.constData(), out.constData(), keyBytes.constData(), bytes.constData(),
                                 chain.constData(), digestName.constData());
}

int VerifyFile(const QString &path, const QString &trustedCertsPath, const QString &crlPath)
{
    const QByteArray file = FileName::toNative(path);
    const QByteArray trusted = FileName::toNative(trustedCertsPath);
    const QByteArray crl = FileName::toNative(crlPath);
    return library().verifyFile(file.constData(), trusted.constData(), crl.constData());
}

QString LastSignError()
{
    std::vector<char> buffer(LastErrorBufferSize, '\0');
    library().lastErrorMsg(buffer.data(), LastErrorBufferSize);
    // The library always terminates the text; the last byte stays NUL anyway.
    buffer.back() = '\0';
    const qsizetype length = std::find(buffer.begin(), buffer.end(), '\0') - buffer.begin();
    return QString::fromUtf8(buffer.data(), withoutBrokenTail(buffer.data(), length));
}

} // namespace InkSeal
