#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes data/kep_spec.xml, the field specification the editor ships.

Every company field, every program field from Program_Name on and the six
description fields get one entry: a Perl-style pattern (searched unanchored,
case-sensitive, "." crossing line breaks, "^" and "$" only at the ends of
the whole value) and one sentence telling the author what to enter. The
list patterns are built from the same lists the editor offers; the language
list adds the entries of data/language.dsc. Run it again after a list
changes:

    scripts/make_field_patterns.py            # writes data/kep_spec.xml
    scripts/make_field_patterns.py --check    # exit status 1 when the file is stale
"""

import argparse
import pathlib
import sys
from xml.sax.saxutils import escape

ROOT = pathlib.Path(__file__).resolve().parent.parent
TARGET = ROOT / "data" / "kep_spec.xml"
LANGUAGE_LIST = ROOT / "data" / "language.dsc"

# ---- The lists of the program page --------------------------------------

PROGRAM_TYPES = ["Shareware", "Freeware", "Adware", "Demo", "Commercial", "Data Only"]
RELEASE_STATUSES = ["Major Update", "Minor Update", "New Release", "Beta", "Alpha", "Media Only"]
INSTALL_SUPPORT = ["Install and Uninstall", "Install Only", "No Install Support", "Uninstall Only"]
EXPIRE_BASES = ["Days", "Uses", "Either/Or"]
CURRENCY_CODES = """
AED AFN ALL AMD ANG AOA ARS AUD AWG AZM BAM BBD BDT BGN BHD BIF BMD BND BOB BRL BSD BTN BWP
BYR BZD CAD CDF CHF CLP CNY COP COU CRC CSD CZK CUP CVE CYP DJF DKK DOP DZD EEK EGP ERN ETB
EUR FJD FKP GBP GEL GHC GIP GMD GNF GTQ GYD HKD HNL HRK HTG HUF IDR ILS INR IQD IRR ISK JMD
JOD JPY KES KGS KHR KMF KPW KRW KWD KYD KZT LAK LBP LKR LRD LSL LTL LVL LYD MAD MDL MGA MKD
MMK MNT MOP MRO MTL MUR MVR MWK MXN MYR MZN NAD NGN NIO NOK NPR NZD OMR PAB PEN PGK PHP PKR
PLN PYG QAR RON RUB RWF SAR SBD SCR SDD SEK SGD SHP SIT SKK SLL SOS SRD STD SYP SZL THB TJS
TMM TND TOP TRY TTD TWD TZS UAH UGX USD UYU UZS VEB VND VUV WST XAF XCD XOF XPF YER ZAR ZMK
ZWD""".split()
OPERATING_SYSTEMS = [
    "Android", "BlackBerry", "Handheld/Mobile Other", "iPhone", "iPod", "iTouch", "Java",
    "Linux", "Linux Console", "Linux Gnome", "Linux GPL", "Linux Open Source", "Mac OS X",
    "Mac Other", "MS-DOS", "Netware", "OpenVMS", "Palm", "Pocket PC", "Symbian", "Unix",
    "Win2000", "Win7 x32", "Win7 x64", "Win98", "WinMobile", "WinOther", "WinServer",
    "WinVista", "WinVista x64", "WinXP", "Other", "Not Applicable",
]
BUILT_IN_LANGUAGES = [
    "English", "Spanish", "French", "German", "Italian", "Japanese", "ChineseSimplified",
    "ChineseTraditional", "Russian", "Korean", "Portuguese",
]
SPECIFIC_CATEGORIES = [
    "Audio", "Business", "Development Tools", "Education", "Games", "Graphics", "Home/Hobby",
    "Internet", "Miscellaneous", "Screen Savers", "Utilities",
]
CATEGORY_CLASSES = {
    "Audio & Multimedia": [
        "Audio Encoders/Decoders", "Audio File Players", "Audio File Recorders", "CD Burners",
        "CD Players", "Multimedia Creation Tools", "Music Composers", "Other",
        "Presentation Tools", "Rippers & Converters", "Speech", "Video Tools"],
    "Business": [
        "Accounting & Finance", "Calculators & Converters", "Databases & Tools",
        "Helpdesk & Remote PC", "Inventory & Barcoding", "Investment Tools",
        "Math & Scientific Tools", "Office Suites & Tools", "Other", "PIMS & Calendars",
        "Project Management", "Vertical Market Apps"],
    "Communications": [
        "Chat & Instant Messaging", "Dial Up & Connection Tools", "E-Mail Clients",
        "E-Mail List Management", "Fax Tools", "Newsgroup Clients", "Other Comms Tools",
        "Other E-Mail Tools", "Pager Tools", "Telephony", "Web/Video Cams"],
    "Desktop": [
        "Clocks & Alarms", "Cursors & Fonts", "Icons", "Other", "Screen Savers: Art",
        "Screen Savers: Cartoons", "Screen Savers: Nature", "Screen Savers: Other",
        "Screen Savers: People", "Screen Savers: Science", "Screen Savers: Seasonal",
        "Screen Savers: Vehicles", "Themes & Wallpaper"],
    "Development": [
        "Active X", "Basic, VB, VB DotNet", "C / C++ / C#", "Compilers & Interpreters",
        "Components & Libraries", "Debugging", "Delphi", "Help Tools", "Install & Setup",
        "Management & Distribution", "Other", "Source Editors"],
    "Education": [
        "Computer", "Dictionaries", "Geography", "Kids", "Languages", "Mathematics", "Other",
        "Reference Tools", "Science", "Teaching & Training Tools"],
    "Games & Entertainment": [
        "Action", "Adventure & Roleplay", "Arcade", "Board", "Card", "Casino & Gambling", "Kids",
        "Online Gaming", "Other", "Puzzle & Word Games", "Simulation", "Sports",
        "Strategy & War Games", "Tools & Editors"],
    "Graphic Apps": [
        "Animation Tools", "CAD", "Converters & Optimizers", "Editors", "Font Tools",
        "Gallery & Cataloging Tools", "Icon Tools", "Other", "Screen Capture", "Viewers"],
    "Home & Hobby": [
        "Astrology/Biorhythms/Mystic", "Astronomy", "Cataloging", "Food & Drink", "Genealogy",
        "Health & Nutrition", "Other", "Personal Finance", "Personal Interest", "Recreation",
        "Religion"],
    "Network & Internet": [
        "Ad Blockers", "Browser Tools", "Browsers", "Download Managers",
        "File Sharing/Peer to Peer", "FTP Clients", "Network Monitoring", "Other",
        "Remote Computing", "Search/Lookup Tools", "Terminal & Telnet Clients",
        "Timers & Time Synch", "Trace & Ping Tools"],
    "Security & Privacy": [
        "Access Control", "Anti-Spam & Anti-Spy Tools", "Anti-Virus Tools",
        "Covert Surveillance", "Encryption Tools", "Other", "Password Managers"],
    "Servers": [
        "Firewall & Proxy Servers", "FTP Servers", "Mail Servers", "News Servers",
        "Other Server Applications", "Telnet Servers", "Web Servers"],
    "System Utilities": [
        "Automation Tools", "Backup & Restore", "Benchmarking", "Clipboard Tools",
        "File & Disk Management", "File Compression", "Launchers & Task Managers", "Other",
        "Printer", "Registry Tools", "Shell Tools", "System Maintenance",
        "Text/Document Editors"],
    "Web Development": [
        "ASP & PHP", "E-Commerce", "Flash Tools", "HTML Tools", "Java & JavaScript",
        "Log Analysers", "Other", "Site Administration", "Wizards & Components",
        "XML/CSS Tools"],
}

# ---- Pattern pieces -------------------------------------------------------

def rx(text):
    """A literal text as a pattern."""
    return "".join("\\" + c if c in "\\^$.|?*+()[]{}" else c for c in text)


def one_of(items):
    return "(?:" + "|".join(rx(i) for i in items) + ")"


def member(items):
    """One entry of the list, or nothing."""
    return "^" + one_of(items) + "?$"


def comma_list(items):
    """Entries of the list joined by "," without blanks, or nothing."""
    item = one_of(items)
    return "^(?:" + item + "(?:," + item + ")*)?$"


def optional(body):
    return "^(?:" + body + ")?$"


def line(limit, required=False):
    """One line of text of at most limit characters."""
    if required:
        return "^(?=.*\\S)[^\\r\\n]{1,%d}$" % limit
    return "^[^\\r\\n]{0,%d}$" % limit


def text(limit):
    """Any text, line breaks included, of at most limit characters."""
    return "^.{0,%d}$" % limit


HOST = "(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)+[A-Za-z]{2,24}"
EMAIL = "[A-Za-z0-9._%+'-]+@" + HOST


def email(limit, required=False):
    body = "(?=.{6,%d}$)" % limit + EMAIL
    return "^" + body + "$" if required else optional(body)


def url(limit, required=False, ftp=False):
    scheme = "(?:https?|ftp)" if ftp else "https?"
    body = "(?=.{1,%d}$)" % limit + scheme + "://" + HOST + "(?::[0-9]{1,5})?(?:[/?#][^\\s\"<>]*)?"
    return "^" + body + "$" if required else optional(body)


PHONE = "(?=.{4,40}$)\\+?[0-9(][0-9 ()./-]*[0-9](?: ?(?:x|ext\\.?) ?[0-9]{1,6})?"
MONTH = "(?:0[1-9]|1[0-2])"
DAY = "(?:0[1-9]|[12][0-9]|3[01])"
YEAR = "[12][0-9]{3}"
FILE_NAME = "^[^\\\\/:*?\"<>|\\r\\n]{0,255}$"
WEB_LIMIT = 1024  # web address fields without an input limit
# The report shows the explanations as HTML: no markup characters in them.
FILE_NAME_DOC = "A file name without a folder, up to 255 characters, or empty."


def category_classes():
    groups = ["%s::%s" % (rx(c), one_of(subs)) for c, subs in CATEGORY_CLASSES.items()]
    return "^(?:" + "|".join(groups) + ")?$"


def languages():
    names = list(BUILT_IN_LANGUAGES)
    if LANGUAGE_LIST.exists():
        for entry in LANGUAGE_LIST.read_bytes().decode("cp1252").splitlines():
            if entry and entry not in names:
                names.append(entry)
    return comma_list(names)


# ---- The entries, in the order the documents test them ---------------------

def entries():
    email_doc = ("Enter an e-mail address such as name@example.com, up to 72 characters%s.")
    phone_doc = ("Enter a telephone number of digits, blanks and the characters + ( ) - . /, "
                 "optionally followed by an extension such as ext. 12, up to 40 characters; "
                 "or leave it empty.")
    web_doc = ("Enter a web address starting with http:// or https://, up to %d characters%s.")
    company = [
        ("Company_Name", line(40, True),
         "Enter the name of the company, or your own name if you have no company; "
         "1 to 40 characters on one line."),
        ("Address_1", line(40), "Enter the first line of the mailing address, up to 40 characters."),
        ("Address_2", line(40), "Enter the second line of the mailing address, up to 40 characters, or leave it empty."),
        ("City_Town", line(40), "Enter the city, town or village, up to 40 characters."),
        ("Zip_Postal_Code", "^(?:[A-Za-z0-9][A-Za-z0-9 -]{0,19})?$",
         "Enter the zip or postal code: letters, digits, blanks and hyphens, up to 20 characters."),
        ("Country", line(40), "Enter the country, up to 40 characters."),
        ("Company_WebSite_URL", url(70),
         web_doc % (70, ", such as https://www.example.com/, or leave it empty")),
        ("State_Province", line(30), "Enter the state, province or region, up to 30 characters."),
        ("Author_First_Name", line(30), "Enter the author's first name, up to 30 characters."),
        ("Author_Last_Name", line(30), "Enter the author's last name, up to 30 characters."),
        ("Author_Email", email(72, True), email_doc % "; this address is required"),
        ("Contact_First_Name", line(30), "Enter the contact person's first name, up to 30 characters."),
        ("Contact_Last_Name", line(30), "Enter the contact person's last name, up to 30 characters."),
        ("Contact_Email", email(72), email_doc % ", or leave it empty"),
        ("Sales_Email", email(72), email_doc % ", or leave it empty"),
        ("Support_Email", email(72), email_doc % ", or leave it empty"),
        ("General_Email", email(72), email_doc % ", or leave it empty"),
        ("Sales_Phone", optional(PHONE), phone_doc),
        ("Support_Phone", optional(PHONE), phone_doc),
        ("General_Phone", optional(PHONE), phone_doc),
        ("Fax_Phone", optional(PHONE), phone_doc),
    ]
    yes_no = "Must be Y or N."
    program = [
        ("Program_Name", line(40, True), "Enter the full name of the program, 1 to 40 characters on one line."),
        ("Program_Version", "^(?=.{1,15}$)[0-9][0-9A-Za-z]*(?:[. -][0-9A-Za-z]+)*$",
         "Enter the version number, up to 15 characters, starting with a digit and without a "
         "leading v., for example 2.1 or 3.0.4 beta."),
        ("Program_Release_Month", "^" + MONTH + "$", "The release month must be two digits from 01 to 12."),
        ("Program_Release_Day", "^" + DAY + "$", "The release day must be two digits from 01 to 31."),
        ("Program_Release_Year", "^" + YEAR + "$", "The release year must be four digits, for example 2024."),
        ("Program_Cost_Dollars", "^(?:[0-9]{1,7}(?:\\.[0-9]{1,2})?)?$",
         "Enter the price in US dollars as a number without the $ sign, for example 19.95, "
         "up to 10 characters; leave it empty for a program without a price."),
        ("Program_Cost_Other_Code", member(CURRENCY_CODES),
         "Select a three-letter currency code from the list, or leave it empty."),
        ("Program_Cost_Other", optional("[^\\r\\n0-9]{0,6}[0-9]{1,9}(?:[.,][0-9]{1,3}){0,3}[^\\r\\n0-9]{0,6}"),
         "Enter the price in the other currency as a number with its currency symbol, "
         "for example 17,50 EUR, or leave it empty."),
        ("Program_Type", member(PROGRAM_TYPES), "Select the program type from the list."),
        ("Program_Release_Status", member(RELEASE_STATUSES), "Select the release status from the list."),
        ("Program_Install_Support", member(INSTALL_SUPPORT), "Select the kind of install support from the list."),
        ("Program_OS_Support", comma_list(OPERATING_SYSTEMS),
         "Tick the supported operating systems in the list; the value is the ticked entries "
         "separated by commas without blanks."),
        ("Program_Language", languages(),
         "Tick the program's languages in the list; the value is the ticked entries "
         "separated by commas without blanks."),
        ("Program_Change_Info", line(300), "Describe the changes since the last release on one line, up to 300 characters."),
        ("Program_Specific_Category", member(SPECIFIC_CATEGORIES),
         "Derived from the category class; select a category class from the list."),
        ("Program_Categories", line(255), "Up to 255 characters on one line."),
        ("Program_System_Requirements", line(100),
         "Enter the minimum system requirements on one line, up to 100 characters."),
        ("Includes_JAVA_VM", "^[YN]?$", yes_no),
        ("Includes_VB_Runtime", "^[YN]?$", yes_no),
        ("Includes_DirectX", "^[YN]?$", yes_no),
        ("Filename_Versioned", FILE_NAME, FILE_NAME_DOC),
        ("Filename_Previous", FILE_NAME, FILE_NAME_DOC),
        ("Filename_Generic", FILE_NAME, FILE_NAME_DOC),
        ("Filename_Long", FILE_NAME, FILE_NAME_DOC),
        ("File_Size_Bytes", "^(?:[1-9][0-9]{0,14})?$",
         "Enter the size of the distribution file in bytes, digits only without separators, "
         "or leave it empty."),
        ("File_Size_K", "^(?:[1-9][0-9]{0,14})?$", "Derived from the size in bytes: whole kilobytes."),
        ("File_Size_MB", "^(?:[0-9]{1,12}\\.[0-9]{2})?$", "Derived from the size in bytes: megabytes with two decimals."),
        ("Has_Expire_Info", "^[YN]$", yes_no),
        ("Expire_Count", "^(?:[1-9][0-9]{0,4})?$",
         "Enter the number of days or uses after which the program expires (1 to 99999), "
         "or leave it empty."),
        ("Expire_Based_On", member(EXPIRE_BASES), "Choose Days, Uses or Either/Or."),
        ("Expire_Other_Info", line(100), "Enter other expiry information on one line, up to 100 characters."),
        ("Expire_Month", optional(MONTH), "The expiry month must be two digits from 01 to 12, or empty."),
        ("Expire_Day", optional(DAY), "The expiry day must be two digits from 01 to 31, or empty."),
        ("Expire_Year", optional(YEAR), "The expiry year must be four digits, or empty."),
        ("Application_Info_URL", url(WEB_LIMIT),
         web_doc % (WEB_LIMIT, " for the program's information page, or leave it empty")),
        ("Application_Order_URL", url(WEB_LIMIT),
         web_doc % (WEB_LIMIT, " for the order page, or leave it empty")),
        ("Application_Screenshot_URL", url(WEB_LIMIT),
         web_doc % (WEB_LIMIT, " for a screenshot image, or leave it empty")),
        ("Application_Icon_URL", url(WEB_LIMIT),
         web_doc % (WEB_LIMIT, " for the program's icon, or leave it empty")),
        ("Application_XML_File_URL", url(WEB_LIMIT),
         web_doc % (WEB_LIMIT, " where this KEP file will be published, or leave it empty")),
        ("Primary_Download_URL", url(WEB_LIMIT, required=True, ftp=True),
         "Enter the address where the program can be downloaded, starting with http://, "
         "https:// or ftp://, up to %d characters; this address is required." % WEB_LIMIT),
        ("Secondary_Download_URL", url(WEB_LIMIT, ftp=True),
         "Enter another download address starting with http://, https:// or ftp://, or leave it empty."),
        ("Additional_Download_URL_1", url(WEB_LIMIT, ftp=True),
         "Enter another download address starting with http://, https:// or ftp://, or leave it empty."),
        ("Additional_Download_URL_2", url(WEB_LIMIT, ftp=True),
         "Enter another download address starting with http://, https:// or ftp://, or leave it empty."),
        ("Distribution_Permissions", text(65535),
         "Enter the distribution permissions for vendors and distributors, up to 65535 characters, or leave it empty."),
        ("EULA", text(65535), "Enter the end user license agreement, up to 65535 characters, or leave it empty."),
        ("Program_Category_Class", category_classes(), "Select the category class from the list."),
    ]
    keywords = ("^(?:(?=[^\\r\\n]{1,250}$)[ \\t]*[^,\\s][^,\\r\\n]*"
                "(?:,[ \\t]*[^,\\s][^,\\r\\n]*)*)?$")
    descriptions = [
        ("Keywords", keywords,
         "Enter keywords separated by commas, up to 250 characters on one line, with no empty entry."),
        ("Char_Desc_45", line(45, True), "Describe the program in 1 to 45 characters on one line."),
        ("Char_Desc_80", line(80, True), "Describe the program in 1 to 80 characters on one line."),
        ("Char_Desc_250", text(250), "Describe the program in up to 250 characters."),
        ("Char_Desc_450", text(450), "Describe the program in up to 450 characters."),
        ("Char_Desc_2000", text(2000), "Describe the program in up to 2000 characters."),
    ]
    return company + program + descriptions


def render():
    out = ['<?xml version="1.0" encoding="UTF-8" ?>',
           "<!-- Written by scripts/make_field_patterns.py: change the script, then run it. -->",
           "<KEP_Field_Specification>",
           "\t<Fields>"]
    for name, pattern, documentation in entries():
        out += ["\t\t<Field>",
                "\t\t\t<Name>%s</Name>" % escape(name),
                "\t\t\t<RegEx>%s</RegEx>" % escape(pattern),
                "\t\t\t<RegExDocumentation>%s</RegExDocumentation>" % escape(documentation),
                "\t\t</Field>"]
    out += ["\t</Fields>", "</KEP_Field_Specification>", ""]
    return "\n".join(out).encode("utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only tell whether the file is current")
    args = parser.parse_args()
    data = render()
    if args.check:
        current = TARGET.exists() and TARGET.read_bytes() == data
        print("%s is %s" % (TARGET.relative_to(ROOT), "current" if current else "stale"))
        return 0 if current else 1
    TARGET.write_bytes(data)
    print("wrote %s" % TARGET.relative_to(ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
