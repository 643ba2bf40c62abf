#!/usr/bin/env python3
"""Times vantrel-cli against its floors, one command per process, the two
sides of each pair alternating run by run, and prints the medians of the
wall time (and of the CPU time, which a busy machine disturbs less), their
ratio (vantrel-cli / floor) and the target of the ratio:

  generate            `vantrel-cli generate` on the shipped example (the KEP
                      file and its page) against `xmllint --format` of the
                      example's program file, both writing to a memory file
                      system (--tmpfs)
  generate (disk)     the same writing to a disk folder (--disk), where every
                      save is flushed to the disk with its folder
  verify              `vantrel-cli verify` on the shipped example (with its
                      report page) against the same xmllint run
  sign                `vantrel-cli sign` (which verifies what it signed, as the
                      editor's Sign command does) against `xmlsec1 --sign` on
                      the same KEP file and PFX
  verify-signature    against `xmlsec1 --verify`
  sign-token          `vantrel-cli sign --key` with the same RSA-2048 key on a
                      SoftHSM2 token (reached through p11-kit) against
                      `vantrel-cli sign --pfx` with it in the PFX
  generate L/P        generate on the scale documents (bench/scale): L
                      description languages besides English and P extension
                      pages of twenty controls, against `xmllint --format` of
                      that program file; three sizes, the last is every
                      language of language.dsc and ten pages

  bench/cli/run.py [--build BUILD_DIR] [--runs N] [--tmpfs DIR] [--disk DIR]
  defaults: build, 31, /dev/shm, BUILD_DIR
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "bench" / "scale"))
import make_scale  # noqa: E402

PASSWORD = "bench pass"
TEMPLATE = (
    '<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo>'
    '<CanonicalizationMethod Algorithm="http://www.w3.org/2001/10/xml-exc-c14n#"/>'
    '<SignatureMethod Algorithm="http://www.w3.org/2000/09/xmldsig#rsa-sha1"/>'
    '<Reference URI=""><Transforms>'
    '<Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/></Transforms>'
    '<DigestMethod Algorithm="http://www.w3.org/2000/09/xmldsig#sha1"/><DigestValue/></Reference>'
    '</SignedInfo><SignatureValue/><KeyInfo><X509Data/></KeyInfo></Signature>')
TARGETS = {"generate": 1.8, "generate (disk)": 2.5, "verify": 2.5, "sign": 0.45, "verify-signature": 0.3,
           "sign-token": 1.3}
SCALE_TARGET = TARGETS["generate"]
PIN = "4711"
SOFTHSM2_MODULE = "/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so"


def run(command, cwd, env, allowed=(0,)):
    result = subprocess.run(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if result.returncode not in allowed:
        sys.exit("failed: %s\n%s" % (" ".join(map(str, command)), result.stderr.decode(errors="replace")))


def measured(command, cwd, env):
    """Wall and CPU time (user and system) of one run, in seconds."""
    # verify exits with 1 when the example has findings; it ran to its end.
    allowed = (0, 1) if "verify" in map(str, command) else (0,)
    start = time.perf_counter()
    child = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code not in allowed:
        sys.exit("failed: %s\n%s" % (" ".join(map(str, command)), child.stderr.read().decode(errors="replace")))
    child.stderr.close()
    return wall, usage.ru_utime + usage.ru_stime


def make_pki(work, company, env):
    def openssl(*arguments):
        run(["openssl", *arguments], work, env)
    (work / "leaf.ext").write_text("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                                   "extendedKeyUsage=codeSigning\n")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256", "-days", "2", "-keyout", "ca.key",
            "-out", "ca.pem", "-subj", "/O=Bench CA/CN=Bench Root",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", "leaf.key", "-out", "leaf.csr", "-utf8",
            "-subj", "/O=%s/CN=Bench Signer" % company)
    openssl("x509", "-req", "-in", "leaf.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-set_serial", "2",
            "-days", "2", "-sha256", "-extfile", "leaf.ext", "-out", "leaf.pem")
    openssl("pkcs12", "-export", "-inkey", "leaf.key", "-in", "leaf.pem", "-certfile", "ca.pem",
            "-out", "leaf.pfx", "-passout", "pass:" + PASSWORD)
    (work / "password.txt").write_text(PASSWORD + "\n")


def make_token(work, env):
    """The leaf's key and certificate on a SoftHSM2 token of the work folder;
    env gets its SOFTHSM2_CONF. Returns the key's URI."""
    (work / "tokens").mkdir()
    (work / "softhsm2.conf").write_text("directories.tokendir = %s\nobjectstore.backend = file\n"
                                        "log.level = ERROR\n" % (work / "tokens"))
    env["SOFTHSM2_CONF"] = str(work / "softhsm2.conf")
    run(["softhsm2-util", "--init-token", "--free", "--label", "Bench", "--pin", PIN, "--so-pin", PIN],
        work, env)
    run(["openssl", "pkcs8", "-topk8", "-nocrypt", "-in", "leaf.key", "-outform", "DER", "-out", "leaf.p8"],
        work, env)
    run(["openssl", "x509", "-in", "leaf.pem", "-outform", "DER", "-out", "leaf.der"], work, env)
    for der, kind in (("leaf.p8", "privkey"), ("leaf.der", "cert")):
        run(["pkcs11-tool", "--module", SOFTHSM2_MODULE, "--token-label", "Bench", "--login", "--pin", PIN,
             "--write-object", der, "--type", kind, "--id", "01", "--label", "bench"], work, env)
    (work / "pin.txt").write_text(PIN + "\n")
    return "pkcs11:token=Bench;object=bench;type=private"


