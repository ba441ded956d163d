/*
 * Builds a lookup of verse ranges that are stored inside another verse's record, from an evidence
 * file that is checked first. loadIfPresent finds and reads the file, then fromEvidence compares
 * digests, decodes the JSON into plain structs, and tests each candidate against the loaded
 * library before storing it. checkMarker does the text work, cutting a record at its marker and
 * confirming the cut in three length units. A mismatch at one of these checks throws through
 * refuse, so a caller never receives a partly filled index.
 */
#include "BibleMergedRangeIndex.h"
#include "BibleCheckFiles.h"
#include "SermonLookupError.h"
#include "SermonResourceFile.h"
#include "foundation/Ids.h"
#include "foundation/Json.h"
#include <map>

namespace qm {

using json::JsonNode;

// Both ends are written even for a range of one verse, so start 5 and end 5 gives "5–5".
QString BibleMergedRangeGroup::numberMarker() const {
    return QString::number(startVerse) + QChar(0x2013) + QString::number(endVerse);
}

// Names the chapter of the merged verses, not that of the source record, which can differ. The
// sentence tells the reader that the range is shown as one group and that verse boundaries and
// completeness are unconfirmed.
QString BibleMergedRangeGroup::explanation() const {
    return book + u' ' + QString::number(chapter) + QStringLiteral("장 ") + numberMarker() +
           QStringLiteral("절은 원본에 병합된 범위 레코드를 한 묶음으로 표시합니다. "
                          "개별 절 경계와 공식 본문 완전성·이용 권리는 확인되지 않았습니다.");
}

// Scans for the largest endVerse because the groups stand in evidence order, which need not be
// verse order. Ranges 5–7 and 2–3 give 7. The result is empty when the chapter has no groups, and
// also when it only holds source records for ranges of other chapters.
std::optional<int64_t> BibleMergedRangeIndex::lastRecoveredVerse(const QString& book, int64_t chapter) const {
    std::optional<int64_t> last;
    if (const ChapterGroups* groups = this->chapter(book, chapter))
        for (const auto& group : groups->targets)
            if (!last || group.endVerse > *last) last = group.endVerse;
    return last;
}

namespace {

// Being noreturn matters to decodeEvidence, whose catch block ends here without returning a value.
[[noreturn]] void refuse(const char* message) { throw SermonLookupError(QString::fromUtf8(message)); }

// There is one message per stage of checking, so the error shows which stage stopped the load.
// refuse decodes them as UTF-8.
const char* kEvidenceDigest = "개역개정 병합 범위 증거 파일의 SHA-256이 일치하지 않아 자료를 열지 않았습니다.";
const char* kSourceDigest = "개역개정 원본의 SHA-256이 병합 범위 증거와 일치하지 않아 자료를 열지 않았습니다.";
const char* kFormat = "개역개정 병합 범위 증거 파일의 형식을 확인할 수 없어 자료를 열지 않았습니다.";
const char* kConditions = "개역개정 병합 범위 증거의 적용 조건이 맞지 않아 자료를 열지 않았습니다.";
const char* kContradiction = "개역개정 병합 범위 증거에 모순된 항목이 있어 자료를 열지 않았습니다.";
const char* kBookPosition = "개역개정 병합 범위 증거의 책 위치가 올바르지 않아 자료를 열지 않았습니다.";
const char* kSourceRecord = "개역개정 병합 범위 증거가 가리키는 원본 레코드를 찾지 못했습니다.";
const char* kTargetStructure = "개역개정 병합 범위 대상 절의 구조가 증거와 달라 자료를 열지 않았습니다.";
const char* kMarkerBoundary = "개역개정 병합 범위의 정확한 표식 경계를 확인하지 못해 자료를 열지 않았습니다.";
const char* kDuplicateSource = "개역개정 병합 범위 증거가 한 원본 절을 중복 참조해 자료를 열지 않았습니다.";
const char* kOverlap = "개역개정 병합 범위 증거의 대상 절이 겹쳐 자료를 열지 않았습니다.";

// Expected size and hash of one piece of text: a whole record, the marker, or the part on either
// side of it.
struct RecordMetrics {
    // The same text has a different length in each unit: "가" is 1 scalar, 1 UTF-16 unit and 3
    // UTF-8 bytes, while a character outside the basic plane is 1, 2 and 4.
    int64_t scalars = 0, utf16 = 0, utf8 = 0;
    QString sha256;
    // Compares the two counts that need no conversion first, and encodes and hashes only when they
    // agree. QString::size counts UTF-16 units.
    bool matches(const QString& text) const {
        if (unicodeScalarCount(text) != scalars || text.size() != utf16) return false;
        const QByteArray bytes = text.toUtf8();
        return bytes.size() == utf8 && sha256Hex(bytes) == sha256;
    }
};

// Half-open range: start 10 and endExclusive 17 go with length 7. The length is stored separately
// in the evidence, so checkMarker tests that the three numbers agree.
struct PositionRange {
    int64_t start = 0, endExclusive = 0, length = 0;
};

// Flat copy of one evidence entry. Chapter and source verse are held twice, once from the entry
// and once from its observation, so that fromEvidence can require both to agree.
struct Candidate {
    QString id, book;
    int64_t targetChapter = 0, start = 0, end = 0;
    // Verse number as decimal text, mapped to whether the evidence saw that key in the target
    // chapter.
    std::map<QString, bool> targetKeyExists;
    qsizetype matchingVerseSpans = 0;
    int64_t markerOccurrencesInFile = 0;
    QString observationStatus, completeness;
    bool automaticRecovery = false;
    qsizetype observationCount = 0;
    int64_t chapter = 0, sourceVerse = 0;
    bool crossesChapterBoundary = false;
    // The one observation (the first, when there are several: refused anyway).
    QString obsBook, pointer, literal;
    int64_t bookIndex = 0, obsChapter = 0, obsSourceVerse = 0, markerCountInRecord = 0;
    RecordMetrics record, markerMetrics, before, after;
    PositionRange utf8, utf16, scalars;
};

struct Evidence {
    int64_t schemaVersion = 0;
    QString artifactType;
    // Each flag starts at the value that fromEvidence refuses.
    bool observationOnly = false, containsBodyText = true, sourceModified = true;
    QString completeness, sha256, translation;
    int64_t byteLength = 0, recordCount = 0;
    std::vector<Candidate> candidates;
};

// The values are listed in the field order of RecordMetrics; reordering the struct would silently
// swap the counts.
RecordMetrics metrics(const JsonNode& n) {
    return {n["unicodeScalarLength"].toInt64(), n["utf16CodeUnitLength"].toInt64(), n["utf8ByteLength"].toInt64(),
            n["utf8Sha256"].toString()};
}

PositionRange position(const JsonNode& n) {
    return {n["start"].toInt64(), n["endExclusive"].toInt64(), n["length"].toInt64()};
}

Candidate candidate(const JsonNode& n) {
    Candidate c;
    c.id = n["id"].toString();
    c.book = n["book"].toString();
    c.targetChapter = n["targetChapter"].toInt64();
    c.start = n["start"].toInt64();
    c.end = n["end"].toInt64();
    for (const auto& [key, value] : n["targetNumericKeyExists"].members()) c.targetKeyExists[key] = value.toBool();
    // Each element is read as a string, but only the number of elements is kept, and fromEvidence
    // requires it to be zero.
    for (const auto& s : n["matchingVerseSpans"].elements()) s.toString();
    c.matchingVerseSpans = qsizetype(n["matchingVerseSpans"].size());
    c.markerOccurrencesInFile = n["matchingMarkerOccurrencesInSourceFile"].toInt64();
    c.observationStatus = n["observationStatus"].toString();
    c.completeness = n["officialTextCompleteness"].toString();
    c.automaticRecovery = n["automaticRecoveryImplemented"].toBool();
    const auto observations = n["observations"].elements();
    c.observationCount = qsizetype(observations.size());
    c.chapter = n["chapter"].toInt64();
    c.sourceVerse = n["sourceVerse"].toInt64();
    c.crossesChapterBoundary = n["crossesChapterBoundary"].toBool();
    // All fields of each observation are read before the later ones are dropped, so a decode error
    // in a second observation is reported as a format error before the observation count is
    // judged.
    for (size_t i = 0; i < observations.size(); ++i) {
        const JsonNode& o = observations[i];
        const QString book = o["book"].toString();
        const int64_t bookIndex = o["bookIndex"].toInt64();
        const int64_t chapter = o["chapter"].toInt64();
        const int64_t sourceVerse = o["sourceVerse"].toInt64();
        const QString pointer = o["sourceJsonPointer"].toString();
        const RecordMetrics record = metrics(o["sourceRecord"]);
        const JsonNode m = o["marker"];
        const QString literal = m["literal"].toString();
        const JsonNode p = m["positions"];
        const PositionRange utf8 = position(p["utf8"]), utf16 = position(p["utf16"]),
                            scalars = position(p["unicodeScalars"]);
        const RecordMetrics markerMetrics = metrics(m["markerMetrics"]), before = metrics(m["beforeMarker"]),
                            after = metrics(m["afterMarker"]);
        const int64_t count = o["markerOccurrenceCountInRecord"].toInt64();
        if (i > 0) continue;
        c.obsBook = book, c.bookIndex = bookIndex, c.obsChapter = chapter, c.obsSourceVerse = sourceVerse;
        c.pointer = pointer, c.record = record, c.literal = literal;
        c.utf8 = utf8, c.utf16 = utf16, c.scalars = scalars;
        c.markerMetrics = markerMetrics, c.before = before, c.after = after, c.markerCountInRecord = count;
    }
    return c;
}

// Turns decode errors, including those raised while reading fields inside candidate(), into the
// format refusal. Other exceptions pass through unchanged.
Evidence decodeEvidence(const QByteArray& bytes) {
    try {
        const json::JsonValue root = json::parse(bytes);
        const JsonNode n(root);
        Evidence e;
        e.schemaVersion = n["schemaVersion"].toInt64();
        e.artifactType = n["artifactType"].toString();
        const JsonNode status = n["status"];
        e.observationOnly = status["localStructureObservationOnly"].toBool();
        e.completeness = status["officialTextCompleteness"].toString();
        e.containsBodyText = status["containsBibleBodyText"].toBool();
        e.sourceModified = status["sourceModified"].toBool();
        const JsonNode source = n["source"];
        e.sha256 = source["sha256"].toString();
        e.byteLength = source["byteLength"].toInt64();
        e.translation = source["translation"].toString();
        e.recordCount = source["decodedRecordCount"].toInt64();
        for (const auto& c : n["mergedRangeCandidates"].elements()) e.candidates.push_back(candidate(c));
        return e;
    } catch (const json::JsonDecodeError&) {
        refuse(kFormat);
    }
}

// Splits the record at the marker and builds the group, or refuses with the boundary message.
void checkMarker(const Candidate& c, const QString& record, QString& prefixOut, QString& suffixOut) {
    // The offsets below only mean something for the exact record the evidence measured, so the
    // whole record is matched first.
    if (!c.record.matches(record)) refuse(kMarkerBoundary);
    const QByteArray b = record.toUtf8();
    // Bounds are settled before the narrowing casts and pointer arithmetic below. start <
    // endExclusive also rules out an empty marker.
    if (!(0 <= c.utf8.start && c.utf8.start < c.utf8.endExclusive && c.utf8.endExclusive <= b.size() &&
          c.utf8.endExclusive - c.utf8.start == c.utf8.length))
        refuse(kMarkerBoundary);
    const qsizetype s = qsizetype(c.utf8.start), e = qsizetype(c.utf8.endExclusive);
    // An offset can fall inside a multi-byte character: cutting "가" after its first byte leaves
    // two invalid pieces. fromUtf8 would replace these with substitute characters instead of
    // failing, so the pieces are validated first.
    if (!isValidUtf8(b.constData(), s) || !isValidUtf8(b.constData() + s, e - s) ||
        !isValidUtf8(b.constData() + e, b.size() - e))
        refuse(kMarkerBoundary);
    const QString prefix = QString::fromUtf8(b.constData(), s);
    const QString marker = QString::fromUtf8(b.constData() + s, e - s);
    const QString suffix = QString::fromUtf8(b.constData() + e, b.size() - e);
    // The literal must occur exactly once in the record; with a second occurrence the split point
    // would be ambiguous.
    if (marker != c.literal || record.count(c.literal) != 1) refuse(kMarkerBoundary);
    if (!c.markerMetrics.matches(marker) || !c.before.matches(prefix) || !c.after.matches(suffix))
        refuse(kMarkerBoundary);
    // The same cut has to hold in UTF-16 units. A prefix of "가나" plus a space ends at byte 7 but
    // at UTF-16 position 3.
    if (prefix.size() != c.utf16.start || marker.size() != c.utf16.length ||
        prefix.size() + marker.size() != c.utf16.endExclusive)
        refuse(kMarkerBoundary);
    const qsizetype ps = unicodeScalarCount(prefix), ms = unicodeScalarCount(marker);
    if (ps != c.scalars.start || ms != c.scalars.length || ps + ms != c.scalars.endExclusive) refuse(kMarkerBoundary);
    // Trimming comes after the metrics checks, which cover the untrimmed pieces. The views point
    // into the local strings, so the results are copied out with toString before returning.
    const QStringView trimmedPrefix = trimmedWhitespaceAndNewlines(prefix);
    const QStringView trimmedSuffix = trimmedWhitespaceAndNewlines(suffix);
    // Both sides need visible text: the prefix becomes the source verse's own text and the suffix
    // the merged verses.
    if (trimmedPrefix.isEmpty() || trimmedSuffix.isEmpty()) refuse(kMarkerBoundary);
    prefixOut = trimmedPrefix.toString();
    suffixOut = trimmedSuffix.toString();
}

}  // namespace

// Checks run from whole file to single verse, and later steps rely on earlier ones, so their order
// matters. The index is returned only after every candidate has passed.
std::shared_ptr<const BibleMergedRangeIndex> BibleMergedRangeIndex::fromEvidence(const QByteArray& evidence,
                                                                                 const BibleSourceData& sourceData,
                                                                                 const BibleLibrary& library,
                                                                                 const BibleMergedRangeDigests& expected) {
    // Hashing comes before parsing, so only bytes with the expected digest reach the JSON decoder.
    if (sha256Hex(evidence) != expected.evidence) refuse(kEvidenceDigest);
    if (sourceData.sha256Hex() != expected.source) refuse(kSourceDigest);
    const Evidence e = decodeEvidence(evidence);

    // Ties the evidence to this source by hash, byte length and record count. The candidate count
    // is fixed at 11, so evidence with more or fewer entries needs this condition changed along
    // with its digest.
    if (e.schemaVersion != 1 || e.artifactType != u"read_only_local_merged_bible_range_evidence" ||
        !e.observationOnly || e.completeness != u"unverified" || e.containsBodyText || e.sourceModified ||
        e.sha256 != expected.source || e.translation != u"개역개정" || e.byteLength != sourceData.bytes().size() ||
        e.recordCount != library.verseCount || e.candidates.size() != 11)
        refuse(kConditions);

    auto index = std::make_shared<BibleMergedRangeIndex>();
    for (const Candidate& c : e.candidates) {
        // Verses start at 1 and end may equal start. Requiring exactly one observation is what
        // makes it enough for candidate() to keep just the first.
        if (c.start < 1 || c.end < c.start || c.matchingVerseSpans != 0 || c.markerOccurrencesInFile != 1 ||
            c.observationStatus != u"unique_literal_marker_found" || c.completeness != u"unverified" ||
            c.automaticRecovery || c.observationCount != 1)
            refuse(kContradiction);
        // Must come before the cast to size_t and the indexing below.
        if (c.bookIndex < 0 || c.bookIndex >= int64_t(library.books.size())) refuse(kBookPosition);

        const BibleBook& book = library.books[size_t(c.bookIndex)];
        // Either lookup may find nothing; a missing chapter leaves sourceVerse null, and the
        // combined test below refuses it.
        const BibleBook::Chapter* sourceChapter = book.chapter(c.obsChapter);
        const BibleBook::Verse* sourceVerse = sourceChapter ? book.verse(*sourceChapter, c.obsSourceVerse) : nullptr;
        // The pointer is rebuilt from the indices and compared as text. The crossing flag must
        // agree with the chapters: a source in chapter 3 with targets in chapter 4 requires true.
        if (book.name != c.book || c.obsBook != c.book || c.obsChapter != c.chapter || c.markerCountInRecord != 1 ||
            c.pointer != bibleJsonPointer(c.bookIndex, c.obsChapter, c.obsSourceVerse) ||
            c.sourceVerse != c.obsSourceVerse || c.crossesChapterBoundary != (c.obsChapter != c.targetChapter) ||
            !sourceVerse)
            refuse(kSourceRecord);

        const BibleBook::Chapter* targetChapter = book.chapter(c.targetChapter);
        // Each merged verse must be recorded as absent in the evidence and also be absent from the
        // library, otherwise a restored range would compete with a real verse. For 5–7 the keys
        // "5", "6" and "7" are looked up, and a missing key refuses too. A target chapter that
        // does not exist at all is accepted.
        for (int64_t v = c.start; v <= c.end; ++v) {
            auto it = c.targetKeyExists.find(QString::number(v));
            if (it == c.targetKeyExists.end() || it->second || (targetChapter && book.verse(*targetChapter, v)))
                refuse(kTargetStructure);
            // Stops before ++v would overflow when end is the largest int64_t.
            if (v == std::numeric_limits<int64_t>::max()) break;
        }

        BibleMergedRangeGroup group;
        checkMarker(c, book.verseText(*sourceVerse).toString(), group.sourceText, group.text);
        group.id = c.id;
        group.book = c.book;
        group.chapter = c.targetChapter;
        group.startVerse = c.start;
        group.endVerse = c.end;
        group.sourceChapter = c.obsChapter;
        group.sourceVerse = c.sourceVerse;

        // emplace leaves an existing entry alone and reports false, which here means that two
        // candidates name the same source verse.
        if (!index->sources.emplace(BibleCoordinate{group.book, group.sourceChapter, group.sourceVerse}, group).second)
            refuse(kDuplicateSource);
        // Stores a full copy of the group under each verse, so 5–7 adds three entries and a lookup
        // of any of them finds the whole range.
        for (int64_t v = group.startVerse; v <= group.endVerse; ++v)
            if (!index->targets.emplace(BibleCoordinate{group.book, group.chapter, v}, group).second) refuse(kOverlap);
        // operator[] creates the chapter entry on first use. When source and targets share a
        // chapter, both lists land in the same entry.
        index->chapters[BibleCoordinate{group.book, group.chapter, 0}].targets.push_back(group);
        index->chapters[BibleCoordinate{group.book, group.sourceChapter, 0}].sources.push_back(group);
    }
    return index;
}

// A null result means no evidence path was found, so callers must handle having no index.
std::shared_ptr<const BibleMergedRangeIndex> BibleMergedRangeIndex::loadIfPresent(const ResourceBundle& bundle,
                                                                                  const BibleSourceData& sourceData,
                                                                                  const BibleLibrary& library,
                                                                                  const BibleMergedRangeDigests& expected) {
    const auto path = bibleCheckFilePath(QStringLiteral("BIBLE_MERGED_RANGE_EVIDENCE"), bundle);
    if (!path) return nullptr;
    const auto bytes = readSermonResourceFile(*path, kMaxBibleCheckFileBytes);
    // A file that was found but not read must not look like an absent one, so this throws instead
    // of returning null.
    if (!bytes) throw BibleCheckFileReadError(*path);
    return fromEvidence(*bytes, sourceData, library, expected);
}

}  // namespace qm
