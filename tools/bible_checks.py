"""The 개역개정 check files in their real formats, over a synthetic translation file.

Makes a 개역개정 file with eleven merged places (a run of verses without keys whose
text sits behind a literal marker at the end of another verse's record), a few verses
without text, and the two read-only files that describe it exactly: the merged-range
evidence and the content-quality catalogue. Digests and metrics are computed from the
bytes written, so the three files always agree with each other.
"""
import hashlib
import json

# (book, target chapter, first verse, last verse, source chapter, source verse)
MERGED_PLACES = (
    ("창세기", 3, 5, 7, 3, 4),
    ("창세기", 31, 54, 55, 31, 53),      # runs to the chapter's end
    ("출애굽기", 22, 1, 2, 21, 36),      # crosses into the next chapter
    ("레위기", 6, 12, 13, 6, 11),
    ("민수기", 26, 2, 3, 26, 1),
    ("사무엘상", 20, 42, 42, 20, 41),
    ("열왕기상", 22, 43, 44, 22, 42),
    ("시편", 23, 5, 6, 23, 4),
    ("요한복음", 1, 38, 39, 1, 37),
    ("로마서", 16, 25, 27, 16, 24),
    ("요한계시록", 13, 1, 2, 12, 17),
)

# (book, chapter, verse, kind, classification, decision, directly verified)
QUALITY_FINDINGS = (
    ("마태복음", 17, 21, "internalMissingKey", "intentionalOmission", "confirmed", True),
    ("마태복음", 18, 11, "internalMissingKey", "conversionLoss", "confirmed", True),
    ("마가복음", 9, 44, "blankBody", "unverified", "provisional", False),
)

# A character outside the Basic Multilingual Plane in one record, so that UTF-16,
# scalar and byte offsets all differ there.
ASTRAL = "\U00020BB7"


def marker_literal(chapter, start, end):
    return f"〔병합 {chapter}:{start}-{end}〕"


def metrics(text):
    data = text.encode("utf-8")
    return {
        "unicodeScalarLength": len(text),
        "utf16CodeUnitLength": len(text.encode("utf-16-le")) // 2,
        "utf8ByteLength": len(data),
        "utf8Sha256": hashlib.sha256(data).hexdigest(),
    }


def positions(prefix, marker):
    def rng(start, length):
        return {"start": start, "endExclusive": start + length, "length": length}
    u16 = lambda s: len(s.encode("utf-16-le")) // 2  # noqa: E731
    return {
        "utf8": rng(len(prefix.encode("utf-8")), len(marker.encode("utf-8"))),
        "utf16": rng(u16(prefix), u16(marker)),
        "unicodeScalars": rng(len(prefix), len(marker)),
    }


def apply_places(library):
    """Moves the merged verses behind markers; returns what the evidence needs."""
    books = {b["name"]: (i, b) for i, b in enumerate(library["books"])}
    observed = []
    for n, (name, tc, start, end, sc, sv) in enumerate(MERGED_PLACES):
        index, book = books[name]
        target = book["chapters"][str(tc)]
        for v in range(start, end + 1):
            del target[str(v)]
            book["verseCount"] -= 1
        source = book["chapters"][str(sc)]
        prefix = source[str(sv)] + (f" {ASTRAL}" if n == 0 else "") + " "
        marker = marker_literal(tc, start, end)
        suffix = f" {name} {tc}장 {start}-{end}절 병합 본문 자리"
        source[str(sv)] = prefix + marker + suffix
        observed.append((n, name, index, tc, start, end, sc, sv, prefix, marker, suffix))
    return observed


def apply_findings(library):
    books = {b["name"]: (i, b) for i, b in enumerate(library["books"])}
    out = []
    for name, c, v, kind, classification, decision, verified in QUALITY_FINDINGS:
        index, book = books[name]
        if kind == "internalMissingKey":
            del book["chapters"][str(c)][str(v)]
            book["verseCount"] -= 1
        else:
            book["chapters"][str(c)][str(v)] = " \u3000"
        out.append({
            "resourceID": "Bible", "findingKind": kind,
            "coordinate": {"bookIndex": index, "bookName": name, "bookShort": book["short"], "chapter": c,
                           "verse": v, "jsonPointer": f"/books/{index}/chapters/{c}/{v}"},
            "classification": classification, "decisionStatus": decision, "directlyVerified": verified,
        })
    return out


def encode(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":")).encode("utf-8")


def build(library):
    """Returns (translation bytes, evidence bytes, catalogue bytes) for a 개역개정 library."""
    observed = apply_places(library)
    findings = apply_findings(library)
    library["verseCount"] = sum(b["verseCount"] for b in library["books"])
    source = encode(library)
    source_sha = hashlib.sha256(source).hexdigest()

    candidates = []
    for n, name, index, tc, start, end, sc, sv, prefix, marker, suffix in observed:
        record = prefix + marker + suffix
        candidates.append({
            "id": f"merged-{n + 1:02d}",
            "book": name, "targetChapter": tc, "start": start, "end": end,
            "targetNumericKeyExists": {str(v): False for v in range(start, end + 1)},
            "matchingVerseSpans": [],
            "matchingMarkerOccurrencesInSourceFile": source.count(marker.encode("utf-8")),
            "observationStatus": "unique_literal_marker_found",
            "officialTextCompleteness": "unverified",
            "automaticRecoveryImplemented": False,
            "observations": [{
                "book": name, "bookIndex": index, "chapter": sc, "sourceVerse": sv,
                "sourceJsonPointer": f"/books/{index}/chapters/{sc}/{sv}",
                "sourceRecord": metrics(record),
                "marker": {"literal": marker, "positions": positions(prefix, marker),
                           "markerMetrics": metrics(marker), "beforeMarker": metrics(prefix),
                           "afterMarker": metrics(suffix)},
                "markerOccurrenceCountInRecord": record.count(marker),
            }],
            "chapter": sc, "sourceVerse": sv, "crossesChapterBoundary": sc != tc,
        })
    evidence = encode({
        "schemaVersion": 1,
        "artifactType": "read_only_local_merged_bible_range_evidence",
        "status": {"localStructureObservationOnly": True, "officialTextCompleteness": "unverified",
                   "containsBibleBodyText": False, "sourceModified": False},
        "source": {"sha256": source_sha, "byteLength": len(source), "translation": "개역개정",
                   "decodedRecordCount": library["verseCount"]},
        "mergedRangeCandidates": candidates,
    })
    catalogue = encode({
        "schemaVersion": 1,
        "artifactType": "bible_content_quality_audit",
        "containsBibleBodyText": False,
        "resources": [{"resourceID": "Bible", "translation": "개역개정", "sha256": source_sha,
                       "decodedRecordCount": library["verseCount"]}],
        "findings": findings,
    })
    return source, evidence, catalogue
