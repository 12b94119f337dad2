#!/usr/bin/env python3
"""Checks that each program's man page lists the options its --help lists, no more and no fewer,
and that the page's header names the program's version.

Usage: man_options_test.py VERSION MAN_PAGE PROGRAM [MAN_PAGE PROGRAM ...]
"""
import gzip
import re
import subprocess
import sys

# An option as --help lists it: two spaces, then "-x, --long" or "--long", at the line's start.
HELP_OPTION = re.compile(r"^  (-\w)?(?:, )?(--[\w-]+)?(?=[ =]|$)")
# In the page, each option's paragraph opens with a .TP line followed by the option in bold.
ROFF_FONT = re.compile(r"\\f[BIRP]")


def help_options(text):
    found = set()
    for line in text.splitlines():
        match = HELP_OPTION.match(line)
        if match:
            found.update(name for name in match.groups() if name)
    return found


def man_options(page):
    lines = page.splitlines()
    found = set()
    for tag, body in zip(lines, lines[1:]):
        if tag.strip() != ".TP":
            continue
        # "-o, --output FILE": the leading words that are options.
        for word in ROFF_FONT.sub("", body).replace("\\-", "-").split():
            name = word.rstrip(",").split("=", 1)[0]
            if not re.fullmatch(r"--?[a-zA-Z][\w-]*", name):
                break
            found.add(name)
    return found


def main(argv):
    version, pairs = argv[1], argv[2:]
    failures = 0
    for page_path, program in zip(pairs[::2], pairs[1::2]):
        opener = gzip.open if page_path.endswith(".gz") else open
        with opener(page_path, "rt", encoding="utf-8") as f:
            page = f.read()
        usage = subprocess.run([program, "--help"], capture_output=True, text=True, check=True)
        listed, documented = help_options(usage.stdout), man_options(page)
        name = program.rsplit("/", 1)[-1]
        if not listed:
            print(f"FAIL: no options found in {name} --help")
            failures += 1
        if listed != documented:
            print(f"FAIL: {name}: only in --help: {sorted(listed - documented)}, "
                  f"only in the man page: {sorted(documented - listed)}")
            failures += 1
        header = next((line for line in page.splitlines() if line.startswith(".TH ")), "")
        if f"Orvantis Cantalo {version}\"" not in header:
            print(f"FAIL: {name}: the page's header does not name version {version}: {header}")
            failures += 1
        print(f"{name}: {len(listed)} options in --help and the man page")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
