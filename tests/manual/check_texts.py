#!/usr/bin/env python3
"""Checks that the texts a user reads carry the shared paragraphs of
docs/texts/ as they are written there, and keep the widths they promise.

Usage: check_texts.py TEXTS-FOLDER KIND:LANG:FILE[:TEMPLATE]...

KIND is markdown (a README, where <!-- text: NAME --> marks a block), man
(a manual page, rendered by groff), or plain (a Windows README); the page
and the Windows README name their blocks in their TEMPLATE, as
@HELIO_TEXT_NAME@. Every block a file or its template names must
stand in the file whole, word for word once its markup is read; a Polish
source line never ends in a one-letter word, which Polish typesetting
keeps with the word after it; a Windows README keeps within 78 columns and
a rendered page within 80.
"""

import re
import subprocess
import sys

ONE_LETTER = re.compile(r"(^|\s)[aiouwzAIOUWZ]$")


def blocks(path):
    """The blocks of one source file: name -> text (lines kept)."""
    found = {}
    name = None
    with open(path, encoding="utf-8") as source:
        for line in source.read().splitlines():
            if line.startswith("#") and name is None:
                continue
            if line.startswith("== "):
                name = line[3:]
                found[name] = []
            elif name is not None:
                found[name].append(line)
    return {key: "\n".join(lines).strip() for key, lines in found.items()}


def words(text):
    """A text's words as a reader sees them: no markup, no line breaks."""
    text = text.replace("**", "").replace("`", "")
    text = text.replace("„", "").replace("”", "").replace('"', "").replace("\u2212", "-")
    return " ".join(text.split())


def rendered_page(path):
    """A manual page as man shows it, lines too wide to break and no
    hyphenation, so that each paragraph is one run of words."""
    process = subprocess.run(["groff", "-k", "-man", "-Tutf8", "-rLL=2000n", "-rHY=0",
                              "-P-c", "-P-b", "-P-u", path],
                             capture_output=True, text=True, encoding="utf-8", check=True)
    return process.stdout


def narrow_page(path):
    process = subprocess.run(["groff", "-k", "-man", "-Tutf8", "-rLL=80n",
                              "-P-c", "-P-b", "-P-u", path],
                             capture_output=True, text=True, encoding="utf-8", check=True)
    return process.stdout.splitlines()


def named_blocks(kind, text, template):
    if kind == "markdown":
        return re.findall(r"<!-- text: ([a-z_]+) -->", text)
    with open(template, encoding="utf-8") as source:
        return re.findall(r"@HELIO_TEXT_([a-z_]+)@", source.read())


def main(argv):
    folder = argv[1]
    sources = {lang: blocks("%s/%s.txt" % (folder, lang)) for lang in ("pl", "en")}
    failures = []
    for lang, source in sources.items():
        with open("%s/%s.txt" % (folder, lang), encoding="utf-8") as text:
            for number, line in enumerate(text.read().splitlines(), 1):
                if lang == "pl" and not line.startswith("#") and ONE_LETTER.search(line):
                    failures.append("%s.txt:%d ends in a one-letter word: %s"
                                    % (lang, number, line))
    for entry in argv[2:]:
        kind, lang, path, template = (entry.split(":", 3) + [""])[:4]
        with open(path, encoding="utf-8-sig") as file:
            raw = file.read().replace("\r\n", "\n")
        if kind == "man":
            shown = words(rendered_page(path))
            lines = narrow_page(path)
            width = 80
        else:
            shown = words(raw)
            lines = raw.splitlines()
            width = 78 if kind == "plain" else None
        names = named_blocks(kind, raw, template)
        if not names:
            failures.append("%s holds no shared paragraph" % path)
        for name in names:
            for paragraph in sources[lang][name].split("\n\n"):
                if words(paragraph) not in shown:
                    failures.append("%s lacks the paragraph of '%s' that begins: %s"
                                    % (path, name, paragraph[:60]))
        if width:
            for number, line in enumerate(lines, 1):
                if len(line) > width:
                    failures.append("%s:%d is %d columns wide: %s"
                                    % (path, number, len(line), line))
        if lang == "pl" and kind != "man":
            inside_code = False
            for number, line in enumerate(lines, 1):
                if line.startswith("```"):
                    inside_code = not inside_code
                elif not inside_code and ONE_LETTER.search(line):
                    failures.append("%s:%d ends in a one-letter word: %s" % (path, number, line))
    for failure in failures:
        print("FAILED", failure)
    print("%s (%d files)" % ("%d failed" % len(failures) if failures else "all passed",
                             len(argv) - 2))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
