// Fills the input as an HTML template from a KEP document whose values come
// from the input too, and builds the summary table. Property: a value never
// adds markup: apart from the "<br>" of its line breaks, the page holds no
// more "<" than the template.
#include "fuzzsupport.h"

#include "core/vantrelerror.h"
#include "kep/htmlpage.h"
#include "kep/xmlkepfile.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::initialize();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // "template \0 value": the value goes into two fields the template may name.
    const qsizetype split = bytes.indexOf('\0');
    const QString templateText = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    const QString value = split < 0 ? QString() : QString::fromUtf8(bytes.mid(split + 1));

    const auto kep = TXMLFile::Create<TXMLKEPFile>();
    kep->SetNodeText(QStringLiteral("Program_Info/Program_Name"), value);
    kep->SetNodeText(QStringLiteral("Company_Info/Company_Name"), value);

    QStringList lines = templateText.split(QLatin1Char('\n'));
    const qsizetype before = templateText.count(QLatin1Char('<'));
    try {
        kep->FillTemplateLines(lines);
    } catch (const VantrelError &) {
        return 0; // a marker naming a section: refused with a message
    }
    // A line break of a value becomes "<br>": the one tag a value may add.
    if (lines.join(QLatin1Char('\n')).remove(QStringLiteral("<br>")).count(QLatin1Char('<')) > before)
        Fuzz::fail("a value added markup to the page", templateText.toUtf8(), lines.join(QLatin1Char('\n')).toUtf8());

    QStringList table;
    kep->BuildSummaryTable(table, QStringLiteral("&nbsp;"));
    return 0;
}
