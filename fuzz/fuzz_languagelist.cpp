// Reads the input as the language list. Properties: English comes first and
// the rest is sorted without regard to case; every entry's key holds only
// ASCII letters, digits and "_" and ends in "_Menu"; its tab name is the
// key's start.
#include "fuzzsupport.h"

#include "documents/languagelist.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList list = LanguageList::fromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (list.isEmpty() || list.first() != LanguageList::english())
        Fuzz::fail("English is not first");
    for (qsizetype i = 2; i < list.size(); ++i) {
        if (QString::compare(list.at(i - 1), list.at(i), Qt::CaseInsensitive) > 0)
            Fuzz::fail("the list is not sorted", list.at(i - 1).toUtf8(), list.at(i).toUtf8());
    }
    static const QRegularExpression keyForm(QStringLiteral("^[A-Za-z0-9_]*_Menu$"));
    for (const QString &entry : list) {
        const QString key = LanguageList::languageKey(entry);
        if (!keyForm.match(key).hasMatch())
            Fuzz::fail("a key outside its form", entry.toUtf8(), key.toUtf8());
        if (!key.startsWith(LanguageList::tabName(key)))
            Fuzz::fail("a tab name that is not the key's start", key.toUtf8(), LanguageList::tabName(key).toUtf8());
    }
    return 0;
}
