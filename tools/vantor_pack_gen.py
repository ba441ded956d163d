#!/usr/bin/env python3
"""Writes a synthetic data pack (".quillmerepack").

The real translations, sermon collection and score images are licensed and cannot be
shipped; this pack has the real shape (the 659 files, digests, the image manifest, a
sermon collection that passes the collection checks) with visibly placeholder content.

  vantor_pack_gen.py small --out FILE [--xml] [--name NAME]
      every translation with its full versification and short placeholder verses,
      small score images (248 x 352): a pack to install and use in the application
  vantor_pack_gen.py tiny --out FILE
      one verse per book, a sermon collection of one page per sermon and 8 x 8 score
      images: the smallest valid pack (about 200 kB), a seed for the fuzz targets
  vantor_pack_gen.py full --out FILE
      realistic sizes: verses padded to the length of real ones, a sermon collection of
      about the real size, full-page score images (1240 x 1752) padded to the byte size
      of scanned pages; about 250 MB

The 개역개정 file is the one `sermon_data_gen.py checks` writes, byte for byte, so the
application's built-in Bible check files describe it.
"""
import argparse
import hashlib
import json
import os
import plistlib
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bible_checks  # noqa: E402
import sermon_data_gen  # noqa: E402
from bible_canon import ENGLISH_PROTESTANT_BOOKS, KOREAN_PROTESTANT_BOOKS, NEW_TESTAMENT, OLD_TESTAMENT  # noqa: E402

# The file type of data packs; the application checks "format" against the same text.
PACK_TYPE_IDENTIFIER = "kr.quillmere.vantorpack"

HYMN_COUNT = 645

# Deuterocanonical and further books of the larger canons: (name, short name, chapters).
# Chapter counts follow the books; every chapter gets a placeholder count of 20 verses
# (no edition's versification is claimed).
CATHOLIC_EXTRA = (
    ("토빗", "토", 14), ("유딧", "딧", 16), ("마카베오상", "카상", 16), ("마카베오하", "카하", 15),
    ("지혜서", "혜", 19), ("집회서", "집", 51), ("바룩", "바", 6),
)
LXX_EXTRA = (
    ("에스드라1서", "에1", 9), ("토빗", "토", 14), ("유딧", "딧", 16), ("마카베오1서", "마1", 16),
    ("마카베오2서", "마2", 15), ("마카베오3서", "마3", 7), ("마카베오4서", "마4", 18), ("지혜서", "혜", 19),
    ("집회서", "집", 51), ("솔로몬의 시편", "솔시", 18), ("바룩", "바", 5), ("예레미야의 편지", "렘편", 1),
    ("수산나", "수산", 1), ("벨과 용", "벨", 1), ("므낫세의 기도", "므기", 1), ("송가", "송", 14),
    ("토빗S", "토S", 14), ("다니엘TH", "단TH", 12), ("수산나TH", "수TH", 1), ("벨과 용TH", "벨TH", 1),
    ("에스더 추가", "에추", 6), ("시편 151", "시151", 1),
)
VULGATE_EXTRA = (
    ("토빗", "토", 14), ("유딧", "딧", 16), ("지혜서", "혜", 19), ("집회서", "집", 51), ("바룩", "바", 6),
    ("마카베오상", "카상", 16), ("마카베오하", "카하", 15), ("에스드라3서", "에3", 9), ("에스드라4서", "에4", 16),
    ("므낫세의 기도", "므기", 1), ("시편 151", "시151", 1), ("라오디게아서", "라오", 1),
)


def extra_books(rows):
    return tuple((name, short, [20] * chapters) for name, short, chapters in rows)


# Resource name -> (display name, canon, placeholder language); 개역개정 comes from bible_checks.
PACK_TRANSLATIONS = {
    "BibleNew": ("새번역", KOREAN_PROTESTANT_BOOKS, "ko"),
    "BibleCatholic": ("가톨릭 성경", KOREAN_PROTESTANT_BOOKS + extra_books(CATHOLIC_EXTRA), "ko"),
    "BibleCommon": ("공동번역", KOREAN_PROTESTANT_BOOKS + extra_books(CATHOLIC_EXTRA), "ko"),
    "BibleEasy": ("쉬운성경", KOREAN_PROTESTANT_BOOKS, "ko"),
    "BibleNIV": ("NIV", ENGLISH_PROTESTANT_BOOKS, "en"),
    "BibleKJV": ("KJV", ENGLISH_PROTESTANT_BOOKS, "en"),
    "BibleNLT": ("NLT", ENGLISH_PROTESTANT_BOOKS, "en"),
    "BibleHebrew": ("BHS 히브리어 성경", OLD_TESTAMENT, "he"),
    "BibleGreek": ("GNT 헬라어 성경", NEW_TESTAMENT, "el"),
    "BibleLXX": ("LXX(칠십인역) 헬라어 성경", OLD_TESTAMENT + extra_books(LXX_EXTRA), "el"),
    "BibleVUL": ("VUL 불가타 라틴어 성경", KOREAN_PROTESTANT_BOOKS + extra_books(VULGATE_EXTRA), "la"),
}

