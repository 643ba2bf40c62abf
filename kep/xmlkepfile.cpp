// SPDX-License-Identifier: GPL-3.0-or-later
#include "kep/xmlkepfile.h"

#include "core/dmmain.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"
#include "kep/htmlpage.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <stdexcept>

namespace {

const QString CompanyInfo = QStringLiteral("Company_Info");
const QString VersionInfo = QStringLiteral("MASTER_KEP_VERSION_INFO");

/// The first top-level element named exactly name, or null.
XmlNode topLevel(const TXMLFile &file, const QString &name)
{
    const XmlNode root = file.XMLDocument().documentElement();
    return root ? root.firstChildElement(name) : XmlNode();
}

struct OSRename
{
    const char *outdated;
    const char *current;
};

// Operating-system names of older files and the entries that replaced them.
// No replacement is itself an outdated name, so one lookup per item suffices.
constexpr OSRename kOSRenames[] = {
    {"Win 3.1x", "WinOther"},
    {"Win95", "WinOther"},
    {"WinME", "WinOther"},
    {"WinNT 3.x", "WinOther"},
    {"WinNT 4.x", "WinOther"},
    {"Windows2000", "Win2000"},
    {"Windows2003", "WinServer"},
    {"Windows Tablet PC Edition 2005", "WinOther"},
    {"Windows Media Center Edition 2005", "WinOther"},
    {"Windows Vista Starter", "WinVista"},
    {"Windows Vista Home Basic", "WinVista"},
    {"Windows Vista Home Premium", "WinVista"},
    {"Windows Vista Business", "WinVista"},
    {"Windows Vista Enterprise", "WinVista"},
    {"Windows Vista Ultimate", "WinVista"},
    {"Windows Vista Home Basic x64", "WinVista x64"},
    {"Windows Vista Home Premium x64", "WinVista x64"},
    {"Windows Vista Business x64", "WinVista x64"},
    {"Windows Vista Enterprise x64", "WinVista x64"},
    {"Windows Vista Ultimate x64", "WinVista x64"},
    {"Windows CE", "WinMobile"},
    {"Windows Mobile 2003", "WinMobile"},
    {"Windows Mobile 2005", "WinMobile"},
    {"AS/400", "Other"},
    {"OS/2", "Other"},
    {"OS/2 Warp", "Other"},
    {"OS/2 Warp 4", "Other"},
    {"MAC 68k", "Mac Other"},
    {"Mac PPC", "Mac Other"},
    {"Mac OS 9", "Mac Other"},
    {"Mac OS X 10.1", "Mac Other"},
    {"Mac OS X 10.2", "Mac Other"},
    {"Mac OS X 10.3", "Mac Other"},
    {"Mac OS X 10.4", "Mac Other"},
    {"Mac OS X 10.5", "Mac Other"},
    {"Palm OS 1.0", "Palm"},
    {"Palm OS 2.0", "Palm"},
    {"Palm OS 2.1", "Palm"},
    {"Palm OS 3.0", "Palm"},
    {"Palm OS 3.1", "Palm"},
    {"Palm OS 3.2", "Palm"},
    {"Palm OS 4.0", "Palm"},
    {"Palm OS 5.0", "Palm"},
    {"Palm OS 6.0", "Palm"},
    {"RIM", "BlackBerry"},
    {"BEOS", "Other"},
};
// Adding or removing a row needs this count changed with it, so a row lost by accident stops the
// build.
static_assert(std::size(kOSRenames) == 46);

// Reads from the application context, which must exist before a template or home page is asked
// for. Without it the call throws instead of returning an empty version.
QString versionString(int index)
{
    if (!dmMain)
        throw std::logic_error("a new KEP document needs the application context (dmMain)");
    return dmMain->VersionString(index);
}

// Tab, CR and LF are among these, so a list spread over several lines splits at its breaks as
// well. The NUL character is not counted and stays part of an item.
bool isControlChar(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 31;
}

/// Splits a comma list: control characters before an item are skipped, an
/// item opening with a double quote is a quoted string (a doubled quote
/// stands for one), any other item runs to the next comma or control
/// character; items are trimmed of blanks. An empty item between two commas
/// stays, a trailing comma adds none.
/// The item as the joined list must hold it to split back into the same
/// item: as it is, or quoted (quotes doubled) when it holds a comma or a
/// control character or opens with a quote, as only a quoted item of the
/// file can. So adjusting an adjusted list changes nothing.
QString joinableItem(const QString &item)
{
    // Blanks inside an item need no quotes, so "Palm OS" stays as it is, while "a,b" with its
    // comma must be quoted. A quote further inside is harmless, because splitItems() gives it a
    // meaning only at the start of an item.
    const bool plain = !item.contains(QLatin1Char(',')) && !item.startsWith(QLatin1Char('"'))
        && std::none_of(item.cbegin(), item.cend(), isControlChar);
    if (plain)
        return item;
    QString quoted = item;
    // Inner quotes are doubled before the outer pair is added, or the outer ones would be doubled
    // too. The item a,"b" becomes "a,""b""".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Each pass of the outer loop reads one item and the comma behind it. The text "a, b,,c," gives a,
// b, an empty item and c. Control characters part items like commas but leave no empty item
// between them, so a line break after a comma adds nothing.
QStringList splitItems(const QString &value)
{
    QStringList items;
    const qsizetype n = value.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && isControlChar(value.at(i)))
            ++i;
        // Reached when only control characters were left; they make no item.
        if (i >= n)
            break;
        QString item;
        // The quote must be the item's first character. With a blank before it, the item is read
        // as an unquoted one and keeps its quotes.
        if (value.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (value.at(i) == QLatin1Char('"')) {
                    // Two quotes in a row give one in the item and reading goes on; a single one
                    // closes it. When the closing quote is missing, the item runs to the end of
                    // the value, commas included.
                    if (i + 1 < n && value.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += value.at(i++);
            }
            // Whatever follows the closing quote belongs to no item.
            while (i < n && value.at(i) != QLatin1Char(',') && !isControlChar(value.at(i)))
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && value.at(i) != QLatin1Char(',') && !isControlChar(value.at(i)))
                ++i;
            item = value.mid(start, i - start);
        }
        // Quoted items are trimmed as well, so blanks just inside the quotes are lost. Only the
        // blank itself is removed here.
        while (!item.isEmpty() && item.front() == QLatin1Char(' '))
            item.remove(0, 1);
        while (!item.isEmpty() && item.back() == QLatin1Char(' '))
            item.chop(1);
        items << item;
        // Only a comma is consumed. A control character that ended the item is left for the skip
        // at the top of the next pass.
        if (i < n && value.at(i) == QLatin1Char(','))
            ++i;
    }
    return items;
}

} // namespace

