#!/usr/bin/env python3
"""Writes synthetic sermon data in the application's file formats.

The real Bible texts, hymns and responsive readings are licensed and cannot be
shipped, so the built-in resources, test fixtures and benchmark inputs are made
here: real versification, visibly placeholder text.

  sermon_data_gen.py builtin --out DIR
      DIR/SermonData/{BibleKRV,Hymns,ResponsiveReadings}.json
  sermon_data_gen.py bible --translation 개역개정 --out FILE [--text-length N]
      one Bible file for any translation whose canon is known here
  sermon_data_gen.py fixtures --out DIR
      DIR/SermonData/<resource>.json for every translation known here (test fixtures)
  sermon_data_gen.py checks --out DIR [--text-length N] [--digests-header FILE]
      DIR/SermonData/{Bible,BIBLE_MERGED_RANGE_EVIDENCE,BibleContentQuality}.json: a
      개역개정 file with merged places and the two check files that describe it

New kinds of output register a writer in COMMANDS.
"""
import argparse
import hashlib
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bible_checks  # noqa: E402
from bible_canon import (ENGLISH_PROTESTANT_BOOKS, KOREAN_PROTESTANT_BOOKS,  # noqa: E402
                         NEW_TESTAMENT, OLD_TESTAMENT)

# Raw value (title) -> (resource name, canon, placeholder language). The Hebrew and
# Greek files use the English versification of their testament; deuterocanonical
# canons (가톨릭 성경, 공동번역, LXX, Vulgate) are added here with their book lists.
TRANSLATIONS = {
    "개역개정": ("Bible", KOREAN_PROTESTANT_BOOKS, "ko"),
    "개역한글": ("BibleKRV", KOREAN_PROTESTANT_BOOKS, "ko"),
    "새번역": ("BibleNew", KOREAN_PROTESTANT_BOOKS, "ko"),
    "쉬운성경": ("BibleEasy", KOREAN_PROTESTANT_BOOKS, "ko"),
    "NIV": ("BibleNIV", ENGLISH_PROTESTANT_BOOKS, "en"),
    "KJV": ("BibleKJV", ENGLISH_PROTESTANT_BOOKS, "en"),
    "NLT": ("BibleNLT", ENGLISH_PROTESTANT_BOOKS, "en"),
    "BHS 히브리어 성경": ("BibleHebrew", OLD_TESTAMENT, "ko"),
    "GNT 헬라어 성경": ("BibleGreek", NEW_TESTAMENT, "ko"),
}

HYMN_COUNT = 645
READING_COUNT = 137


def placeholder_verse(name, chapter, verse, length, language="ko"):
    if language == "en":
        text, filler = f"{name} {chapter}:{verse} placeholder text", " placeholder"
    else:
        text, filler = f"{name} {chapter}장 {verse}절 본문 자리", " 본문 자리"
    while len(text) < length:
        text += filler
    return text


def bible_library(translation, canon, text_length=0, language="ko"):
    books = []
    total = 0
    for name, short, verse_counts in canon:
        chapters = {}
        count = 0
        for c, verses in enumerate(verse_counts, start=1):
            chapters[str(c)] = {str(v): placeholder_verse(name, c, v, text_length, language)
                                for v in range(1, verses + 1)}
            count += verses
        books.append({"name": name, "short": short, "chapters": chapters, "verseCount": count})
        total += count
    return {"version": 1, "translation": translation, "verseCount": total, "books": books}


def hymn_library():
    hymns = []
    for n in range(1, HYMN_COUNT + 1):
        stanzas = []
        for s in range(1, 3):
            stanzas.append("\n".join(f"{n}장 {s}절 {line}행 가사 자리" for line in range(1, 5)))
        hymns.append({"number": n, "title": f"찬송가 {n}장 제목 자리", "lyrics": "\n\n".join(stanzas)})
    return {"version": 1, "hymns": hymns}


def reading_library():
    readings = []
    for n in range(1, READING_COUNT + 1):
        lines = []
        for i in range(1, 7):
            kind = "leader" if i % 2 == 1 else "congregation"
            lines.append({"kind": kind, "text": f"교독문 {n}번 {i}행 본문 자리"})
        lines.append({"kind": "together", "text": f"교독문 {n}번 함께 읽는 본문 자리"})
        readings.append({"number": n, "title": f"교독문 {n}번 제목 자리", "lines": lines})
    return {"version": 1, "readings": readings}


def write_json(path, value):
    """Rewrites only changed bytes (readers keep their mapping); always refreshes the time for make."""
    data = json.dumps(value, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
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


def cmd_builtin(args):
    folder = os.path.join(args.out, "SermonData")
    resource, canon, language = TRANSLATIONS["개역한글"]
    write_json(os.path.join(folder, resource + ".json"), bible_library("개역한글", canon, 0, language))
    write_json(os.path.join(folder, "Hymns.json"), hymn_library())
    write_json(os.path.join(folder, "ResponsiveReadings.json"), reading_library())


def cmd_bible(args):
    if args.translation not in TRANSLATIONS:
        sys.exit(f"unknown canon for translation {args.translation!r}")
    _, canon, language = TRANSLATIONS[args.translation]
    write_json(args.out, bible_library(args.translation, canon, args.text_length, language))


def cmd_fixtures(args):
    folder = os.path.join(args.out, "SermonData")
    for translation, (resource, canon, language) in TRANSLATIONS.items():
        write_json(os.path.join(folder, resource + ".json"), bible_library(translation, canon, 0, language))


def write_bytes(path, data):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                os.utime(path)
                return
    except FileNotFoundError:
        pass
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def cmd_checks(args):
    resource, canon, language = TRANSLATIONS["개역개정"]
    library = bible_library("개역개정", canon, args.text_length, language)
    source, evidence, catalogue = bible_checks.build(library)
    folder = os.path.join(args.out, "SermonData")
    write_bytes(os.path.join(folder, resource + ".json"), source)
    write_bytes(os.path.join(folder, "BIBLE_MERGED_RANGE_EVIDENCE.json"), evidence)
    write_bytes(os.path.join(folder, "BibleContentQuality.json"), catalogue)
    if args.digests_header:
        header = ("// Generated by tools/sermon_data_gen.py checks: digests of the 개역개정 data of this build.\n"
                  "#pragma once\n"
                  f'#define QM_BIBLE_EVIDENCE_SHA256 "{hashlib.sha256(evidence).hexdigest()}"\n'
                  f'#define QM_BIBLE_SOURCE_SHA256 "{hashlib.sha256(source).hexdigest()}"\n')
        write_bytes(args.digests_header, header.encode("utf-8"))


COMMANDS = {"builtin": cmd_builtin, "bible": cmd_bible, "fixtures": cmd_fixtures, "checks": cmd_checks}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("builtin")
    p.add_argument("--out", required=True)
    p = sub.add_parser("bible")
    p.add_argument("--translation", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--text-length", type=int, default=0,
                   help="pad each verse to at least this many characters")
    p = sub.add_parser("fixtures")
    p.add_argument("--out", required=True)
    p = sub.add_parser("checks")
    p.add_argument("--out", required=True)
    p.add_argument("--text-length", type=int, default=0)
    p.add_argument("--digests-header")
    args = parser.parse_args()
    COMMANDS[args.command](args)


if __name__ == "__main__":
    main()