def example_company(bin_dir):
    cml = sorted((bin_dir / "examples").glob("*.cml"))
    if not cml:
        sys.exit("no example company file in %s/examples" % bin_dir)
    text = cml[0].read_text(encoding="utf-8")
    name = re.search(r"<Company_Name>(.*?)</Company_Name>", text).group(1)
    return name.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">")


def file_system(folder):
    result = subprocess.run(["stat", "-f", "-c", "%T", str(folder)], stdout=subprocess.PIPE, text=True)
    return result.stdout.strip() or "?"


class Pair:
    def __init__(self, name, candidate, floor, cwd, env, target):
        self.name, self.candidate, self.floor, self.cwd, self.env, self.target = name, candidate, floor, cwd, env, target

    def measure(self, runs):
        times = {"candidate": [], "floor": []}
        measured(self.candidate, self.cwd, self.env)  # warm the caches once
        measured(self.floor, self.cwd, self.env)
        for i in range(runs):
            order = [("candidate", self.candidate), ("floor", self.floor)]
            for side, command in order if i % 2 == 0 else reversed(order):
                times[side].append(measured(command, self.cwd, self.env))
        median = lambda side, k: statistics.median(t[k] for t in times[side])  # noqa: E731
        return (median("candidate", 0), median("floor", 0), median("candidate", 1), median("floor", 1))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--runs", type=int, default=31)
    parser.add_argument("--tmpfs", default="/dev/shm")
    parser.add_argument("--disk", default=None)
    options = parser.parse_args()
    build = Path(options.build).resolve()
    bin_dir = build / "bin"
    cli = bin_dir / "vantrel-cli"
    if not cli.exists():
        sys.exit("%s is missing: cmake --build %s --target vantrel-cli" % (cli, build))
    for tool in ("xmlsec1", "xmllint", "openssl", "softhsm2-util", "pkcs11-tool"):
        if not shutil.which(tool):
            sys.exit("%s is not installed (scripts/install-deps.sh installs it)" % tool)
    programs = sorted((bin_dir / "examples").glob("*.pml"))
    if not programs:
        sys.exit("no example program file in %s/examples" % bin_dir)
    disk_parent = Path(options.disk or build).resolve()

    with tempfile.TemporaryDirectory(dir=options.tmpfs) as temp, \
            tempfile.TemporaryDirectory(dir=disk_parent) as disk_temp:
        work = Path(temp)
        disk = Path(disk_temp)
        home = work / "home"
        (home / ".config").mkdir(parents=True)
        # The user's own runtime folder (if any) stays, as for a real run.
        env = dict(os.environ, HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"),
                   XDG_DATA_HOME=str(home / ".local" / "share"), XDG_DOCUMENTS_DIR=str(home / "Documents"))
        env.pop("VANTREL_PFX_PASSWORD", None)

        make_pki(work, example_company(bin_dir), env)
        uri = make_token(work, env)
        run([cli, "generate", "--output", "kep.xml"], work, env)
        kep = (work / "kep.xml").read_bytes()
        (work / "template.xml").write_bytes(kep.replace(b"</XML_DIZ_INFO>", TEMPLATE.encode() + b"</XML_DIZ_INFO>"))
        run([cli, "sign", "kep.xml", "--pfx", "leaf.pfx", "--password-file", "password.txt", "--ca", "ca.pem",
             "--output", "signed-cli.xml"], work, env)
        run(["xmlsec1", "--sign", "--pkcs12", "leaf.pfx", "--pwd", PASSWORD, "--output", "signed-xmlsec.xml",
             "template.xml"], work, env)

        def xmllint(program):
            return ["xmllint", "--format", "--output", "formatted.xml", str(program)]

        pairs = [
            Pair("generate", [cli, "generate", "--output", "example.xml"], xmllint(programs[0]), work, env,
                 TARGETS["generate"]),
            Pair("generate (disk)", [cli, "generate", "--output", "example.xml"], xmllint(programs[0]), disk, env,
                 TARGETS["generate (disk)"]),
            Pair("verify", [cli, "verify", "--report", "report.htm"], xmllint(programs[0]), work, env,
                 TARGETS["verify"]),
            Pair("sign", [cli, "sign", "kep.xml", "--pfx", "leaf.pfx", "--password-file", "password.txt",
                          "--ca", "ca.pem", "--output", "out-cli.xml"],
                 ["xmlsec1", "--sign", "--pkcs12", "leaf.pfx", "--pwd", PASSWORD,
                  "--output", "out-xmlsec.xml", "template.xml"], work, env, TARGETS["sign"]),
            Pair("verify-signature", [cli, "verify-signature", "signed-cli.xml", "--ca", "ca.pem"],
                 ["xmlsec1", "--verify", "--trusted-pem", "ca.pem", "signed-xmlsec.xml"], work, env,
                 TARGETS["verify-signature"]),
            Pair("sign-token", [cli, "sign", "kep.xml", "--key", uri, "--pin-file", "pin.txt", "--ca", "ca.pem",
                                "--output", "out-token.xml"],
                 [cli, "sign", "kep.xml", "--pfx", "leaf.pfx", "--password-file", "password.txt",
                  "--ca", "ca.pem", "--output", "out-cli.xml"], work, env, TARGETS["sign-token"]),
        ]
        # The scale documents, each size with its pages in a data home of its own.
        for languages, pages in make_scale.SIZES:
            folder = make_scale.write(bin_dir, work / ("scale-%d-%d" % (languages, pages)), languages, pages)
            data_home = folder / "data"
            (data_home / "Vantrel").mkdir(parents=True)
            shutil.move(str(folder / "extensions"), str(data_home / "Vantrel" / "extensions"))
            scale_env = dict(env, XDG_DATA_HOME=str(data_home))
            pairs.append(Pair("generate %d/%d" % (languages, pages),
                              [cli, "--settings", "vantrel.ini", "generate", "--company", "company.cml",
                               "--program", "program.pml", "--output", "scale.xml"],
                              xmllint(folder / "program.pml"), folder, scale_env, SCALE_TARGET))

        print("work folders: %s (%s), %s (%s)" % (work, file_system(work), disk, file_system(disk)))
        print("%-17s %9s %9s %7s %7s %9s %9s %7s" % ("command", "cli ms", "floor ms", "ratio", "target",
                                                  "cli CPU", "floor CPU", "ratio"))
        over = []
        for pair in pairs:
            mine, base, mine_cpu, base_cpu = pair.measure(options.runs)
            ratio = mine / base
            if ratio > pair.target:
                over.append(pair.name)
            print("%-17s %9.1f %9.1f %7.2f %7.2f %9.1f %9.1f %7.2f" % (
                pair.name, mine * 1000, base * 1000, ratio, pair.target, mine_cpu * 1000, base_cpu * 1000,
                mine_cpu / base_cpu))
        print("all within target" if not over else "over target: " + ", ".join(over))


if __name__ == "__main__":
    main()
