#!/usr/bin/env python3
"""Checks the packages as a user meets them.

Usage: check_packages.py deb PACKAGE
       check_packages.py zip ZIP WINE-RUN WINE-PREFIX WINDOWS-BUILD-CACHE
       check_packages.py web ZIP NODE BROWSER-TEST TESTS-DIR ARTIFACTS-DIR
       check_packages.py reproducible SOURCE DEB ZIP WEB-ZIP FOLDER CXXFLAGS LDFLAGS RELEASE-RECIPE
       check_packages.py without-npm SOURCE FOLDER

deb: lintian passes it with no error or warning; it installs into a
throw-away root with dpkg, where the installed program answers the README's
example byte for byte and man finds its pages, English and Polish; it
removes cleanly; its Maintainer and copyright file carry the contact
settings, and its pages name the report it installs.
zip: it holds the program with its version information, a launcher, the
licence and the licences of the runtime it links, a README.txt and a Polish
CZYTAJMNIE.txt, the manual in English and in Polish and the accuracy
report, with CR LF line ends, the Polish texts and the licences in UTF-8
with a byte-order mark, the READMEs within 78 columns and the manuals
within 80;
unpacked, the program runs the README's example under Wine and needs no DLL
beside it. web: the page's zip holds the page, the program, xterm.js, the
licences and the accuracy report, the page weighs under 650 KB, and unpacked passes the browser tests
offline from file://. reproducible: the packages built again from scratch,
in other folders and at another time, are the same bytes, and none is
empty. without-npm: configured without the page's npm packages, the
package build says to run npm ci and leaves the web zip out.
"""

import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

from support.dialogue import NOON_INPUT, NOON_OUTPUT  # tests/ is on PYTHONPATH

EXAMPLE = NOON_INPUT
EXAMPLE_OUTPUT = (NOON_OUTPUT, b"", 0)
failures = []


def expect(what, got, want):
    if got != want:
        failures.append("%s:\n  got  %r\n  want %r" % (what, got, want))


def answer(argv, cwd=None):
    process = subprocess.run(argv, input=EXAMPLE, capture_output=True, cwd=cwd, timeout=120)
    return process.stdout, process.stderr, process.returncode


def check_deb(package):
    lint = subprocess.run(["lintian", "--fail-on", "error,warning", "--display-info", package],
                          capture_output=True, text=True)
    print("lintian:\n" + (lint.stdout or "(no tags)\n"))
    expect("lintian's verdict", lint.returncode, 0)

    with tempfile.TemporaryDirectory() as root:
        admin = os.path.join(root, "var", "lib", "dpkg")
        for folder in ("info", "updates", "triggers"):
            os.makedirs(os.path.join(admin, folder))
        open(os.path.join(admin, "status"), "w").close()
        dpkg = ["dpkg", "--root=" + root, "--log=/dev/null", "--force-not-root",
                "--force-depends", "--force-script-chrootless"]
        installed = subprocess.run(dpkg + ["--install", package], capture_output=True, text=True)
        expect("dpkg --install", installed.returncode, 0)
        # The throw-away root has no libc6 of its own: the only complaint.
        complaints = [line for line in installed.stderr.splitlines()
                      if line.strip() and "libc6" not in line and "dependency problems" not in line]
        expect("what dpkg --install says besides the missing libc6", complaints, [])

        report = os.path.join(root, "usr", "share", "doc", "helio-finder", "accuracy.html")
        expect("the accuracy report is installed with its plots",
               [os.path.exists(os.path.join(os.path.dirname(report), name))
                for name in ACCURACY_REPORT], [True] * len(ACCURACY_REPORT))
        for page in (("man1",), ("pl", "man1")):
            with gzip.open(os.path.join(root, "usr", "share", "man", *page, "helio_finder.1.gz"),
                           "rt", encoding="utf-8") as source:
                expect("the %s page names where the package put the report" % "/".join(page),
                       "/usr/share/doc/helio\\-finder/accuracy.html" in source.read(), True)
        contact = "%s <%s>" % (os.environ["HELIO_AUTHOR"], os.environ["HELIO_EMAIL"])
        control = subprocess.run(["dpkg-deb", "--field", package, "Maintainer"],
                                 capture_output=True, text=True).stdout.strip()
        expect("the package's Maintainer", control, contact)
        with open(os.path.join(root, "usr", "share", "doc", "helio-finder", "copyright"),
                  encoding="utf-8") as copyright_file:
            expect("the copyright file names the contact",
                   "Upstream-Contact: %s\n" % contact in copyright_file.read(), True)

        program = os.path.join(root, "usr", "bin", "helio_finder")
        expect("the installed program answers the README's example", answer([program]),
               EXAMPLE_OUTPUT)
        manual = subprocess.run(["man", "-w", "helio_finder"], capture_output=True, text=True,
                                env=dict(os.environ, MANPATH=os.path.join(root, "usr", "share", "man")))
        expect("man -w helio_finder", manual.stdout.strip(),
               os.path.join(root, "usr", "share", "man", "man1", "helio_finder.1.gz"))
        polish = subprocess.run(["man", "-L", "pl", "-w", "helio_finder"], capture_output=True,
                                text=True,
                                env=dict(os.environ, MANPATH=os.path.join(root, "usr", "share", "man")))
        expect("man -L pl -w helio_finder", polish.stdout.strip(),
               os.path.join(root, "usr", "share", "man", "pl", "man1", "helio_finder.1.gz"))

        removed = subprocess.run(dpkg + ["--purge", "helio-finder"], capture_output=True, text=True)
        expect("dpkg --purge", removed.returncode, 0)
        left = [os.path.join(path, name) for path, _, names in os.walk(os.path.join(root, "usr"))
                for name in names]
        expect("files left after the purge", left, [])


