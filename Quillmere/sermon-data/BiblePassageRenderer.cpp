// One typed reference to passage text: heading, verses in paragraph or running layout,
// merged-verse notes and quality notices. Pure over the cached index; any thread.
#include "BibleCheckFiles.h"
#include "BibleContentQualityIndex.h"
#include "BibleMergedRangeIndex.h"
#include "BibleReference.h"
#include "SermonDataService.h"

#include <charconv>

namespace qm {

namespace {

// Joins the two ends of a range in verse markers, notes and the not-found message. Headings use a
// plain hyphen or " ~ " instead.
const QChar kEnDash(0x2013);

// Selects the "Name 11:1-2" heading form in headingLine. The Hebrew, Greek and Latin texts answer
// false and so get the Korean heading with 장 and 절.
bool isEnglish(BibleTranslation t) {
    return t == BibleTranslation::niv || t == BibleTranslation::kjv || t == BibleTranslation::nlt;
}

// Appends the digits without a temporary QString. The longest int64_t takes 20 characters
// including its sign, so the buffer always suffices and the error code of to_chars needs no check.
// to_chars writes no terminator, hence the explicit length.
void appendNumber(QString& out, int64_t n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(QLatin1StringView(digits, end - digits));
}

// The two number fields shape only the continuous body, since paragraphs always carry "16. ".
// Switching numbers off also makes produce print the range notes, because the text then no longer
// shows which verses were joined.
struct Layout {
    BibleBodyLayout body;
    bool numbers;
    BibleContinuousVerseNumberStyle numberStyle;
};

// Writes one chapter's verses straight into the passage text, each once; notes and
// notices are kept aside for after the verses.
class ChapterWriter {
public:
    // Keeps references to both arguments, so the layout and the builder must outlive the writer.
    ChapterWriter(const Layout& layout, RenderedBibleTextBuilder& b) : m_layout(layout), m_b(b) {}

    QStringList materialNotes;  // merged groups
    QStringList rangeNotes;     // verse spans

    // A verse ("16") or a range shown as one ("5–7", even when both ends are equal).
    void verse(int64_t first, int64_t last, bool range, QStringView text, const QString* missingLabel = nullptr) {
        QString& out = m_b.text;
        // A placeholder does not count as body text: a passage in which every verse is missing
        // leaves this flag untouched.
        if (!missingLabel) m_b.containsBibleBodyText = true;
        // The separator goes in front of a verse, not after it, so a chapter ends without a stray
        // space or line break and the notes can start with their own "\n".
        if (!m_first) out += m_layout.body == BibleBodyLayout::continuous ? u' ' : u'\n';
        m_first = false;
        if (m_layout.body == BibleBodyLayout::paragraphs) {
            appendMarker(first, last, range);
            out += u". ";
        } else if (m_layout.numbers) {
            // The recorded range is an offset into the whole passage, not the chapter. It stays
            // valid because text is only ever appended. With 10 units already written, "5–7절" is
            // stored as {10, 4}; the space after it is left out. Paragraph markers are not
            // recorded.
            const qsizetype at = out.size();
            appendMarker(first, last, range);
            switch (m_layout.numberStyle) {
            case BibleContinuousVerseNumberStyle::verseSuffix: out += u'절'; break;
            case BibleContinuousVerseNumberStyle::period: out += u'.'; break;
            case BibleContinuousVerseNumberStyle::numberOnly: break;
            }
            m_b.verseNumberRanges.push_back({at, out.size() - at});
            out += u' ';
        }
        if (missingLabel) {
            out += u'[';
            out += *missingLabel;
            out += u']';
        } else {
            out += text;
        }
    }

private:
    void appendMarker(int64_t first, int64_t last, bool range) {
        appendNumber(m_b.text, first);
        if (!range) return;
        m_b.text += kEnDash;
        appendNumber(m_b.text, last);
    }

    const Layout& m_layout;
    RenderedBibleTextBuilder& m_b;
    // Starts true for each chapter, because renderedBibleText has already ended the line on which
    // the first verse goes.
    bool m_first = true;
};

// Reads one book of one translation and writes into a builder passed in by the caller. It holds
// references to the index and the book, so both must outlive it. The const methods change nothing
// here, which leaves the builder as the only state that grows.
class PassageRenderer {
public:
    PassageRenderer(const SermonDataService::BibleIndex& index, BibleTranslation translation, const BibleBook& book)
        : m_index(index), m_translation(translation), m_raw(rawValue(translation)), m_book(book) {}

