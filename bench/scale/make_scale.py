#!/usr/bin/env python3
"""Writes the scale benchmark's documents: the shipped example's company and
program, with the program's descriptions filled in for the first LANGUAGES
description languages of language.dsc besides English, and PAGES extension
pages of twenty controls each, every control filled in. Beside them a
settings file that shows every one of those languages and includes every
page in the product's KEP file.

  bench/scale/make_scale.py --bin BIN_DIR --out DIR [--languages N] [--pages N]
  bench/scale/make_scale.py --bin BIN_DIR --all DIR

DIR receives company.cml, program.pml, vantrel.ini and extensions/*.htm
(the folder of pages goes to $XDG_DATA_HOME/Vantrel/extensions). Without
--languages and --pages: every language and ten pages. SIZES names the
three sizes the benchmarks run; --all writes each of them into DIR/L-P/.
"""
import argparse
import re
import shutil
from pathlib import Path

# (languages, pages): both grow by the same step, the last is every
# language of language.dsc and ten pages.
SIZES = ((6, 2), (18, 6), (30, 10))
CONTROLS_PER_PAGE = 20
REGIONS = ("Worldwide", "Africa", "Asia", "Europe", "Oceania")


def languages(bin_dir):
    text = (Path(bin_dir) / "language.dsc").read_text(encoding="utf-8")
    return [line.strip() for line in text.splitlines() if line.strip()]


def page_name(page):
    return "Scale_Page_%02d" % page


def control(page, index):
    """The HTML of one control and the text the program file holds for it."""
    name = "P%02d_Field_%02d" % (page, index)
    kind = index % 5
    if kind == 1:
        return ('<tr><td>%s:</td><td><input type="text" name="%s" size="40" maxlength="200"></td></tr>' % (name, name),
                name, "Value %d of page %d" % (index, page))
    if kind == 2:
        return ('<tr><td>%s:</td><td><textarea name="%s" rows="3" cols="40"></textarea></td></tr>' % (name, name),
                name, "First line of %d\nSecond line of page %d" % (index, page))
    if kind == 3:
        options = "".join("<option>%s</option>" % region for region in REGIONS)
        return ('<tr><td>%s:</td><td><select name="%s">%s</select></td></tr>' % (name, name, options),
                name, REGIONS[(index + page) % len(REGIONS)])
    if kind == 4:
        return ('<tr><td>%s:</td><td><input type="checkbox" name="%s"> on</td></tr>' % (name, name), name, "Y")
    return ('<tr><td>%s:</td><td><input type="text" name="%s" size="20"></td></tr>' % (name, name),
            name, "Short %d.%d" % (page, index))


def page_html(page):
    rows = [control(page, index)[0] for index in range(1, CONTROLS_PER_PAGE + 1)]
    return ("<html>\n<head>\n<title>%s</title>\n</head>\n<body>\n<h2>Scale page %d</h2>\n<form>\n<table>\n%s\n"
            "</table>\n</form>\n</body>\n</html>\n" % (page_name(page), page, "\n".join(rows)))


def page_section(page):
    lines = ["\t<%s>" % page_name(page)]
    for index in range(1, CONTROLS_PER_PAGE + 1):
        _, name, value = control(page, index)
        lines.append("\t\t<%s>%s</%s>" % (name, value, name))
    lines.append("\t</%s>" % page_name(page))
    return "\n".join(lines)


def write(bin_dir, out, language_count, page_count):
    bin_dir, out = Path(bin_dir), Path(out)
    examples = bin_dir / "examples"
    company = sorted(examples.glob("*.cml"))[0]
    program = sorted(examples.glob("*.pml"))[0]
    out.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(company, out / "company.cml")

    text = program.read_text(encoding="utf-8")
    english = re.search(r"\t\t<English>\n(.*?)\t\t</English>\n", text, re.S)
    chosen = languages(bin_dir)[:language_count]
    blocks = [english.group(0)] + ["\t\t<%s>\n%s\t\t</%s>\n" % (name, english.group(1), name) for name in chosen]
    text = re.sub(r"(\t<Program_Descriptions>\n).*?(\t</Program_Descriptions>\n)",
                  lambda m: m.group(1) + "".join(blocks) + m.group(2), text, flags=re.S)
    sections = "".join(page_section(page) + "\n" for page in range(1, page_count + 1))
    text = text.replace("</VANTREL_PML>", sections + "</VANTREL_PML>")
    (out / "program.pml").write_text(text, encoding="utf-8", newline="\n")

    pages = out / "extensions"
    if pages.exists():
        shutil.rmtree(pages)
    pages.mkdir()
    for page in range(1, page_count + 1):
        (pages / (page_name(page) + ".htm")).write_text(page_html(page), encoding="utf-8")

    product = re.search(r"<Program_Name>(.*?)</Program_Name>", text).group(1)
    settings = ["[Defaults]", "SplashDelay=0", "AutoUpdate=0", "ConfirmVerify=0", "[Languages]"]
    settings += ["%s_Menu=1" % name for name in chosen]
    settings += ["[%s]" % product] + ["%s=1" % page_name(page) for page in range(1, page_count + 1)]
    (out / "vantrel.ini").write_text("\n".join(settings) + "\n", encoding="utf-8")
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--out")
    parser.add_argument("--all")
    parser.add_argument("--languages", type=int, default=SIZES[-1][0])
    parser.add_argument("--pages", type=int, default=SIZES[-1][1])
    options = parser.parse_args()
    if options.all:
        for languages, pages in SIZES:
            write(options.bin, Path(options.all) / ("%d-%d" % (languages, pages)), languages, pages)
    elif options.out:
        write(options.bin, options.out, options.languages, options.pages)
    else:
        parser.error("give --out DIR or --all DIR")


if __name__ == "__main__":
    main()