// A new document starts with the header section alone; Compose() adds the company and program
// sections behind it. The version strings are read at each call, so the application context must
// be set up by then.
QString TXMLKEPFile::GetTemplate() const
{
    const QString versionInfo = QStringLiteral(
        "Keyed Entry Profile, or KEP for short, is a data set that is used by shareware authors "
        "to disseminate information to anyone interested in their software products. "
        "To find out more go to ");
    QStringList lines;
    // Where two values go into one line, they are passed to a single arg() call, which fills both
    // places in one pass. A percent sign inside the first value is then not mistaken for the place
    // of the second.
    lines << QStringLiteral("<XML_DIZ_INFO>") << QStringLiteral("<MASTER_KEP_VERSION_INFO>")
          << QStringLiteral("<MASTER_KEP_VERSION>%1</MASTER_KEP_VERSION>").arg(versionString(VersionKey::KEPVersion))
          << QStringLiteral("<MASTER_KEP_EDITOR>Vantrel %1 %2</MASTER_KEP_EDITOR>")
                 .arg(versionString(VersionKey::FileVersion), EditorHomePage())
          << QStringLiteral("<MASTER_KEP_INFO>%1%2</MASTER_KEP_INFO>").arg(versionInfo, FormatInfoPage())
          << QStringLiteral("</MASTER_KEP_VERSION_INFO>") << QStringLiteral("</XML_DIZ_INFO>");
    return lines.join(QStringLiteral("\r\n"));
}