    // The quality index may carry its own name for the translation; the raw value stands in when
    // there is no such index.
    QString noticeTranslation() const {
        return m_index.contentQuality ? m_index.contentQuality->translation : m_raw;
    }
    // Without a quality index, or for a verse it does not know, the answer is "checking" and never
    // a confirmed omission. A missing verse with no evidence therefore gets a blocking notice.
    BibleContentQualityState stateAt(int64_t chapter, int64_t verse) const {
        if (!m_index.contentQuality) return BibleContentQualityState::checking;
        return m_index.contentQuality->state({m_book.name, chapter, verse}).value_or(BibleContentQualityState::checking);
    }

    // A verse shown without text: placeholder and a notice that blocks unless omitted on purpose.
    void missing(ChapterWriter& out, RenderedBibleTextBuilder& b, int64_t chapter, int64_t v) const {
        const auto state = stateAt(chapter, v);
        // A named local, because verse takes the label by pointer and uses it during the call.
        const QString shown = label(state);
        out.verse(v, v, false, {}, &shown);
        b.appendNotice({state, noticeTranslation(), m_book.name, chapter, v,
                        state != BibleContentQualityState::confirmedOmission});
    }

    // Verses first..last of one chapter, with the chapter's notes after them.
    void produce(int64_t chapter, const BibleBook::Chapter& map, int64_t first, int64_t last, const Layout& layout,
                 RenderedBibleTextBuilder& b) const {
        // A fresh writer per chapter keeps the notes of one chapter from showing up under the
        // next.
        ChapterWriter out(layout, b);
        // Keys of the ranges already printed in this call: "source:" plus chapter and ends for
        // spans, the group id for merged groups.
        QStringList emitted;
        const BibleMergedRangeIndex::ChapterGroups* merged =
            m_index.mergedRanges ? m_index.mergedRanges->chapter(m_book.name, chapter) : nullptr;
        std::vector<const BibleVerseSpan*> spans;
        for (const auto& s : m_book.verseSpans)
            if (s.chapter == chapter) spans.push_back(&s);
        const auto stored = m_book.versesOf(map);
        size_t cursor = 0;
        // Each pass tries the sources in the order of the numbered steps and moves v past whatever
        // it printed. A range that starts before first or ends after last is still printed whole,
        // so the output can cover more verses than were asked for.
        for (int64_t v = first; v <= last;) {
            // 1. A span of verses the file prints as one.
            const BibleVerseSpan* span = nullptr;
            // The verse may lie anywhere in the span: asking for verse 6 alone with a span 5 to 7
            // prints "5–7" and continues at 8. If spans overlap, the first in stored order wins.
            for (const BibleVerseSpan* s : spans)
                if (s->startVerse <= v && v <= s->endVerse) {
                    span = s;
                    break;
                }
            if (span) {
                const QString key = QStringLiteral("source:") + QString::number(chapter) + u':' +
                                    QString::number(span->startVerse) + u'-' + QString::number(span->endVerse);
                if (!emitted.contains(key)) {
                    emitted << key;
                    const BibleBook::Verse* start = m_book.verse(map, span->startVerse);
                    // The text of the whole span is stored under its first verse. If that verse is
                    // absent, the empty view counts as blank and the placeholders below are used.
                    const QStringView text = start ? m_book.verseText(*start) : QStringView();
                    if (!isBlankText(text)) {
                        out.verse(span->startVerse, span->endVerse, true, text);
                        const QString range = QString::number(span->startVerse) + kEnDash + QString::number(span->endVerse);
                        out.rangeNotes << QStringLiteral("현재 앱 자료에서 ") + m_book.name + u' ' + QString::number(chapter) +
                                              QStringLiteral("장 ") + range +
                                              QStringLiteral("절은 같은 범위 본문으로 함께 표시합니다.");
                    } else {
                        // A blank span must not drop its verses in silence: each is missing.
                        for (int64_t w = span->startVerse; w <= span->endVerse; ++w) missing(out, b, chapter, w);
                    }
                }
                // Always moves forward, since v was at most endVerse. It also steps over the
                // span's other verses, which would otherwise be looked up and printed on their
                // own.
                v = span->endVerse + 1;
                continue;
            }
            // 2. A merged group restored from the evidence.
            if (merged) {
                const BibleMergedRangeGroup* group = merged->target(v);
                // A group that was already printed is not repeated; the verse then falls through
                // to its own text in step 3.
                if (group && !emitted.contains(group->id)) {
                    emitted << group->id;
                    out.verse(group->startVerse, group->endVerse, true, group->text);
                    out.materialNotes << group->explanation();
                    // Every verse of the group gets its own notice with its own state. The last
                    // argument is false because the text was recovered, so these notices do not
                    // block.
                    for (int64_t w = group->startVerse; w <= group->endVerse; ++w)
                        b.appendNotice({stateAt(chapter, w), noticeTranslation(), m_book.name, chapter, w, false});
                    v = group->endVerse + 1;
                    continue;
                }
            }
            // 3. The verse's own text (a merge source without its merged part).
            const BibleBook::Verse* own = verseIn(stored, map, v, cursor);
            // A verse that serves as the source of a merged group shows the group's sourceText
            // instead of the stored text, which would repeat the part printed with the group. This
            // replacement happens even when the stored verse is absent.
            QStringView text = own ? m_book.verseText(*own) : QStringView();
            if (merged)
                if (const BibleMergedRangeGroup* group = merged->source(v)) text = group->sourceText;
            if (!isBlankText(text)) out.verse(v, v, false, text);
            else missing(out, b, chapter, v);  // 4.
            ++v;
        }
        // Notes follow the last verse of the chapter, so they never split the running text.
        // Merged-group notes come before range notes.
        if (!out.materialNotes.isEmpty()) b.text += QStringLiteral("\n[자료 안내: ") + out.materialNotes.join(u' ') + u']';
        // Range notes are needed only where no marker is printed. Paragraphs and numbered running
        // text already show "5–7" in place.
        if (layout.body == BibleBodyLayout::continuous && !layout.numbers && !out.rangeNotes.isEmpty())
            b.text += QStringLiteral("\n[범위 안내: ") + out.rangeNotes.join(u' ') + u']';
    }