def toolchain_objdump(cache):
    """The objdump of the build whose CMake cache this is."""
    with open(cache) as lines:
        for line in lines:
            if line.startswith("CMAKE_OBJDUMP:"):
                return line.split("=", 1)[1].strip()
    raise SystemExit("no CMAKE_OBJDUMP in " + cache)


def check_zip(package, wine_run, prefix, cache):
    folder = os.path.basename(package)[:-len(".zip")]
    with zipfile.ZipFile(package) as archive:
        names = sorted(name for name in archive.namelist() if not name.endswith("/"))
        expect("the zip's files", names,
               sorted(folder + "/" + name for name in ("README.txt", "CZYTAJMNIE.txt",
                                                        "helio_finder.exe", "helio_finder.txt",
                                                        "helio_finder.pl.txt",
                                                        "HELIO_Finder.cmd", "LICENSE.txt",
                                                        "THIRD-PARTY-LICENSES.txt")
                      + ACCURACY_REPORT))
        texts = ("README.txt", "CZYTAJMNIE.txt", "helio_finder.txt", "helio_finder.pl.txt",
                 "HELIO_Finder.cmd", "LICENSE.txt", "THIRD-PARTY-LICENSES.txt")
        for text in texts:
            data = archive.read(folder + "/" + text)
            expect(text + " ends every line in CR LF",
                   data.count(b"\n") > 0 and data.count(b"\n") == data.count(b"\r\n"), True)
        check_zip_texts(archive, folder)
        program = archive.read(folder + "/helio_finder.exe")
        version = folder.split("-")[2]
        # Each entry of the version resource: its key in UTF-16, a null, up
        # to one more for alignment, and its value.
        expect("the program carries its version information",
               all(re.search(re.escape(key.encode("utf-16-le")) + b"(\0\0){1,2}" +
                             re.escape(value.encode("utf-16-le")), program) is not None
                   for key, value in (("ProductName", "HELIO_Finder"), ("FileVersion", version),
                                      ("FileDescription", "HELIO_Finder"),
                                      ("LegalCopyright", "Copyright"))),
               True)
        launcher = archive.read(folder + "/HELIO_Finder.cmd")
        expect("the launcher runs the program from its own folder, then waits",
               all(step in launcher for step in (b'cd /d "%~dp0"', b"helio_finder.exe", b"pause")),
               True)
        with tempfile.TemporaryDirectory() as unpacked:
            archive.extractall(unpacked)
            where = os.path.join(unpacked, folder)
            expect("the unpacked program answers the README's example under Wine",
                   answer([wine_run, prefix, "./helio_finder.exe"], cwd=where), EXAMPLE_OUTPUT)
            dump = subprocess.run([toolchain_objdump(cache), "-p",
                                   os.path.join(where, "helio_finder.exe")],
                                  capture_output=True, text=True).stdout
            dlls = sorted(line.split()[-1].lower() for line in dump.splitlines()
                          if "DLL Name:" in line)
            print("DLLs the program imports: " + " ".join(dlls))
            expect("the program imports only the system's own DLLs",
                   [dll for dll in dlls if dll not in ("kernel32.dll", "msvcrt.dll")], [])


