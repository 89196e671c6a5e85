#!/usr/bin/env python3
"""Writes the browser game's "How to play" page from the README's section of that name.

    how-to-play.py README.md OUTPUT.html --version VERSION [--omit TITLE]...

The section runs from "## How to play" to the next "## " heading. It is written in the small
part of Markdown the README uses: paragraphs, tables, a picture alone on its line, lists,
`code`, **bold** and [links](address). The picture is put into the page itself, so the page
needs no other file. A paragraph whose bold lead-in is "TITLE." is left out for each --omit:
one that only holds for the desktop game; the page says what holds in the browser instead.
Anything else, or a missing section, picture or omitted paragraph, stops it with a message:
the page is never made from a README it does not understand.
"""
import argparse
import base64
import html
import mimetypes
import pathlib
import re
import sys

SECTION = "How to play"

BROWSER_NOTE = (
    "<p><strong>In the browser.</strong> The page shows the game as large as whole multiples "
    "of its 398 × 558 pixels allow, smaller on a small screen; F11 fills the screen. On a "
    "touch screen a tap is a click, a finger held on a tube releases its balls and a finger "
    "dragged from a tile moves it; the buttons Menu and Quit under the game stand for Escape "
    "and Tab. The high score and the achievements are kept in this browser, for this site, and "
    "the game stands still while its page is hidden.</p>"
    "<p><strong>On a phone.</strong> Add the game to the home screen (in the browser's menu, "
    "or on an iPhone Share, then Add to Home Screen): it then opens like an app and plays "
    "offline, and on an iPhone it keeps your scores, which Safari deletes from a site not "
    "visited for seven days but never from an app on the home screen.</p>"
)

PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="color-scheme" content="dark">
<title>How to play Vesk</title>
<link rel="icon" type="image/png" sizes="32x32" href="favicon.png">
<style>
html {{ background: #111216; color: #c9ccd6;
       font: 15px/1.5 system-ui, -apple-system, "Segoe UI", Roboto, sans-serif; }}