    // Highest verse that can be shown, or 0 when there is none, which callers test with last < 1.
    // Recovered verses can extend the stored ones: with 15 stored and 16 recovered the result is
    // 16. Gaps below the result are not detected here; produce reports them as missing.
    int64_t lastVerse(int64_t chapter, const BibleBook::Chapter& map) const {
        int64_t last = 0;
        for (const auto& verse : m_book.versesOf(map))
            if (verse.number != BibleBook::kNonCanonicalKey) last = std::max(last, verse.number);
        if (m_index.mergedRanges)
            if (auto recovered = m_index.mergedRanges->lastRecoveredVerse(m_book.name, chapter))
                last = std::max(last, *recovered);
        return last;
    }

    // UTF-16 units of the stored texts of these chapters (a size to reserve).
    qsizetype textLength(const BibleBook::Chapter& map) const {
        qsizetype n = 0;
        // The extra 8 units per verse leave room for the marker and separator. The sum is only a
        // reservation, so a wrong guess costs a reallocation and nothing else.
        for (const auto& verse : m_book.versesOf(map)) n += verse.length + 8;
        return n;
    }

    // Verses 1 to 2 of chapter 11 give "창11:1-2" in compact style, "Genesis 11:1-2" for an English
    // translation and "창세기 11장 1절 ~ 2절" otherwise. Equal ends are written once. The brackets are
    // added by the caller.
    QString headingLine(const BibleSelection& sel, BibleReferenceDisplayStyle style, bool includesName) const {
        const auto n = [](int64_t x) { return QString::number(x); };
        QString h;
        const bool verses = sel.kind == BibleSelection::Kind::verses;
        if (style == BibleReferenceDisplayStyle::compact) {
            h = m_book.shortName + (verses ? n(sel.chapter) + u':' + n(sel.startVerse) +
                                                 (sel.startVerse != sel.endVerse ? u'-' + n(sel.endVerse) : QString())
                                           : n(sel.startChapter) +
                                                 (sel.startChapter != sel.endChapter ? u'-' + n(sel.endChapter) : QString()));
        } else if (isEnglish(m_translation)) {
            h = m_book.name + u' ' + (verses ? n(sel.chapter) + u':' + n(sel.startVerse) + (sel.startVerse != sel.endVerse ? u'-' + n(sel.endVerse) : QString()) : n(sel.startChapter) + (sel.startChapter != sel.endChapter ? u'-' + n(sel.endChapter) : QString()));
        } else if (verses) {
            h = m_book.name + u' ' + n(sel.chapter) + QStringLiteral("장 ") + n(sel.startVerse) + u'절' +
                (sel.startVerse != sel.endVerse ? QStringLiteral(" ~ ") + n(sel.endVerse) + u'절' : QString());
        } else {
            h = m_book.name + u' ' + n(sel.startChapter) + u'장' +
                (sel.startChapter != sel.endChapter ? QStringLiteral(" ~ ") + n(sel.endChapter) + u'장' : QString());
        }
        return includesName ? m_raw + QStringLiteral(" · ") + h : h;
    }