BYTE_ORDER_MARK = b"\xef\xbb\xbf"
ACCURACY_REPORT = ("accuracy.html", "accuracy-year.png", "accuracy-elevation.png",
                   "accuracy-refraction.png")


def check_zip_texts(archive, folder):
    """The READMEs fit 78 columns under a title underlined to its length,
    the text manuals and the third-party licences 80; the Polish texts are
    UTF-8 with a byte-order mark, so that Notepad and code page 1250 show
    their letters, and so are the licences, which name people with accented
    letters; the English ones are plain ASCII. The manuals name no Linux
    path and no man command: on Windows they are read beside the report."""
    for name in ("helio_finder.txt", "helio_finder.pl.txt"):
        text = archive.read(folder + "/" + name).decode("utf-8-sig")
        expect(name + ": lines over 80 columns",
               [line for line in text.split("\r\n") if len(line) > 80], [])
        expect(name + ": Linux paths and man commands",
               re.findall(r"/usr/\S*|man -L \w+", text), [])
        expect(name + " names the report beside it", "accuracy.html" in text, True)
    licences = archive.read(folder + "/THIRD-PARTY-LICENSES.txt")
    expect("THIRD-PARTY-LICENSES.txt begins with a byte-order mark",
           licences.startswith(BYTE_ORDER_MARK), True)
    expect("THIRD-PARTY-LICENSES.txt: lines over 80 columns",
           [line for line in licences[len(BYTE_ORDER_MARK):].decode("utf-8").split("\r\n")
            if len(line) > 80], [])
    for name, polish in (("README.txt", False), ("CZYTAJMNIE.txt", True),
                         ("helio_finder.txt", False), ("helio_finder.pl.txt", True)):
        data = archive.read(folder + "/" + name)
        expect(name + " begins with a byte-order mark exactly when it is Polish",
               data.startswith(BYTE_ORDER_MARK), polish)
        text = data[len(BYTE_ORDER_MARK):].decode("utf-8") if polish else data.decode("ascii")
        if polish:
            expect(name + " holds Polish letters", all(letter in text for letter in "ąęółśżź"),
                   True)
        lines = text.split("\r\n")
        if name.startswith(("README", "CZYTAJMNIE")):
            expect(name + ": lines over 78 columns",
                   [line for line in lines if len(line) > 78], [])
            expect(name + ": the title's underline is as long as the title",
                   (len(lines[1]), set(lines[1])), (len(lines[0]), {"="}))


WEB_FILES = ("index.html", "helio-page.js", "helio-keyboard.js", "helio-host.js", "helio-dial.js",
             "helio-day.js", "helio-failures.js", "helio_finder.js", "xterm.js", "xterm.css",
             "LICENSE.txt", "xterm-LICENSE.txt") + ACCURACY_REPORT


def check_web(package, node, browser_test, tests, artifacts):
    """The web zip: the page, the program, xterm.js and both licences, under
    650 KB; unpacked, it runs the dialogue offline from file://."""
    folder = os.path.basename(package)[:-len(".zip")]
    with zipfile.ZipFile(package) as archive:
        names = sorted(name for name in archive.namelist() if not name.endswith("/"))
        expect("the web zip's files", names, sorted(folder + "/" + name for name in WEB_FILES))
        # The page's own weight: the report and its plots load only when opened.
        weight = sum(archive.getinfo(name).file_size for name in names
                     if os.path.basename(name) not in ACCURACY_REPORT)
        print("the page weighs %d bytes" % weight)
        expect("the page weighs under 650 KB", weight < 650 * 1024, True)
        licence = archive.read(folder + "/xterm-LICENSE.txt")
        expect("xterm.js's licence is its MIT text", b"Permission is hereby granted" in licence, True)
        with tempfile.TemporaryDirectory() as unpacked:
            archive.extractall(unpacked)
            page = os.path.join(unpacked, folder, "index.html")
            result = subprocess.run([node, browser_test, page, tests, artifacts],
                                    capture_output=True, text=True)
            print(result.stdout + result.stderr)
            expect("the unpacked page passes the browser tests", result.returncode, 0)


