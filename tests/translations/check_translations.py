#!/usr/bin/env python3
"""Every text of the program has a finished Korean translation that keeps what the program
fills in or relies on.

lupdate runs over the sources into a copy of the translation file, so a text added or changed
in the code shows up as unfinished here even before anyone updates the file. Each translation
must then keep the source's placeholders (%1, %2, ...), its line breaks, its leading and
trailing blanks and its accelerator letter ("&F" in "&File").
Usage: check_translations.py LUPDATE SOURCE_ROOT
"""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

FILES = ["translations/orcantalo_ko.ts"]
SOURCES = ["base", "app", "ui"]


def accelerator(text):
    """The letter after a single "&", or None."""
    found = re.search(r"&([^&\s])", text.replace("&&", ""))
    return found.group(1).lower() if found else None


def blanks(text):
    return len(text) - len(text.lstrip(" ")), len(text) - len(text.rstrip(" "))


def problems(ts):
    found = []
    for context in ET.parse(ts).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            element = message.find("translation")
            translation = element.text or "" if element is not None else ""
            where = f"{name}: {source!r}"
            kind = element.get("type") if element is not None else "missing"
            if kind in ("unfinished", "missing") or not translation:
                found.append(f"{where}: not translated")
                continue
            if kind in ("obsolete", "vanished"):
                continue
            if sorted(re.findall(r"%\d", source)) != sorted(re.findall(r"%\d", translation)):
                found.append(f"{where}: placeholders differ in {translation!r}")
            if source.count("\n") != translation.count("\n"):
                found.append(f"{where}: line breaks differ in {translation!r}")
            if blanks(source) != blanks(translation):
                found.append(f"{where}: leading or trailing blanks differ in {translation!r}")
            if accelerator(source) != accelerator(translation):
                found.append(f"{where}: accelerator differs in {translation!r}")
    return found


def main():
    lupdate, root = sys.argv[1], Path(sys.argv[2])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for name in FILES:
            copy = Path(work) / Path(name).name
            shutil.copy(root / name, copy)
            run = subprocess.run(
                [lupdate, "-locations", "none", "-no-obsolete", *SOURCES, "-ts", str(copy)],
                cwd=root, capture_output=True, text=True)
            if run.returncode != 0:
                failures.append(f"{name}: lupdate failed:\n{run.stdout}{run.stderr}")
                continue
            failures += [f"{name}: {p}" for p in problems(copy)]
    for failure in failures:
        print(failure)
    print(f"{len(failures)} problem(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
