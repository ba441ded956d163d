#!/usr/bin/env bash
# Writes a host-dialect RTF sample, converts it with LibreOffice and checks that the ODT has
# the sample's font sizes and indents. Needs soffice (libreoffice-writer-nogui); not part of
# the normal test run.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v soffice >/dev/null || { echo "soffice not found: apt-get install libreoffice-writer-nogui" >&2; exit 2; }
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja >/dev/null
ninja -C build qm-richtext-sample >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/tools/qm-richtext-sample "$work/sample.rtf"
soffice --headless "-env:UserInstallation=file://$work/profile" --convert-to odt --outdir "$work" "$work/sample.rtf" >/dev/null 2>&1
[ -f "$work/sample.odt" ] || { echo "LibreOffice did not convert the sample" >&2; exit 1; }
python3 - "$work/sample.odt" <<'PY'
import re, sys, zipfile
import xml.etree.ElementTree as ET

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
}
def q(p, n): return "{%s}%s" % (NS[p], n)
UNITS = {"pt": 1.0, "in": 72.0, "cm": 72 / 2.54, "mm": 72 / 25.4, "pc": 12.0}
def pt(v):
    m = re.fullmatch(r"(-?[0-9.]+)(pt|in|cm|mm|pc)", v or "")
    return round(float(m.group(1)) * UNITS[m.group(2)], 1) if m else None

z = zipfile.ZipFile(sys.argv[1])
faces = {}
for part in ("styles.xml", "content.xml"):
    for f in ET.fromstring(z.read(part)).iter(q("style", "font-face")):
        faces[f.get(q("style", "name"))] = (f.get("{urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0}font-family") or "").strip("'")
styles = {}
for part in ("styles.xml", "content.xml"):
    root = ET.fromstring(z.read(part))
    for s in root.iter(q("style", "style")):
        props = {"parent": s.get(q("style", "parent-style-name"))}
        for pp in s.findall(q("style", "paragraph-properties")):
            for k in ("margin-left", "text-indent", "margin-bottom"):
                if pp.get(q("fo", k)): props[k] = pt(pp.get(q("fo", k)))
            if pp.get(q("fo", "line-height")): props["line-height"] = pp.get(q("fo", "line-height"))
            tabs = [pt(t.get(q("style", "position"))) for t in pp.iter(q("style", "tab-stop"))]
            if tabs: props["tabs"] = tabs
        for tp in s.findall(q("style", "text-properties")):
            for k in ("font-size",):
                if tp.get(q("fo", k)): props[k] = pt(tp.get(q("fo", k)))
            if tp.get(q("style", "font-name-asian")): props["font"] = faces.get(tp.get(q("style", "font-name-asian")))
        styles[s.get(q("style", "name"))] = props

def lookup(name, key):
    seen = set()
    while name and name not in seen:
        seen.add(name)
        p = styles.get(name, {})
        if key in p: return p[key]
        name = p.get("parent")
    return None

content = ET.fromstring(z.read("content.xml"))
rows = []
used_fonts = set()
for span in content.iter(q("text", "span")):
    if "".join(span.itertext()).strip(): used_fonts.add(lookup(span.get(q("text", "style-name")), "font"))
for p in content.iter(q("text", "p")):
    ps = p.get(q("text", "style-name"))
    for tab in p.iter(q("text", "tab")): tab.text = "\t" + (tab.text or "")
    text = "".join(p.itertext())
    sizes = set()
    if p.text and p.text.strip(): sizes.add(lookup(ps, "font-size"))
    for span in p.iter(q("text", "span")):
        sizes.add(lookup(span.get(q("text", "style-name")), "font-size") or lookup(ps, "font-size"))
    if not sizes: sizes.add(lookup(ps, "font-size"))
    rows.append({"text": text, "sizes": sorted(s for s in sizes if s is not None),
                 "left": lookup(ps, "margin-left") or 0.0, "indent": lookup(ps, "text-indent") or 0.0,
                 "after": lookup(ps, "margin-bottom") or 0.0, "line": lookup(ps, "line-height"),
                 "tabs": lookup(ps, "tabs") or []})

expected = [
    ("가나 twelve", [12.0], 0.0, 0.0, 0.0, None, []),
    ("1.\t태초에", [11.0], 22.0, -22.0, 6.0, "160%", [22.0]),
    ("ten and a half \u05d0 {braces}", [10.5], 20.0, 20.0, 0.0, None, [21.5]),
    # The dialect's blank line is an empty group before \par, so the paragraph mark keeps the
    # document default size: LibreOffice shows no direct size there.
    ("", [], 0.0, 0.0, 0.0, None, []),
    ("열여덟 18", [18.0], 36.0, -18.0, 0.0, None, []),
]
failures = 0
print("%-28s %-8s %-6s %-7s %-6s %-6s %s" % ("paragraph", "size", "left", "indent", "after", "line", "tabs"))
for i, (text, sizes, left, indent, after, line, tabs) in enumerate(expected):
    r = rows[i] if i < len(rows) else None
    ok = (r is not None and r["text"].startswith(text) and r["sizes"] == sizes and abs(r["left"] - left) < 0.2
          and abs(r["indent"] - indent) < 0.2 and abs(r["after"] - after) < 0.2 and r["line"] == line
          and all(abs(a - b) < 0.2 for a, b in zip(r["tabs"], tabs)) and len(r["tabs"]) == len(tabs))
    failures += not ok
    shown = r or {"text": "(missing)", "sizes": [], "left": "", "indent": "", "after": "", "line": "", "tabs": []}
    print("%-28s %-8s %-6s %-7s %-6s %-6s %-10s %s" % (shown["text"][:26].replace("\t", "\\t"), ",".join(map(str, shown["sizes"])),
          shown["left"], shown["indent"], shown["after"], shown["line"], shown["tabs"], "ok" if ok else "MISMATCH (want %s)" % ((sizes, left, indent, after, line, tabs),)))
fonts = sorted(f for f in used_fonts if f)
print("Asian font of the text runs:", fonts)
failures += fonts != ["Noto Serif CJK KR"]
sys.exit(1 if failures else 0)
PY