# "Sample text" in the script of each language: the placeholder is plainly not scripture.
FILLERS = {"he": "טקסט לדוגמה", "el": "κείμενο δείγματος", "la": "textus exempli"}


def verse_text(name, chapter, verse, length, language):
    if language in ("ko", "en"):
        return sermon_data_gen.placeholder_verse(name, chapter, verse, length, language)
    filler = FILLERS[language]
    text = f"{chapter}:{verse} {filler}"
    while len(text) < length:
        text += " " + filler
    return text


def bible_file(display, canon, language, text_length, one_verse=False):
    books, total = [], 0
    for name, short, verse_counts in canon:
        if one_verse:
            verse_counts = [1]
        chapters, count = {}, 0
        for c, verses in enumerate(verse_counts, start=1):
            chapters[str(c)] = {str(v): verse_text(name, c, v, text_length, language) for v in range(1, verses + 1)}
            count += verses
        books.append({"name": name, "short": short, "chapters": chapters, "verseCount": count})
        total += count
    library = {"version": 1, "translation": display, "verseCount": total, "books": books}
    return json.dumps(library, ensure_ascii=False, separators=(",", ":")).encode("utf-8")


def revised_korean():
    """The 개역개정 file exactly as `sermon_data_gen.py checks` writes it."""
    _, canon, language = sermon_data_gen.TRANSLATIONS["개역개정"]
    source, _, _ = bible_checks.build(sermon_data_gen.bible_library("개역개정", canon, 0, language))
    return source


