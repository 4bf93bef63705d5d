#!/usr/bin/env python3
"""Renders the accuracy report, docs/accuracy.md, as the HTML page that the
packages carry (accuracy.html, with the plots beside it), so that a reader
without a Markdown viewer sees its tables and plots.

Usage: report_html.py REPORT.md PAGE.html         writes the page
       report_html.py --check REPORT.md PAGE.html fails if PAGE is not what
                                                  REPORT gives

The Markdown is the report's own, as accuracy.py writes it: headings, one
line a paragraph, "- " list items, tables, images, `code` and **bold**.
"""

import html
import re
import sys

STYLE = """body { font-family: sans-serif; max-width: 60em; margin: 1em auto; padding: 0 1em;
       line-height: 1.4; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #999; padding: 0.2em 0.5em; text-align: right; }
th:first-child, td:first-child { text-align: left; }
img { max-width: 100%; }
code { font-size: 0.95em; }"""


def inline(text):
    """One line's inline markup: `code`, **bold**, the rest escaped."""
    parts = re.split(r"(`[^`]*`)", text)
    done = []
    for part in parts:
        if part.startswith("`") and part.endswith("`") and len(part) >= 2:
            done.append("<code>" + html.escape(part[1:-1]) + "</code>")
        else:
            escaped = html.escape(part, quote=False)
            done.append(re.sub(r"\*\*(.+?)\*\*", r"<strong>\1</strong>", escaped))
    return "".join(done)


def cells(row):
    return [cell.strip() for cell in row.strip().strip("|").split("|")]


def table(rows):
    head = cells(rows[0])
    lines = ["<table>", "<tr>" + "".join("<th>" + inline(cell) + "</th>" for cell in head) + "</tr>"]
    for row in rows[2:]:
        lines.append("<tr>" + "".join("<td>" + inline(cell) + "</td>" for cell in cells(row))
                     + "</tr>")
    lines.append("</table>")
    return lines


def render(markdown):
    lines = markdown.splitlines()
    title = next((line[2:] for line in lines if line.startswith("# ")), "Accuracy")
    body = []
    items = []
    index = 0

    def close_list():
        if items:
            body.append("<ul>")
            body.extend("<li>" + inline(item) + "</li>" for item in items)
            body.append("</ul>")
            items.clear()

    while index < len(lines):
        line = lines[index]
        if line.startswith("- "):
            items.append(line[2:])
            index += 1
            continue
        close_list()
        heading = re.match(r"(#{1,6}) (.*)", line)
        image = re.fullmatch(r"!\[([^\]]*)\]\(([^)]*)\)", line)
        if heading:
            level = len(heading.group(1))
            body.append("<h%d>%s</h%d>" % (level, inline(heading.group(2)), level))
        elif image:
            body.append('<p><img src="%s" alt="%s"></p>'
                        % (html.escape(image.group(2)), html.escape(image.group(1))))
        elif line.startswith("|"):
            rows = []
            while index < len(lines) and lines[index].startswith("|"):
                rows.append(lines[index])
                index += 1
            body.extend(table(rows))
            continue
        elif line.strip():
            body.append("<p>" + inline(line) + "</p>")
        index += 1
    close_list()
    return ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>%s</title>\n<style>\n%s\n</style>\n</head>\n<body>\n%s\n</body>\n</html>\n"
            % (html.escape(title), STYLE, "\n".join(body)))


def main(argv):
    check = argv[1:2] == ["--check"]
    report, page = argv[2:4] if check else argv[1:3]
    with open(report, encoding="utf-8") as source:
        made = render(source.read())
    if check:
        with open(page, encoding="utf-8") as committed:
            if committed.read() != made:
                print("%s is not what %s gives: run %s %s %s" % (page, report, argv[0], report, page))
                return 1
        print("%s: as %s gives it" % (page, report))
        return 0
    with open(page, "w", encoding="utf-8") as out:
        out.write(made)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