body {{ max-width: 46em; margin: 0 auto; padding: 12px 16px 32px; }}
a {{ color: #8fb4ff; }}
h1 {{ color: #e6e8f0; font-size: 24px; }}
img {{ display: block; margin: 12px auto; max-width: 100%; height: auto;
      image-rendering: pixelated; }}
table {{ border-collapse: collapse; margin: 8px 0 16px; }}
th, td {{ border: 1px solid #3a3f50; padding: 4px 8px; text-align: left; vertical-align: top; }}
th {{ background: #1d2029; color: #e6e8f0; }}
code {{ background: #1d2029; padding: 0 3px; border-radius: 3px; }}
.wide {{ overflow-x: auto; }}
</style>
</head>
<body>
<p><a href="index.html">Back to the game</a></p>
<h1>How to play Vesk</h1>
{body}
<p><a href="index.html">Back to the game</a> · Vesk {version} ·
  <a href="LICENSE.txt">MIT licence</a></p>
</body>
</html>
"""


class NotUnderstood(Exception):
    pass


def section_lines(readme_text):
    lines = readme_text.splitlines()
    try:
        start = lines.index("## " + SECTION) + 1
    except ValueError:
        raise NotUnderstood(f'no "## {SECTION}" heading')
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("## ")), len(lines))
    return lines[start:end]


def blocks(lines):
    """Groups the lines into blocks parted by blank lines."""
    block = []
    for line in lines:
        if line.strip():
            block.append(line.rstrip())
        elif block:
            yield block
            block = []
    if block:
        yield block


INLINE = re.compile(r"`([^`]+)`|\*\*(.+?)\*\*|\[([^\]]+)\]\(([^)\s]+)\)")


def inline(text):
    """Markdown's inline marks to HTML; everything else is escaped text."""
    out = []
    position = 0
    for match in INLINE.finditer(text):
        out.append(html.escape(text[position:match.start()], quote=False))
        code, bold, label, address = match.groups()
        if code is not None:
            out.append("<code>" + html.escape(code, quote=False) + "</code>")
        elif bold is not None:
            out.append("<strong>" + inline(bold) + "</strong>")
        else:
            out.append(f'<a href="{html.escape(address)}">{inline(label)}</a>')
        position = match.end()
    rest = text[position:]
    if "`" in rest or "**" in rest or "](" in rest:
        raise NotUnderstood(f"an unclosed mark in: {text}")
    out.append(html.escape(rest, quote=False))
    return "".join(out)


def cells(row):
    if not (row.startswith("|") and row.endswith("|")):
        raise NotUnderstood(f"a table row that does not start and end with |: {row}")
    return [cell.strip() for cell in row[1:-1].split("|")]


def table(block):
    if len(block) < 2 or not re.fullmatch(r"\|(\s*:?-+:?\s*\|)+", block[1].replace(" ", "")):
        raise NotUnderstood(f"a table without its separator row: {block[0]}")
    head = cells(block[0])
    rows = [cells(row) for row in block[2:]]
    for row in rows:
        if len(row) != len(head):
            raise NotUnderstood(f"a table row with {len(row)} cells under {len(head)} headings")
    out = ['<div class="wide"><table>', "<tr>" + "".join(
        f"<th>{inline(cell)}</th>" for cell in head) + "</tr>"]
    for row in rows:
        out.append("<tr>" + "".join(f"<td>{inline(cell)}</td>" for cell in row) + "</tr>")
    out.append("</table></div>")
    return "\n".join(out)


def picture(line, folder):
    match = re.fullmatch(r"!\[([^\]]*)\]\(([^)\s]+)\)", line.strip())
    if not match:
        raise NotUnderstood(f"a picture line not understood: {line}")
    alt, path = match.groups()
    file = folder / path
    if not file.is_file():
        raise NotUnderstood(f"the picture {file} is missing")
    kind = mimetypes.guess_type(file.name)[0]
    if kind is None or not kind.startswith("image/"):
        raise NotUnderstood(f"{file} is not a picture")
    data = base64.b64encode(file.read_bytes()).decode("ascii")
    return f'<img src="data:{kind};base64,{data}" alt="{html.escape(alt)}">'


def lead_in(block):
    match = re.match(r"\*\*(.+?)\.\*\*", block[0])
    return match.group(1) if match else None


def convert(lines, folder, omit):
    out = []
    left_out = set()
    for block in blocks(lines):
        first = block[0]
        if first.startswith("```") or first.startswith("    ") or first.startswith(">"):
            raise NotUnderstood(f"a block of a kind this page does not take: {first}")
        if lead_in(block) in omit:
            left_out.add(lead_in(block))
            out.append(BROWSER_NOTE)
        elif first.startswith("!["):
            if len(block) != 1:
                raise NotUnderstood(f"a picture with text on the next line: {first}")
            out.append(picture(first, folder))
        elif first.startswith("|"):
            out.append(table(block))
        elif re.match(r"#{3,6} ", first):
            if len(block) != 1:
                raise NotUnderstood(f"a heading with text on the next line: {first}")
            level = min(len(first) - len(first.lstrip("#")), 4)
            out.append(f"<h{level}>{inline(first.lstrip('#').strip())}</h{level}>")
        elif re.match(r"[-*] ", first):
            items = []
            for line in block:
                if re.match(r"[-*] ", line):
                    items.append(line[2:].strip())
                elif line.startswith(" "):
                    items[-1] += " " + line.strip()
                else:
                    raise NotUnderstood(f"a list line not understood: {line}")
            out.append("<ul>\n" + "\n".join(f"<li>{inline(item)}</li>" for item in items)
                       + "\n</ul>")
        else:
            out.append("<p>" + inline(" ".join(line.strip() for line in block)) + "</p>")
    missing = set(omit) - left_out
    if missing:
        raise NotUnderstood("no paragraph titled " + ", ".join(sorted(missing)) + " to leave out")
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("readme", type=pathlib.Path)
    parser.add_argument("output", type=pathlib.Path)
    parser.add_argument("--version", required=True)
    parser.add_argument("--omit", action="append", default=[],
                        help="leave out the paragraph with this bold lead-in")
    args = parser.parse_args()
    try:
        text = args.readme.read_text(encoding="utf-8")
        body = convert(section_lines(text), args.readme.resolve().parent, args.omit)
    except (OSError, NotUnderstood) as problem:
        sys.exit(f"how-to-play.py: {args.readme}: {problem}")
    page = PAGE.format(body=body, version=html.escape(args.version))
    args.output.parent.mkdir(parents=True, exist_ok=True)
    # Written whole then renamed, so a build stopped half-way leaves no half page behind.
    partial = args.output.with_name(args.output.name + ".part")
    partial.write_text(page, encoding="utf-8")
    partial.replace(args.output)


if __name__ == "__main__":
    main()