    const QString& raw() const { return m_raw; }
    const BibleBook& book() const { return m_book; }

private:
    // The chapter's verse by number: verses are stored ascending, so the next one is
    // usually where the walk stands.
    const BibleBook::Verse* verseIn(std::span<const BibleBook::Verse> stored, const BibleBook::Chapter& map,
                                    int64_t v, size_t& cursor) const {
        // With verses 1, 2 and 4 stored, asking for 3 finds nothing and leaves the cursor on 4, so
        // the next call hits at once. After a jump over a span the lookup below sets the cursor
        // again.
        if (cursor < stored.size() && stored[cursor].number == v && v != BibleBook::kNonCanonicalKey) return &stored[cursor++];
        const BibleBook::Verse* found = m_book.verse(map, v);
        // The subtraction is valid only because stored and the lookup refer to the same chapter's
        // storage; both must come from the same map.
        if (found) cursor = size_t(found - stored.data()) + 1;
        return found;
    }

    const SermonDataService::BibleIndex& m_index;
    BibleTranslation m_translation;
    QString m_raw;
    const BibleBook& m_book;
};

QString chapterMissing(const PassageRenderer& r, int64_t c) {
    return r.raw() + u' ' + r.book().name + QStringLiteral("에는 ") + QString::number(c) + QStringLiteral("장이 없습니다.");
}

}  // namespace

RenderedBibleText SermonDataService::renderedBibleText(const QString& reference, BibleTranslation translation,
                                                       BibleReferenceDisplayStyle referenceStyle,
                                                       bool includesTranslationName, BibleBodyLayout bodyLayout,
                                                       bool includesVerseNumbersInContinuousText,
                                                       BibleContinuousVerseNumberStyle continuousVerseNumberStyle) {
    // Kept in a local for the whole call, because book and r hold references into it.
    const auto index = bibleIndex(translation);
    const BibleReferenceSplit split = splitBibleReference(*index, reference, rawValue(translation));
    const BibleBook& book = index->library.books[split.book];
    const PassageRenderer r(*index, translation, book);
    const Layout layout{bodyLayout, includesVerseNumbersInContinuousText, continuousVerseNumberStyle};
    const BibleSelection& sel = split.selection;
    RenderedBibleTextBuilder b;

    if (sel.kind == BibleSelection::Kind::verses) {
        const int64_t c = sel.chapter, s = sel.startVerse, e = sel.endVerse;
        // The chapter is checked first, since lastVerse needs its map. The heading is written only
        // after all checks have passed.
        const BibleBook::Chapter* map = book.chapter(c);
        if (!map) throw SermonLookupError(chapterMissing(r, c));
        if (e < s) throw SermonLookupError(QStringLiteral("끝 절은 시작 절보다 크거나 같아야 합니다."));
        const int64_t last = r.lastVerse(c, *map);
        // The parser has already refused a start verse below 1, so from here on 1 <= s <= e <=
        // last holds.
        if (last < 1 || e > last)
            throw SermonLookupError(r.raw() + QStringLiteral(" 원본에서 ") + book.name + u' ' + QString::number(c) +
                                    QStringLiteral("장 ") + QString::number(s) +
                                    (e != s ? kEnDash + QString::number(e) : QString()) +
                                    QStringLiteral("절을 찾지 못했습니다."));
        b.text += u'[' + r.headingLine(sel, referenceStyle, includesTranslationName) + QStringLiteral("]\n");
        r.produce(c, *map, s, e, layout, b);
        return std::move(b).result();
    }

    const int64_t a = sel.startChapter, z = sel.endChapter;
    if (z < a) throw SermonLookupError(QStringLiteral("끝 장은 시작 장보다 크거나 같아야 합니다."));
    qsizetype estimate = 0;
    // Absent chapters are skipped here and reported by the loop below, which names the first one
    // missing.
    for (int64_t c = a; c <= z; ++c)
        if (const BibleBook::Chapter* map = book.chapter(c)) estimate += r.textLength(*map) + 64;
    b.text.reserve(estimate + 128);
    b.text += u'[' + r.headingLine(sel, referenceStyle, includesTranslationName) + u']';
    for (int64_t c = a; c <= z; ++c) {
        // A failing chapter throws: nothing written so far is returned.
        const BibleBook::Chapter* map = book.chapter(c);
        if (!map) throw SermonLookupError(chapterMissing(r, c));
        const int64_t last = r.lastVerse(c, *map);
        if (last < 1)
            throw SermonLookupError(r.raw() + QStringLiteral(" 원본에는 ") + book.name + u' ' + QString::number(c) +
                                    QStringLiteral("장의 본문이 없습니다."));
        // The first chapter follows the heading directly; later ones are set off by a blank line.
        b.text += c == a ? QStringView(u"\n") : QStringView(u"\n\n");
        // Chapter headings appear only in a selection of several chapters, as the main heading
        // already names a single one.
        if (a != z) {
            b.text += u'[';
            b.text += book.name;
            b.text += u' ';
            appendNumber(b.text, c);
            b.text += u"장]\n";
        }
        r.produce(c, *map, 1, last, layout, b);
    }
    return std::move(b).result();
}

}  // namespace qm
