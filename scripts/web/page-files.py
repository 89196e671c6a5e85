#!/usr/bin/env python3
"""Lists the files of one build of the browser page and writes its service worker.

    page-files.py FOLDER SERVICE_WORKER_SOURCE

FOLDER/files.json names every file of the page (the folder's files but these two, the
"licences" folder included) with its size in bytes and its SHA-256, and the build itself by a
digest of that list: the page checks each download against it. FOLDER/sw.js is the service
worker, SERVICE_WORKER_SOURCE with that list written before it, so that a page whose files
change has a new service worker too. A file is only written when its text changes.
"""
import hashlib
import json
import pathlib
import sys

OWN_FILES = {"files.json", "sw.js"}


def page_files(folder):
    files = {}
    for path in sorted(folder.rglob("*")):
        name = path.relative_to(folder).as_posix()
        if path.is_file() and name not in OWN_FILES:
            data = path.read_bytes()
            files[name] = {"size": len(data), "sha256": hashlib.sha256(data).hexdigest()}
    return files


def write_if_changed(path, text):
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder = pathlib.Path(sys.argv[1])
    worker = pathlib.Path(sys.argv[2]).read_text(encoding="utf-8")
    files = page_files(folder)
    listing = "".join(f"{name} {entry['sha256']}\n" for name, entry in files.items())
    build = {"build": hashlib.sha256(listing.encode()).hexdigest()[:16], "files": files}
    text = json.dumps(build, indent=1, sort_keys=True) + "\n"
    write_if_changed(folder / "files.json", text)
    write_if_changed(folder / "sw.js", "const BUILD = " + text.rstrip("\n") + ";\n\n" + worker)
    return 0


if __name__ == "__main__":
    sys.exit(main())