def packed_files(package):
    """The regular files an archive holds."""
    if package.endswith(".deb"):
        listing = subprocess.run(["dpkg-deb", "--contents", package], capture_output=True,
                                 text=True).stdout
        return [line.split()[-1] for line in listing.splitlines() if line.startswith("-")]
    with zipfile.ZipFile(package) as archive:
        return [name for name in archive.namelist() if not name.endswith("/")]


def check_reproducible(source, deb, zip_file, web_zip, folder, cxx_flags, linker_flags, release):
    """Each package made again from scratch, by the release recipe the
    package target uses, in another folder: the same bytes, and never an
    empty archive. The web zip is "none" where it was left out."""
    shutil.rmtree(folder, ignore_errors=True)
    packages = [(deb, "deb"), (zip_file, "zip")]
    if web_zip != "none":
        packages.append((web_zip, "web"))
    for made, kind in packages:
        expect(os.path.basename(made) + " holds files", len(packed_files(made)) > 0, True)
        build = os.path.join(folder, os.path.basename(made))
        contact = ["-D%s=%s" % (name, os.environ["HELIO_" + name])
                   for name in ("AUTHOR", "EMAIL", "WEBSITE")]
        if os.environ.get("HELIO_TRIAL") == "ON":
            contact.append("-DTRIAL=ON")
        subprocess.run(["cmake", "-DSOURCE=" + source, "-DBUILD=" + build, "-DKIND=" + kind,
                        "-DCXX_FLAGS=" + cxx_flags, "-DLINKER_FLAGS=" + linker_flags,
                        *contact, "-P", release], check=True, capture_output=True)
        again = os.path.join(build, os.path.basename(made))
        with open(made, "rb") as first, open(again, "rb") as second:
            expect(os.path.basename(made) + " built again is the same bytes",
                   first.read() == second.read(), True)


def check_without_npm(source, folder):
    """Configured without the page's npm packages, the package build says
    to run npm ci, leaves the web zip and its check out, and keeps the
    Debian package, the Windows zip and their checks."""
    shutil.rmtree(folder, ignore_errors=True)
    configured = subprocess.run(["cmake", "-S", source, "-B", folder, "-DHELIO_TESTS=OFF",
                                 "-DHELIO_PACKAGE_TESTS=ON",
                                 "-DHELIO_WEB_MODULES=" + os.path.join(folder, "no-node-modules")],
                                capture_output=True, text=True)
    expect("the configure step's status", configured.returncode, 0)
    said = " ".join((configured.stdout + configured.stderr).split())
    expect("the configure step names npm ci", "(cd web && npm ci)" in said, True)
    tests = subprocess.run(["ctest", "-N"], cwd=folder, capture_output=True, text=True).stdout
    expect("the package checks left in",
           sorted(re.findall(r"Test +#\d+: (package\.\w+)", tests)),
           ["package.deb", "package.reproducible", "package.without_npm", "package.zip"])
    targets = subprocess.run(["cmake", "--build", folder, "--target", "help"],
                             capture_output=True, text=True).stdout
    expect("the zips the build makes",
           ("windows_zip" in targets, "web_zip" in targets), (True, False))
    shutil.rmtree(folder, ignore_errors=True)


def main():
    checks = {"deb": check_deb, "zip": check_zip, "web": check_web,
              "reproducible": check_reproducible, "without-npm": check_without_npm}
    checks[sys.argv[1]](*sys.argv[2:])
    for failure in failures:
        print("FAILED " + failure)
    print("%s: %s" % (sys.argv[1], "%d failed" % len(failures) if failures else "all passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