def sermon_collection(page_text_length, one_page=False):
    volume_pages = [383, 383, 383, 383, 383, 383, 382]   # 2,680 pages in all
    sermons = []
    by_volume = [[n for n in range(1, 151) if (n - 1) * 7 // 150 == v] for v in range(7)]
    for v, numbers in enumerate(by_volume, start=1):
        pages_per = volume_pages[v - 1] // len(numbers)
        for i, n in enumerate(numbers):
            start = i * pages_per + 1
            end = volume_pages[v - 1] if i == len(numbers) - 1 else start + pages_per - 1
            pages = []
            for p in range(start, start + 1 if one_page else end + 1):
                text = f"코웰 설교 {n}편 {p}쪽 본문 자리입니다."
                while len(text) < page_text_length:
                    text += " 설교 본문 자리입니다."
                pages.append({"page": p, "text": text})
            sermons.append({
                "number": n, "volume": v, "startPage": start, "endPage": end,
                "koreanTitle": f"코웰 설교 {n}편 제목 자리",
                "englishTitle": f"Corwell sermon {n} (placeholder title)",
                "scripture": "요 3:16",
                "pages": pages,
                "readingText": "\n\n".join(page["text"] for page in pages),
            })
    library = {
        "schemaVersion": 1, "title": "코웰 설교전집", "sermonCount": 150, "pageCount": 2680,
        "sourceVolumes": [{"volume": v, "pageCount": c, "sha256": hashlib.sha256(f"volume {v}".encode()).hexdigest()}
                          for v, c in enumerate(volume_pages, start=1)],
        "sermons": sermons,
    }
    return json.dumps(library, ensure_ascii=False, separators=(",", ":")).encode("utf-8")


# --- score images -------------------------------------------------------------------
# A baseline greyscale JPEG in which every 8 x 8 block is flat: only DC coefficients are
# coded, so no transform is needed. A restart marker after every block row lets rows be
# coded once and reused. The page shows staff lines and the hymn number in block digits.

DC_CODES = ["00", "010", "011", "100", "101", "110", "1110", "11110", "111110", "1111110",
            "11111110", "111111110"]   # the standard luminance DC table (categories 0 to 11)
DC_COUNTS = bytes([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0])
DIGITS = {
    "0": ("111", "101", "101", "101", "111"), "1": ("010", "110", "010", "010", "111"),
    "2": ("111", "001", "111", "100", "111"), "3": ("111", "001", "111", "001", "111"),
    "4": ("101", "101", "111", "001", "001"), "5": ("111", "100", "111", "001", "111"),
    "6": ("111", "100", "111", "101", "111"), "7": ("111", "001", "010", "010", "010"),
    "8": ("111", "101", "111", "101", "111"), "9": ("111", "101", "111", "001", "111"),
}


def segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


def encode_row(levels):
    """One block row, DC prediction starting at 0; each block: DC code, its bits, EOB ("0")."""
    bits, previous = [], 0
    for level in levels:
        dc = 8 * (level - 128)
        diff, previous = dc - previous, dc
        category = abs(diff).bit_length()
        bits.append(DC_CODES[category])
        if category:
            value = diff if diff > 0 else diff + (1 << category) - 1
            bits.append(format(value, f"0{category}b"))
        bits.append("0")
    stream = "".join(bits)
    stream += "1" * (-len(stream) % 8)
    out = bytearray()
    for i in range(0, len(stream), 8):
        byte = int(stream[i:i + 8], 2)
        out.append(byte)
        if byte == 0xFF:
            out.append(0x00)
    return bytes(out)


class ScorePages:
    def __init__(self, width_blocks, height_blocks):
        self.w, self.h = width_blocks, height_blocks
        self.rows = {}

    def levels(self, number):
        if self.w < 16 or self.h < 16:   # too small to draw on: a grey of the number's own
            return [[(number * 37) % 200 + 30] * self.w for _ in range(self.h)]
        grid = [[250] * self.w for _ in range(self.h)]
        scale = max(1, self.w // 31)
        text = str(number)
        x0 = (self.w - (len(text) * 4 - 1) * scale) // 2
        for k, ch in enumerate(text):
            for r, line in enumerate(DIGITS[ch]):
                for c, on in enumerate(line):
                    if on == "1":
                        for dy in range(scale):
                            for dx in range(scale):
                                grid[2 * scale + r * scale + dy][x0 + (k * 4 + c) * scale + dx] = 20
        spacing = max(2, self.h // 60)      # between the five lines of a staff
        margin = max(1, self.w // 12)
        y = 9 * scale
        while y + 4 * spacing < self.h - 2:
            for line in range(5):
                for x in range(margin, self.w - margin):
                    grid[y + line * spacing][x] = 60
            y += 7 * spacing
        return grid

    def jpeg(self, number, pad_to=0):
        out = bytearray(b"\xFF\xD8")
        out += segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
        out += segment(0xDB, b"\x00" + b"\x01" * 64)
        out += segment(0xC0, struct.pack(">BHHB", 8, self.h * 8, self.w * 8, 1) + b"\x01\x11\x00")
        out += segment(0xC4, b"\x00" + DC_COUNTS + bytes(range(12)))
        out += segment(0xC4, b"\x10" + bytes([1] + [0] * 15) + b"\x00")   # AC: end of block only
        out += segment(0xDD, struct.pack(">H", self.w))                   # restart every block row
        if pad_to:
            filler = hashlib.sha256(f"page {number}".encode()).digest() * 2048
            while len(out) + 65537 < pad_to:
                out += segment(0xEF, filler[:65533])
            if pad_to - len(out) > 4:
                out += segment(0xEF, filler[:pad_to - len(out) - 4])
        out += segment(0xDA, b"\x01\x01\x00\x00\x3F\x00")
        for r, row in enumerate(self.levels(number)):
            key = tuple(row)
            if key not in self.rows:
                self.rows[key] = encode_row(row)
            out += self.rows[key]
            if r + 1 < self.h:
                out += bytes([0xFF, 0xD0 + r % 8])
        out += b"\xFF\xD9"
        return bytes(out)


# --- the pack --------------------------------------------------------------------------

def pack_files(size):
    full, tiny = size == "full", size == "tiny"
    if tiny:
        _, canon, _ = sermon_data_gen.TRANSLATIONS["개역개정"]
        files = [("SermonData/Bible.json", bible_file("개역개정", canon, "ko", 0, True))]
    else:
        files = [("SermonData/Bible.json", revised_korean())]
    for resource, (display, canon, language) in PACK_TRANSLATIONS.items():
        length = (120 if language == "en" else 60) if full else 0
        files.append((f"SermonData/{resource}.json", bible_file(display, canon, language, length, tiny)))
    files.append(("SermonData/CorwellSermons.json", sermon_collection(1200 if full else 40, tiny)))
    pages = ScorePages(155, 219) if full else ScorePages(1, 1) if tiny else ScorePages(31, 44)
    images = []
    for n in range(1, HYMN_COUNT + 1):
        # Scanned pages vary in size; so do these (about 180 to 340 kB).
        images.append((f"HymnImages/{n:03d}.jpg", pages.jpeg(n, 180_000 + (n * 7919) % 160_000 if full else 0)))
    manifest = {"version": 1, "entries": [
        {"number": n, "target": path, "sha256": hashlib.sha256(data).hexdigest(), "byteCount": len(data)}
        for n, (path, data) in enumerate(images, start=1)]}
    files.append(("HymnImagesManifest.json", json.dumps(manifest, separators=(",", ":")).encode("utf-8")))
    return files + images


def write_pack(path, name, size, xml):
    entries = [{"path": p, "sha256": hashlib.sha256(d).hexdigest(), "data": d} for p, d in pack_files(size)]
    pack = {"format": PACK_TYPE_IDENTIFIER, "version": 1, "name": name, "files": entries}
    data = plistlib.dumps(pack, fmt=plistlib.FMT_XML if xml else plistlib.FMT_BINARY, sort_keys=False)
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("size", choices=("tiny", "small", "full"))
    parser.add_argument("--out", required=True)
    parser.add_argument("--name", default="퀼미어 합성 자료 팩")
    parser.add_argument("--xml", action="store_true", help="write the XML form instead of the binary one")
    args = parser.parse_args()
    write_pack(args.out, args.name, args.size, args.xml)


if __name__ == "__main__":
    main()
