#!/usr/bin/env python3
"""Writes synthetic doctrine corpora and doctrine data packs.

The text of the Book of Doctrine and Discipline is licensed and cannot be shipped, so
test fixtures and benchmark inputs are made here: the real shape (editions, regulations,
units with every block kind, a spanned table, an image, contents, reviewed and unreviewed
crosswalks), visibly placeholder text. Output is deterministic for given arguments.

  doctrine_corpus_gen.py corpus --out FILE [--editions N] [--units N] [--text-length N]
      one corpus file: N editions (default 2) of --units units each (default 60)
  doctrine_corpus_gen.py pack --out DIR [--version V] [--editions N] [--units N]
                              [--text-length N] [--asset-bytes N]
      a pack folder: manifest.json, corpus/doctrine.json and assets/figure-1.png, with
      the manifest's sizes and SHA-256 digests of the files as written
"""
import argparse
import hashlib
import json
import os
import random
import struct
import sys
import zlib

SOURCE = {"title": "교리와 장정", "url": "https://example.org/doctrine-discipline"}
UNITS_PER_REGULATION = 20
FIRST_EDITION_YEAR = 2008
WORDS = ["교회", "성도", "예배", "성례", "세례", "성찬", "감독", "목회자", "장로", "권사", "집사", "속회",
         "연회", "총회", "선교", "교육", "재산", "재판", "은혜", "믿음", "Grace", "Methodist", "규정", "직무"]
ASSET_PATH = "assets/figure-1.png"
CORPUS_PATH = "corpus/doctrine.json"


def position(locator, ordinal):
    return {"source": SOURCE, "locator": locator, "ordinal": ordinal}


def sentence(rng, length, lead):
    words = [lead]
    while sum(len(w) + 1 for w in words) < length:
        words.append(rng.choice(WORDS))
    text = " ".join(words)
    # Stored text keeps the source's spacing: now and then a double space or a line break.
    if rng.random() < 0.2:
        text = text.replace(" ", "  ", 1)
    if rng.random() < 0.2:
        text = text.replace(" ", "\n", 1)
    return text + "."


def edition_id(e):
    return str(FIRST_EDITION_YEAR + 4 * e)


def block(bid, kind, ordinal, locator, raw=None, table=None, image=None):
    b = {"id": bid, "kind": kind, "sourcePosition": position(locator, ordinal)}
    if raw is not None:
        b["rawText"] = raw
    if table is not None:
        b["table"] = table
    if image is not None:
        b["image"] = image
    return b


def cell(text, row_span=1, column_span=1, header=False):
    return {"rawText": text, "rowSpan": row_span, "columnSpan": column_span, "isHeader": header}


