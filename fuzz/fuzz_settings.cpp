// Reads the input as the settings file, then writes one value under a
// section and a key taken from the input (any characters), as a program
// name and a recent-file path would be. Properties: the value reads back
// exactly under that name from a fresh reader, and every other value of the
// file reads as it did before.
#include "fuzzsupport.h"

#include "core/inifile.h"
#include "core/vantrelerror.h"

#include <QFile>

#include <map>

namespace {

using Values = std::map<std::pair<QString, QString>, QString>;

QString folded(const QString &name)
{
    return name.toCaseFolded();
}

Values readAll(const TIniFile &ini)
{
    Values values;
    for (const QString &section : ini.ReadSections()) {
        for (const QString &key : ini.ReadSection(section)) {
            const auto name = std::make_pair(folded(section), folded(key));
            if (!values.count(name)) // the first of two equal names governs
                values[name] = ini.ReadString(section, key);
        }
    }
    return values;
}

QByteArray listed(const Values &values)
{
    QByteArray text;
    for (const auto &[name, value] : values)
        text += "[" + name.first.toUtf8().toPercentEncoding() + "] " + name.second.toUtf8().toPercentEncoding() + "="
            + value.toUtf8().toPercentEncoding() + "\n";
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::initialize();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // "file \0 section \0 key": the names are the input's last two parts.
    const QList<QByteArray> parts = bytes.split('\0');
    if (parts.size() < 3)
        return 0;
    const QString section = QString::fromUtf8(parts.at(parts.size() - 2));
    const QString key = QString::fromUtf8(parts.at(parts.size() - 1));
    const QByteArray file = bytes.left(bytes.size() - parts.last().size() - parts.at(parts.size() - 2).size() - 2);
    const QString path = Fuzz::writeInput(QStringLiteral("settings.ini"), file);

    Values before;
    {
        TIniFile ini(path);
        before = readAll(ini);
        try {
            ini.WriteString(section, key, QStringLiteral("fuzz value"));
        } catch (const VantrelError &) {
            if (!section.isEmpty() && !key.isEmpty())
                Fuzz::fail("a name was refused", section.toUtf8(), key.toUtf8());
            return 0;
        }
    }
    const TIniFile again(path);
    if (again.ReadString(section, key) != QStringLiteral("fuzz value"))
        Fuzz::fail("the written value does not read back", Fuzz::readFile(path), again.ReadString(section, key).toUtf8());
    Values after = readAll(again);
    after.erase(std::make_pair(folded(section), folded(key)));
    before.erase(std::make_pair(folded(section), folded(key)));
    if (before != after)
        Fuzz::fail("another value changed", listed(before), listed(after));
    return 0;
}