QString TXMLKEPFile::EditorHomePage()
{
    return versionString(VersionKey::HomePage);
}

QString TXMLKEPFile::FormatInfoPage()
{
    return QStringLiteral("https://kep.example.org/");
}

QString TXMLKEPFile::GetFileVersion() const
{
    return GetNodeText(QStringLiteral("MASTER_KEP_VERSION_INFO/MASTER_KEP_VERSION"));
}

QString TXMLKEPFile::GetRootName() const
{
    return QStringLiteral("XML_DIZ_INFO");
}

// Does nothing when the company has no such section, when this document has no root or when the
// section is already here, so a second call adds no duplicate.
void TXMLKEPFile::ComposeCompany(const TXMLCompany &company)
{
    const XmlNode source = topLevel(company, CompanyInfo);
    XmlNode root = XMLDocument().documentElement();
    if (!source || !root || root.firstChildElement(CompanyInfo))
        return;
    // A deep copy keeps the two documents independent: later changes to the company document do
    // not reach this one.
    root.appendDeepCopy(source);
}

void TXMLKEPFile::ComposeProgram(const TXMLProgram &program)
{
    const XmlNode programRoot = program.XMLDocument().documentElement();
    XmlNode root = XMLDocument().documentElement();
    if (!programRoot || !root)
        return;
    // Sections are appended in the program's own order. Nodes that are no elements, such as
    // comments between sections, are not copied.
    for (XmlNode section = programRoot.firstChild(); section; section = section.nextSibling()) {
        if (!section.isElement())
            continue;
        const QString name = section.name();
        // These two are left out whatever their letter case, and this document gets no trace of
        // them.
        if (name.compare(QLatin1String("AppVerInfo"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("CompanyName"), Qt::CaseInsensitive) == 0)
            continue;
        // The first section of a name wins, the header and the company's included.
        if (root.firstChildElement(name))
            continue;
        root.appendDeepCopy(section);
    }
}

void TXMLKEPFile::Compose(const TXMLCompany &company, const TXMLProgram &program)
{
    // The company goes first so that its section precedes the program's and wins over a
    // Company_Info the program document might carry.
    ComposeCompany(company);
    ComposeProgram(program);
}

void TXMLKEPFile::ExtractCompany(TXMLCompany &company) const
{
    const XmlNode source = topLevel(*this, CompanyInfo);
    XmlNode target = company.XMLDocument().documentElement();
    // Tested before anything is removed, so a file without company data leaves the company
    // document as it was.
    if (!source || !target)
        return;
    target.removeAllChildren();
    target.appendDeepCopy(source);
    // The old children are gone by now, so the document has to bind its fields again to the nodes
    // just copied in.
    company.AssignNodes();
}

void TXMLKEPFile::ExtractProgram(TXMLProgram &program) const
{
    const XmlNode root = XMLDocument().documentElement();
    XmlNode target = program.XMLDocument().documentElement();
    if (!target)
        return;
    // Unlike ExtractCompany(), this clears the target even when nothing follows to fill it, so no
    // section of the previous program remains.
    target.removeAllChildren();
    if (root) {
        for (XmlNode section = root.firstChild(); section; section = section.nextSibling()) {
            if (!section.isElement())
                continue;
            const QString name = section.name();
            // Everything else is taken over, sections of extensions included, and repeated names
            // are all kept, since there is no check for duplicates as in ComposeProgram().
            if (name.compare(VersionInfo, Qt::CaseInsensitive) == 0
                || name.compare(CompanyInfo, Qt::CaseInsensitive) == 0)
                continue;
            target.appendDeepCopy(section);
        }
    }
    // Runs even for an emptied document, so that no field stays bound to a removed node.
    program.AssignNodes();
}

void TXMLKEPFile::Extract(TXMLCompany &company, TXMLProgram &program) const
{
    ExtractCompany(company);
    ExtractProgram(program);
}

bool TXMLKEPFile::IsReservedSectionName(const QString &name)
{
    static const QStringList reserved{QStringLiteral("XML_DIZ_INFO"),
                                      VersionInfo,
                                      CompanyInfo,
                                      QStringLiteral("Program_Info"),
                                      QStringLiteral("Program_Descriptions"),
                                      QStringLiteral("Web_Info"),
                                      QStringLiteral("Permissions"),
                                      QStringLiteral("AppVerInfo"),
                                      QStringLiteral("CompanyName")};
    // Compared without regard to letter case, so "permissions" is refused to an extension just
    // like "Permissions".
    return reserved.contains(name, Qt::CaseInsensitive);
}

QString TXMLKEPFile::GetProgramVersion() const
{
    return GetNodeText(QStringLiteral("Program_Info/Program_Version"));
}

QString TXMLKEPFile::GetPrimaryDownloadURL() const
{
    return GetNodeText(QStringLiteral("Web_Info/Download_URLs/Primary_Download_URL"));
}

// This and the three methods below pass the document on to HtmlPage, which does the filling, so a
// change to the marker rules belongs there.
QString TXMLKEPFile::FillTemplateLine(const QString &line) const
{
    return HtmlPage::FillTemplateLine(*this, line);
}

void TXMLKEPFile::FillTemplateLines(QStringList &lines) const
{
    HtmlPage::FillTemplateLines(*this, lines);
}

bool TXMLKEPFile::LoadAndFillTemplate(QStringList &lines, const QString &folder) const
{
    return HtmlPage::LoadAndFillTemplate(*this, lines, folder);
}

void TXMLKEPFile::BuildSummaryTable(QStringList &lines, const QString &emptyMarker) const
{
    HtmlPage::BuildSummaryTable(*this, lines, emptyMarker);
}

// The list is split, each item is looked up by its whole name, and the result is written back only
// if at least one name was replaced. "Win95,Win2000,WinME" becomes WinOther, Win2000, WinOther and
// is stored as "WinOther,Win2000".
bool TXMLKEPFile::AdjustOSList(QString &value)
{
    // Built once, at the first call. The keys are case-folded, so items must be folded the same
    // way before the lookup, and "WIN95" is found too.
    static const QHash<QString, QString> renames = [] {
        QHash<QString, QString> map;
        for (const OSRename &r : kOSRenames)
            map.insert(QString::fromLatin1(r.outdated).toCaseFolded(), QString::fromLatin1(r.current));
        return map;
    }();

    QStringList items = splitItems(value);
    bool changed = false;
    for (QString &item : items) {
        const auto found = renames.constFind(item.toCaseFolded());
        if (found != renames.cend()) {
            item = *found;
            changed = true;
        }
    }
    // A list without an outdated name keeps its blanks, quotes and even its duplicates: "WinXP,
    // WinXP" is not touched, as duplicates are removed only after a replacement.
    if (!changed)
        return false;

    // Done after the renaming, because several old names can share one new entry. The first
    // occurrence keeps its place and spelling, and later ones that differ only in letter case are
    // dropped.
    QStringList unique;
    QSet<QString> seen;
    for (const QString &item : std::as_const(items)) {
        const QString key = item.toCaseFolded();
        if (!seen.contains(key)) {
            seen.insert(key);
            // The item is quoted only when it is stored; the comparison above uses its bare text,
            // so quoted and unquoted forms of one name count as equal.
            unique << joinableItem(item);
        }
    }
    value = unique.join(QLatin1Char(','));
    return true;
}