def unit_blocks(rng, uid, n, text_length):
    locator = f"제{n}조"
    blocks = [block(f"{uid}-b0", "article", 1, locator, f"제{n}조 ({rng.choice(WORDS)})")]
    for p in range(1, 1 + n % 3 + 1):
        blocks.append(block(f"{uid}-b{p}", "paragraph", p + 1, locator,
                            sentence(rng, text_length, f"①{n}-{p}")))
    blocks.append(block(f"{uid}-li", "listItem", 10, locator, sentence(rng, text_length // 2, "1.")))
    extra = ["heading", "narrative", "addendum", "note", "attachment"][n % 5]
    blocks.append(block(f"{uid}-x", extra, 11, locator, sentence(rng, text_length // 2, extra)))
    if n % 10 == 1:
        # The first cell spans two rows, so the second row lists one cell fewer.
        rows = [[cell("구분", 2, 1, True), cell("직무", header=True), cell("임기", header=True)],
                [cell(rng.choice(WORDS)), cell(f"{n}년")],
                [cell("비고", 1, 3)]]
        blocks.append(block(f"{uid}-t", "table", 12, locator, table={"rows": rows}))
    if n % 25 == 1:
        blocks.append(block(f"{uid}-i", "image", 13, locator,
                            image={"resourcePath": ASSET_PATH, "alternativeText": f"{n}조 조직도",
                                   "caption": f"그림 {n}"}))
    return blocks


def corpus(editions, units, text_length, pack_version="1.0.0"):
    rng = random.Random(20250101)
    out = {"editions": [], "regulations": [], "units": [], "tableOfContents": [], "crosswalks": []}
    for e in range(editions):
        eid = edition_id(e)
        out["editions"].append({"id": eid, "displayName": f"{eid}년판 교리와 장정", "editionYear": int(eid),
                                "officialWebPublicationDate": f"{eid}-05-28", "materialRevision": f"web-{e + 1}",
                                "dataPackVersion": pack_version})
        for n in range(1, units + 1):
            part = (n - 1) // UNITS_PER_REGULATION + 1
            rid = f"{eid}-r{part}"
            if (n - 1) % UNITS_PER_REGULATION == 0:
                out["regulations"].append({"id": rid, "editionID": eid, "displayName": f"제{part}편 {WORDS[part % len(WORDS)]} 규정",
                                           "stableHierarchyPath": [f"제{part}편"]})
            uid = f"{eid}-u{n}"
            if (n - 1) % UNITS_PER_REGULATION == 0:
                out["tableOfContents"].append({"id": f"{eid}-toc-r{part}", "title": f"제{part}편", "depth": 0,
                                               "unitID": uid, "sourcePosition": position(f"제{part}편", n)})
            out["tableOfContents"].append({"id": f"{eid}-toc-u{n}", "title": f"제{n}조", "depth": 1,
                                           "unitID": uid, "sourcePosition": position(f"제{n}조", n)})
            hierarchy = [{"id": f"{uid}-h1", "kind": "part", "displayTitle": f"제{part}편"},
                         {"id": f"{uid}-h2", "kind": "chapter", "displayTitle": f"제{(n - 1) // 5 + 1}장"},
                         {"id": f"{uid}-h3", "kind": "article", "displayTitle": f"제{n}조"}]
            out["units"].append({"id": uid, "editionID": eid, "regulationID": rid, "hierarchy": hierarchy,
                                 "blocks": unit_blocks(rng, uid, n, text_length),
                                 "sourcePosition": position(f"제{part}편 제{n}조", n)})
    for e in range(1, editions):
        src, dst = edition_id(e - 1), edition_id(e)
        for n in range(1, units + 1):
            cid = f"cw-{src}-{dst}-{n}"
            if n % 7 == 0:
                # Unmatched in the target: awaiting review, never classified as deleted.
                out["crosswalks"].append({"id": cid, "sourceEditionID": src, "targetEditionID": dst,
                                          "sourceUnitIDs": [f"{src}-u{n}"], "targetUnitIDs": [], "changes": [],
                                          "reviewStatus": "reviewRequired", "evidence": []})
                continue
            changes = ["modified"] if n % 3 == 0 else []
            if n % 11 == 0:
                changes.append("renumbered")
            out["crosswalks"].append({"id": cid, "sourceEditionID": src, "targetEditionID": dst,
                                      "sourceUnitIDs": [f"{src}-u{n}"], "targetUnitIDs": [f"{dst}-u{n}"],
                                      "changes": changes, "reviewStatus": "reviewed",
                                      "evidence": [{"sourcePosition": position(f"제{n}조 대조", n),
                                                    "note": f"{src}년판과 {dst}년판 대조표"}]})
    return out


def png(size_hint):
    """A valid grey-scale PNG of roughly size_hint bytes (noise does not compress)."""
    rng = random.Random(7)
    width = 256
    height = max(1, size_hint // (width + 1))
    raw = b"".join(b"\x00" + rng.randbytes(width) for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b"")


def dumps(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":")).encode("utf-8")


def write_bytes(path, data):
    """Rewrites only changed bytes; always refreshes the time for make."""
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                os.utime(path)
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def file_entry(path, data, media_type, role):
    return {"relativePath": path, "byteCount": len(data), "sha256": hashlib.sha256(data).hexdigest(),
            "mediaType": media_type, "role": role}


def cmd_corpus(args):
    write_bytes(args.out, dumps(corpus(args.editions, args.units, args.text_length)))


def cmd_pack(args):
    c = corpus(args.editions, args.units, args.text_length, args.version)
    corpus_bytes = dumps(c)
    asset = png(args.asset_bytes)
    editions = []
    for e in c["editions"]:
        roots = [r for r in (t["unitID"] for t in c["tableOfContents"] if t["depth"] == 0)
                 if r.startswith(e["id"] + "-")]
        editions.append({"editionID": e["id"], "displayName": e["displayName"], "editionYear": e["editionYear"],
                         "officialWebPublicationDate": e["officialWebPublicationDate"],
                         "materialRevision": e["materialRevision"], "contentRevision": f"content-{e['id']}",
                         "rootUnitIDs": roots})
    manifest = {"schemaVersion": 1, "packVersion": args.version, "createdAt": "2025-01-01T00:00:00Z",
                "validationStatus": "validated", "distributionRights": "approved",
                "coreCompatibility": {"minimumInclusive": "0.1.0"}, "editions": editions,
                "files": [file_entry(CORPUS_PATH, corpus_bytes, "application/json", "corpus"),
                          file_entry(ASSET_PATH, asset, "image/png", "asset")]}
    write_bytes(os.path.join(args.out, CORPUS_PATH), corpus_bytes)
    write_bytes(os.path.join(args.out, ASSET_PATH), asset)
    write_bytes(os.path.join(args.out, "manifest.json"), json.dumps(manifest, ensure_ascii=False, indent=2).encode("utf-8"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    for name in ("corpus", "pack"):
        p = sub.add_parser(name)
        p.add_argument("--out", required=True)
        p.add_argument("--editions", type=int, default=2)
        p.add_argument("--units", type=int, default=60, help="units per edition (the scale knob)")
        p.add_argument("--text-length", type=int, default=80, help="approximate characters per paragraph")
        if name == "pack":
            p.add_argument("--version", default="1.0.0")
            p.add_argument("--asset-bytes", type=int, default=4096)
    args = parser.parse_args()
    if args.editions < 1 or args.units < 1:
        sys.exit("--editions and --units must be at least 1")
    {"corpus": cmd_corpus, "pack": cmd_pack}[args.command](args)


if __name__ == "__main__":
    main()
