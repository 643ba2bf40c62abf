// Compares two versions taken from the input and reads the rest as the
// published update document. Properties: CompareVersions is reflexive and
// antisymmetric, and agrees with itself over a common prefix; the document
// either parses or is refused with a message.
#include "fuzzsupport.h"

#include "core/vantrelerror.h"
#include "commands/updatecheck.h"

namespace {

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::initialize();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // "version \0 version \0 document".
    const QList<QByteArray> parts = bytes.split('\0');
    const QString a = QString::fromUtf8(parts.value(0));
    const QString b = QString::fromUtf8(parts.value(1));
    if (CompareVersions(a, a) != 0)
        Fuzz::fail("a version differs from itself", a.toUtf8());
    if (sign(CompareVersions(a, b)) != -sign(CompareVersions(b, a)))
        Fuzz::fail("the comparison is not antisymmetric", a.toUtf8(), b.toUtf8());
    if (CompareVersions(a + QStringLiteral(".1"), a + QStringLiteral(".1")) != 0)
        Fuzz::fail("a version with a field added differs from itself", a.toUtf8());

    if (parts.size() > 2) {
        try {
            UpdateCheck::ParsePublishedDocument(bytes.mid(parts.at(0).size() + parts.at(1).size() + 2));
        } catch (const VantrelError &) {
            // refused with a message: fine
        }
    }
    return 0;
}
