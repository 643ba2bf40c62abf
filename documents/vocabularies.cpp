// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/vocabularies.h"

#include <array>
#include <utility>

namespace Vocabularies {

// The list is a function-local static: built at the first call, then kept until the program ends.
// Callers may keep the reference, and no list depends on the start-up order of other files. The
// other list functions here work the same way.
const QStringList &ProgramTypes()
{
    // The order is the list's own and not alphabetical; code that stores or selects by index
    // depends on it.
    static const QStringList list{
        QStringLiteral("Shareware"), QStringLiteral("Freeware"), QStringLiteral("Adware"),
        QStringLiteral("Demo"), QStringLiteral("Commercial"), QStringLiteral("Data Only"),
    };
    return list;
}

const QStringList &ReleaseStatuses()
{
    static const QStringList list{
        QStringLiteral("Major Update"), QStringLiteral("Minor Update"), QStringLiteral("New Release"),
        QStringLiteral("Beta"), QStringLiteral("Alpha"), QStringLiteral("Media Only"),
    };
    return list;
}

const QStringList &InstallSupportKinds()
{
    // These are whole values, compared as text; "Install Only" is not a shortened form of the
    // first entry.
    static const QStringList list{
        QStringLiteral("Install and Uninstall"), QStringLiteral("Install Only"),
        QStringLiteral("No Install Support"), QStringLiteral("Uninstall Only"),
    };
    return list;
}

const QStringList &ExpireBases()
{
    // "Either/Or" is one entry; the slash separates nothing.
    static const QStringList list{
        QStringLiteral("Days"), QStringLiteral("Uses"), QStringLiteral("Either/Or"),
    };
    return list;
}

const QStringList &CurrencyCodes()
{
    // CZK before CUP is the order the files were always written with.
    static const QStringList list = [] {
        // The list starts with an empty entry for "no other currency", so the codes begin at index
        // 1: "AED" is 1, "AFN" is 2.
        QStringList codes{QString()};
        // The compiler joins these literals into one text, so every line but the last must end
        // with a blank. Without it "BOB" and "BRL" would become the single entry "BOBBRL". A
        // doubled blank would do harm too, since split keeps empty parts and would add an empty
        // entry.
        codes += QStringLiteral(
                     "AED AFN ALL AMD ANG AOA ARS AUD AWG AZM BAM BBD BDT BGN BHD BIF BMD BND BOB "
                     "BRL BSD BTN BWP BYR BZD CAD CDF CHF CLP CNY COP COU CRC CSD CZK CUP CVE CYP "
                     "DJF DKK DOP DZD EEK EGP ERN ETB EUR FJD FKP GBP GEL GHC GIP GMD GNF GTQ GYD "
                     "HKD HNL HRK HTG HUF IDR ILS INR IQD IRR ISK JMD JOD JPY KES KGS KHR KMF KPW "
                     "KRW KWD KYD KZT LAK LBP LKR LRD LSL LTL LVL LYD MAD MDL MGA MKD MMK MNT MOP "
                     "MRO MTL MUR MVR MWK MXN MYR MZN NAD NGN NIO NOK NPR NZD OMR PAB PEN PGK PHP "
                     "PKR PLN PYG QAR RON RUB RWF SAR SBD SCR SDD SEK SGD SHP SIT SKK SLL SOS SRD "
                     "STD SYP SZL THB TJS TMM TND TOP TRY TTD TWD TZS UAH UGX USD UYU UZS VEB VND "
                     "VUV WST XAF XCD XOF XPF YER ZAR ZMK ZWD")
                     .split(QLatin1Char(' '));
        return codes;
    }();
    return list;
}

const QStringList &OperatingSystems()
{
    // Up to "WinXP" the names are sorted without regard to case; the catch-all entries "Other" and
    // "Not Applicable" follow at the end. Sorting the whole list would move them into the middle.
    static const QStringList list{
        QStringLiteral("Android"), QStringLiteral("BlackBerry"), QStringLiteral("Handheld/Mobile Other"),
        QStringLiteral("iPhone"), QStringLiteral("iPod"), QStringLiteral("iTouch"),
        QStringLiteral("Java"), QStringLiteral("Linux"), QStringLiteral("Linux Console"),
        QStringLiteral("Linux Gnome"), QStringLiteral("Linux GPL"), QStringLiteral("Linux Open Source"),
        QStringLiteral("Mac OS X"), QStringLiteral("Mac Other"), QStringLiteral("MS-DOS"),
        QStringLiteral("Netware"), QStringLiteral("OpenVMS"), QStringLiteral("Palm"),
        QStringLiteral("Pocket PC"), QStringLiteral("Symbian"), QStringLiteral("Unix"),
        QStringLiteral("Win2000"), QStringLiteral("Win7 x32"), QStringLiteral("Win7 x64"),
        QStringLiteral("Win98"), QStringLiteral("WinMobile"), QStringLiteral("WinOther"),
        QStringLiteral("WinServer"), QStringLiteral("WinVista"), QStringLiteral("WinVista x64"),
        QStringLiteral("WinXP"), QStringLiteral("Other"), QStringLiteral("Not Applicable"),
    };
    return list;
}

const QStringList &Languages()
{
    // The two Chinese entries are written without a blank. By the rules described for
    // LanguageList, "Chinese Simplified" and "Chinese Traditional" would both get the tab name
    // "Chinese", while these spellings stay distinct.
    static const QStringList list{
        QStringLiteral("English"), QStringLiteral("Spanish"), QStringLiteral("French"),
        QStringLiteral("German"), QStringLiteral("Italian"), QStringLiteral("Japanese"),
        QStringLiteral("ChineseSimplified"), QStringLiteral("ChineseTraditional"),
        QStringLiteral("Russian"), QStringLiteral("Korean"), QStringLiteral("Portuguese"),
    };
    return list;
}

// The class names here and the markers in SpecificCategoryOf belong together. A class renamed here
// but not there would no longer match its marker and could fall through to "Miscellaneous".
const QStringList &CategoryClasses()
{
    // Each class with its subcategories, both already in the order shown;
    // subcategories are separated by "|" because some contain ";" or ",".
    static const QStringList list = [] {
        // The outer braces are for std::array, the inner ones for the array it holds. The texts
        // are read as Latin-1 below, so they must stay plain ASCII: a UTF-8 character would turn
        // into several wrong ones.
        static const std::array<std::pair<const char *, const char *>, 14> classes{{
            {"Audio & Multimedia",
             "Audio Encoders/Decoders|Audio File Players|Audio File Recorders|CD Burners|CD Players|"
             "Multimedia Creation Tools|Music Composers|Other|Presentation Tools|Rippers & Converters|"
             "Speech|Video Tools"},
            {"Business",
             "Accounting & Finance|Calculators & Converters|Databases & Tools|Helpdesk & Remote PC|"
             "Inventory & Barcoding|Investment Tools|Math & Scientific Tools|Office Suites & Tools|"
             "Other|PIMS & Calendars|Project Management|Vertical Market Apps"},
            {"Communications",
             "Chat & Instant Messaging|Dial Up & Connection Tools|E-Mail Clients|E-Mail List Management|"
             "Fax Tools|Newsgroup Clients|Other Comms Tools|Other E-Mail Tools|Pager Tools|Telephony|"
             "Web/Video Cams"},
            {"Desktop",
             "Clocks & Alarms|Cursors & Fonts|Icons|Other|Screen Savers: Art|Screen Savers: Cartoons|"
             "Screen Savers: Nature|Screen Savers: Other|Screen Savers: People|Screen Savers: Science|"
             "Screen Savers: Seasonal|Screen Savers: Vehicles|Themes & Wallpaper"},
            {"Development",
             "Active X|Basic, VB, VB DotNet|C / C++ / C#|Compilers & Interpreters|"
             "Components & Libraries|Debugging|Delphi|Help Tools|Install & Setup|"
             "Management & Distribution|Other|Source Editors"},
            {"Education",
             "Computer|Dictionaries|Geography|Kids|Languages|Mathematics|Other|Reference Tools|"
             "Science|Teaching & Training Tools"},
            {"Games & Entertainment",
             "Action|Adventure & Roleplay|Arcade|Board|Card|Casino & Gambling|Kids|Online Gaming|"
             "Other|Puzzle & Word Games|Simulation|Sports|Strategy & War Games|Tools & Editors"},
            {"Graphic Apps",
             "Animation Tools|CAD|Converters & Optimizers|Editors|Font Tools|"
             "Gallery & Cataloging Tools|Icon Tools|Other|Screen Capture|Viewers"},
            {"Home & Hobby",
             "Astrology/Biorhythms/Mystic|Astronomy|Cataloging|Food & Drink|Genealogy|"
             "Health & Nutrition|Other|Personal Finance|Personal Interest|Recreation|Religion"},
            {"Network & Internet",
             "Ad Blockers|Browser Tools|Browsers|Download Managers|File Sharing/Peer to Peer|"
             "FTP Clients|Network Monitoring|Other|Remote Computing|Search/Lookup Tools|"
             "Terminal & Telnet Clients|Timers & Time Synch|Trace & Ping Tools"},
            {"Security & Privacy",
             "Access Control|Anti-Spam & Anti-Spy Tools|Anti-Virus Tools|Covert Surveillance|"
             "Encryption Tools|Other|Password Managers"},
            {"Servers",
             "Firewall & Proxy Servers|FTP Servers|Mail Servers|News Servers|"
             "Other Server Applications|Telnet Servers|Web Servers"},
            {"System Utilities",
             "Automation Tools|Backup & Restore|Benchmarking|Clipboard Tools|File & Disk Management|"
             "File Compression|Launchers & Task Managers|Other|Printer|Registry Tools|Shell Tools|"
             "System Maintenance|Text/Document Editors"},
            {"Web Development",
             "ASP & PHP|E-Commerce|Flash Tools|HTML Tools|Java & JavaScript|Log Analysers|Other|"
             "Site Administration|Wizards & Components|XML/CSS Tools"},
        }};
        // Each entry is made in one piece: every start builds the list.
        QStringList entries;
        // Room for the 155 entries with some to spare. Going beyond it costs only a reallocation,
        // so the number need not follow each new subcategory.
        entries.reserve(180);
        for (const auto &[className, subcategories] : classes) {
            const QLatin1StringView prefix(className);
            // tokenize yields views into the literal one at a time and copies nothing; the views
            // stay valid because string literals live as long as the program.
            for (const QLatin1StringView sub : QLatin1StringView(subcategories).tokenize(QLatin1Char('|'))) {
                QString entry;
                // The exact final length, so the appends below need a single allocation: "Graphic
                // Apps" (12) + "::" (2) + "CAD" (3) gives 17 characters.
                entry.reserve(prefix.size() + 2 + sub.size());
                entry += prefix;
                entry += QLatin1StringView("::");
                entry += sub;
                // Moving hands the finished buffer to the list; entry is not used again before the
                // next round makes a new one.
                entries.append(std::move(entry));
            }
        }
        return entries;
    }();
    return list;
}

const QStringList &SpecificCategories()
{
    // SpecificCategoryOf returns its results as separate literals, so each of them must be spelled
    // exactly as its entry here.
    static const QStringList list{
        QStringLiteral("Audio"), QStringLiteral("Business"), QStringLiteral("Development Tools"),
        QStringLiteral("Education"), QStringLiteral("Games"), QStringLiteral("Graphics"),
        QStringLiteral("Home/Hobby"), QStringLiteral("Internet"), QStringLiteral("Miscellaneous"),
        QStringLiteral("Screen Savers"), QStringLiteral("Utilities"),
    };
    return list;
}

// Looks for each marker anywhere in the value, without regard to case, and not only at its start.
// "Web Development::HTML Tools" contains "Development::" and so gives "Development Tools".
QString SpecificCategoryOf(const QString &categoryClass)
{
    // No class chosen means no category; without this test an empty value would end as
    // "Miscellaneous".
    if (categoryClass.isEmpty())
        return {};

    // First match wins: "Development::" also covers "Web Development::", and
    // the screen savers must be tested before the rest of "Desktop::".
    struct Rule
    {
        // Three slots because the largest rules join three classes under one category. The loop
        // skips null slots, which must never reach contains.
        std::array<const char *, 3> markers; // unused slots are null
        const char *category;
    };
    // Markers end in "::" so that they match a class and not a word in a subcategory. The screen
    // saver marker goes on into the subcategory and ends in a single colon: "Desktop::Screen
    // Savers: Art" gives "Screen Savers", while "Desktop::Icons" passes on to the next rule and
    // gives "Utilities".
    static const Rule rules[] = {
        {{"Audio & Multimedia::", nullptr, nullptr}, "Audio"},
        {{"Business::", nullptr, nullptr}, "Business"},
        {{"Development::", nullptr, nullptr}, "Development Tools"},
        {{"Education::", nullptr, nullptr}, "Education"},
        {{"Games & Entertainment::", nullptr, nullptr}, "Games"},
        {{"Graphic Apps::", nullptr, nullptr}, "Graphics"},
        {{"Home & Hobby::", nullptr, nullptr}, "Home/Hobby"},
        {{"Communications::", "Network & Internet::", "Servers::"}, "Internet"},
        {{"Desktop::Screen Savers:", nullptr, nullptr}, "Screen Savers"},
        {{"Desktop::", "Security & Privacy::", "System Utilities::"}, "Utilities"},
    };
    // The order of the table decides, so a new rule that is narrower than an existing one has to
    // stand before it.
    for (const Rule &rule : rules) {
        for (const char *marker : rule.markers) {
            if (marker && categoryClass.contains(QLatin1String(marker), Qt::CaseInsensitive))
                return QString::fromLatin1(rule.category);
        }
    }
    // Reached when no marker occurs, for example for "CAD" without its class.
    return QStringLiteral("Miscellaneous");
}

} // namespace Vocabularies
