#!/usr/bin/env python3
"""Fails when the docs fall behind the code: every preference key of game/Scripts/PrefKeys.h
must be in docs/preferences.md's table, and every command-line option of app/main.cpp in
docs/headless.md or the README."""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def main():
    missing = []
    prefs_doc = read("docs/preferences.md")
    for key in re.findall(r'Pref\s+\w+\{"([^"]+)"', read("game/Scripts/PrefKeys.h")):
        if f'"{key}"' not in prefs_doc:
            missing.append(f'docs/preferences.md: the key "{key}"')
    usage = read("docs/headless.md") + read("README.md")
    for option in sorted(set(re.findall(r'add_(?:option|flag)\("(--[a-z-]+)"', read("app/main.cpp")))):
        if f"`{option}" not in usage:
            missing.append(f"docs/headless.md or README.md: the option {option}")
    for m in missing:
        print("not documented:", m)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
