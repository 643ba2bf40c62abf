#!/usr/bin/env python3
"""Times vantrel-cli against its floors, one command per process, the two
sides of each pair alternating run by run, and prints the medians and their
ratio (vantrel-cli / floor):

  generate          `vantrel-cli generate` on the shipped example (the KEP
                    file and its page) against `xmllint --format` of the
                    example's program file; target below 3 (goal 2)
  verify            `vantrel-cli verify` on the shipped example (with its
                    report page) against the same xmllint run; target below 4
  sign              `vantrel-cli sign` (which verifies what it signed, as the
                    editor's Sign command does) against `xmlsec1 --sign` on
                    the same KEP file and PFX; target below 1.3
  verify-signature  against `xmlsec1 --verify`; target below 1.3
  sign-token        `vantrel-cli sign --key` with the same RSA-2048 key on a
                    SoftHSM2 token (reached through p11-kit) against
                    `vantrel-cli sign --pfx` with it in the PFX; target
                    below 1.3

  bench/cli/run.py [--build BUILD_DIR] [--runs N]   defaults: build, 31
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
PASSWORD = "bench pass"
TEMPLATE = (
    '<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo>'
    '<CanonicalizationMethod Algorithm="http://www.w3.org/2001/10/xml-exc-c14n#"/>'
    '<SignatureMethod Algorithm="http://www.w3.org/2000/09/xmldsig#rsa-sha1"/>'
    '<Reference URI=""><Transforms>'
    '<Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/></Transforms>'
    '<DigestMethod Algorithm="http://www.w3.org/2000/09/xmldsig#sha1"/><DigestValue/></Reference>'
    '</SignedInfo><SignatureValue/><KeyInfo><X509Data/></KeyInfo></Signature>')
TARGETS = {"generate": 3.0, "verify": 4.0, "sign": 1.3, "verify-signature": 1.3, "sign-token": 1.3}
PIN = "4711"
SOFTHSM2_MODULE = "/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so"


def run(command, cwd, env, allowed=(0,)):
    result = subprocess.run(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if result.returncode not in allowed:
        sys.exit("failed: %s\n%s" % (" ".join(map(str, command)), result.stderr.decode(errors="replace")))


def elapsed(command, cwd, env):
    # verify exits with 1 when the example has findings; it ran to its end.
    start = time.perf_counter()
    run(command, cwd, env, allowed=(0, 1) if "verify" in map(str, command) else (0,))
    return time.perf_counter() - start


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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--runs", type=int, default=31)
    options = parser.parse_args()
    build = Path(options.build).resolve()
    cli = build / "bin" / "vantrel-cli"
    if not cli.exists():
        sys.exit("%s is missing: cmake --build %s --target vantrel-cli" % (cli, build))
    for tool in ("xmlsec1", "xmllint", "softhsm2-util", "pkcs11-tool"):
        if not shutil.which(tool):
            sys.exit("%s is not installed (scripts/install-deps.sh installs it)" % tool)
    programs = sorted((build / "bin" / "examples").glob("*.pml"))
    if not programs:
        sys.exit("no example program file in %s/examples" % (build / "bin"))
    xmllint = ["xmllint", "--format", "--output", "formatted.xml", str(programs[0])]

    with tempfile.TemporaryDirectory() as temp:
        work = Path(temp)
        home = work / "home"
        (home / ".config").mkdir(parents=True)
        # The user's own runtime folder (if any) stays: it is where a real
        # run keeps its private copy of the settings.
        env = dict(os.environ, HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"),
                   XDG_DOCUMENTS_DIR=str(home / "Documents"))
        env.pop("VANTREL_PFX_PASSWORD", None)

        make_pki(work, example_company(build / "bin"), env)
        uri = make_token(work, env)
        run([cli, "generate", "--output", "kep.xml"], work, env)
        kep = (work / "kep.xml").read_bytes()
        (work / "template.xml").write_bytes(kep.replace(b"</XML_DIZ_INFO>", TEMPLATE.encode() + b"</XML_DIZ_INFO>"))
        run([cli, "sign", "kep.xml", "--pfx", "leaf.pfx", "--password-file", "password.txt", "--ca", "ca.pem",
             "--output", "signed-cli.xml"], work, env)
        run(["xmlsec1", "--sign", "--pkcs12", "leaf.pfx", "--pwd", PASSWORD, "--output", "signed-xmlsec.xml",
             "template.xml"], work, env)

        pairs = {
            "generate": ([cli, "generate", "--output", "example.xml"], xmllint),
            "verify": ([cli, "verify", "--report", "report.htm"], xmllint),
            "sign": ([cli, "sign", "kep.xml", "--pfx", "leaf.pfx", "--password-file", "password.txt",
                      "--ca", "ca.pem", "--output", "out-cli.xml"],
                     ["xmlsec1", "--sign", "--pkcs12", "leaf.pfx", "--pwd", PASSWORD,
                      "--output", "out-xmlsec.xml", "template.xml"]),
            "verify-signature": ([cli, "verify-signature", "signed-cli.xml", "--ca", "ca.pem"],
                                 ["xmlsec1", "--verify", "--trusted-pem", "ca.pem", "signed-xmlsec.xml"]),
            "sign-token": ([cli, "sign", "kep.xml", "--key", uri, "--pin-file", "pin.txt", "--ca", "ca.pem",
                            "--output", "out-token.xml"],
                           [cli, "sign", "kep.xml", "--pfx", "leaf.pfx", "--password-file", "password.txt",
                            "--ca", "ca.pem", "--output", "out-cli.xml"]),
        }
        print("%-17s %12s %12s %7s %7s" % ("command", "cli ms", "floor ms", "ratio", "target"))
        worst = 0.0
        for name, (candidate, floor) in pairs.items():
            times = {"candidate": [], "floor": []}
            elapsed(candidate, work, env)  # warm the caches once
            elapsed(floor, work, env)
            for i in range(options.runs):
                order = [("candidate", candidate), ("floor", floor)]
                for side, command in order if i % 2 == 0 else reversed(order):
                    times[side].append(elapsed(command, work, env))
            mine = statistics.median(times["candidate"])
            base = statistics.median(times["floor"])
            ratio = mine / base
            worst = max(worst, ratio / TARGETS[name])
            print("%-17s %12.1f %12.1f %7.2f %7.2f" % (name, mine * 1000, base * 1000, ratio, TARGETS[name]))
        print("all within target" if worst < 1 else "over target")


if __name__ == "__main__":
    main()
