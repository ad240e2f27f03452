#!/usr/bin/env python3
"""Writes assets/po/ashgrove.pot, the template of every text a player reads, and brings each
catalogue in assets/po/ in line with it (msgmerge).

Texts come from two places:
  - the scene files: every Text a scene shows (unless it says "translate": false), PCTexts'
    touch texts, the captions of Captions and AudioSource, the options of Dropdowns;
  - the game's code: the calls tr, trc, trn, trf, mark and markc (xgettext).
A scene text carries a note "box: <Scene> <object path>" naming the widget it lands in; the fits
check lays out every translation in that widget. References name files, not lines, so editing
code does not change the catalogues.

  tools/i18n/extract.py           regenerate the template and merge the catalogues
  tools/i18n/extract.py --check   exit 1 when the template is not current (nothing is written)
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PO = os.path.join(ROOT, "assets", "po")
POT = os.path.join(PO, "ashgrove.pot")
SCENES = ["Menu", "IntroScene", "Scene", "TrappScen"]
CODE_DIRS = ["game"]
KEYWORDS = ["tr", "trc:1c,2", "trn:1,2", "trf", "mark", "markc:1c,2"]
LANGUAGES = ["en", "es", "de", "pt_BR"]
# The template's date would change every run; the check compares what matters.
DATE = re.compile(r'^"POT-Creation-Date: .*\\n"\n', re.M)


# Drawn with letters, read as signs: the pause button's two bars.
SIGNS = {"II"}


def readable(text):
    """A text worth translating has a word in it: not a number, a key letter, an arrow or a sign."""
    return text not in SIGNS and re.search(r"[^\W\d_]{2}", text) is not None


def po_string(s):
    s = s.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    if "\n" not in s:
        return '"%s"' % s
    parts = s.split("\n")
    lines = [p + "\\n" for p in parts[:-1]] + ([parts[-1]] if parts[-1] else [])
    return '""\n' + "\n".join('"%s"' % l for l in lines)


def scene_texts():
    """(text, box, file) in scene and hierarchy order."""
    out = []
    for scene in SCENES:
        rel = "assets/scenes/%s.json" % scene
        with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
            data = json.load(f)

        def walk(o, path):
            here = path + "/" + o["name"] if path else o["name"]
            for c in o.get("components", []):
                kind = c.get("kind")
                if kind == "Text" and c.get("translate", True) and readable(c.get("text", "")):
                    out.append((c["text"], "%s %s" % (scene, here), rel))
                elif kind == "PCTexts" and readable(c.get("textMobile", "")):
                    out.append((c["textMobile"], "%s %s" % (scene, c.get("text", here)), rel))
                elif kind == "Captions":
                    for entry in c.get("clipCaptions", []):
                        caption = entry.partition("|")[2]
                        if readable(caption):
                            out.append((caption, "%s %s" % (scene, c.get("text", here)), rel))
                elif kind == "AudioSource" and readable(c.get("caption", "")):
                    out.append((c["caption"], "%s %s" % (scene, captions_box(data) or here), rel))
                elif kind == "Dropdown":
                    for option in c.get("options", []):
                        if readable(option):
                            out.append((option, "%s %s" % (scene, here), rel))
            for child in o.get("children", []):
                walk(child, here)

        for o in data.get("objects", []):
            walk(o, "")
    return out


def captions_box(data):
    def find(o):
        for c in o.get("components", []):
            if c.get("kind") == "Captions":
                return c.get("text")
        for child in o.get("children", []):
            r = find(child)
            if r:
                return r
        return None

    for o in data.get("objects", []):
        r = find(o)
        if r:
            return r
    return None


def write_scene_pot(path):
    seen = {}
    for text, box, rel in scene_texts():
        entry = seen.setdefault(text, ([], []))
        if box not in entry[0]:
            entry[0].append(box)
        if rel not in entry[1]:
            entry[1].append(rel)
    with open(path, "w", encoding="utf-8") as f:
        f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n')
        for text, (boxes, rels) in seen.items():
            for box in boxes:
                f.write("#. box: %s\n" % box)
            f.write("#: %s\n" % " ".join(rels))
            f.write("msgid %s\nmsgstr \"\"\n\n" % po_string(text))


def code_files():
    files = []
    for d in CODE_DIRS:
        for base, _, names in os.walk(os.path.join(ROOT, d)):
            files += [os.path.relpath(os.path.join(base, n), ROOT) for n in names if n.endswith((".cpp", ".h"))]
    return sorted(files)


def build_template(out):
    with tempfile.TemporaryDirectory() as tmp:
        scenes = os.path.join(tmp, "scenes.pot")
        code = os.path.join(tmp, "code.pot")
        write_scene_pot(scenes)
        cmd = ["xgettext", "-L", "C++", "--from-code=UTF-8", "-k"] + ["-k" + k for k in KEYWORDS] + [
            "--add-comments=box:", "--add-location=file", "--package-name=ashgrove",
            "--msgid-bugs-address=the Ashgrove issue tracker", "--no-wrap", "-o", code]
        subprocess.run(cmd + code_files(), cwd=ROOT, check=True)
        # xgettext writes nothing when the code has no texts: the template is the scenes alone then.
        parts = [scenes] + ([code] if os.path.exists(code) else [])
        subprocess.run(["msgcat", "--use-first", "--no-wrap", "--add-location=file", "-o", out] + parts, cwd=ROOT, check=True)
    with open(out, encoding="utf-8") as f:
        text = f.read()
    # msgcat keeps the header of the first file: give the template xgettext's own kind of header.
    header = ('# The texts of Ashgrove a player reads. Written by tools/i18n/extract.py: do not edit.\n'
              'msgid ""\nmsgstr ""\n"Project-Id-Version: ashgrove\\n"\n"Language: \\n"\n'
              '"MIME-Version: 1.0\\n"\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
              '"Content-Transfer-Encoding: 8bit\\n"\n\n')
    body = text[text.index("\n\n") + 2:]
    with open(out, "w", encoding="utf-8") as f:
        f.write(header + body)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="only check that the template is current")
    args = ap.parse_args()
    os.makedirs(PO, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        fresh = os.path.join(tmp, "ashgrove.pot")
        build_template(fresh)
        with open(fresh, encoding="utf-8") as f:
            new = f.read()
    if args.check:
        old = open(POT, encoding="utf-8").read() if os.path.exists(POT) else ""
        if old != new:
            print("assets/po/ashgrove.pot is not current: run tools/i18n/extract.py", file=sys.stderr)
            return 1
        return 0
    with open(POT, "w", encoding="utf-8") as f:
        f.write(new)
    for lang in LANGUAGES:
        po = os.path.join(PO, lang + ".po")
        if not os.path.exists(po):
            subprocess.run(["msginit", "--no-translator", "--no-wrap", "-l", lang + ".UTF-8", "-i", POT, "-o", po],
                           check=True)
        subprocess.run(["msgmerge", "--quiet", "--update", "--backup=none", "--no-fuzzy-matching", "--no-wrap",
                        "--add-location=file", po, POT], check=True)
        # Texts the game no longer shows are history, kept by git rather than the catalogue.
        subprocess.run(["msgattrib", "--no-obsolete", "--no-wrap", "-o", po, po], check=True)
        if lang == "en":
            # English reads its own texts: a new one is its own translation (msgen keeps the rest).
            subprocess.run(["msgen", "--no-wrap", "-o", po, po], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
