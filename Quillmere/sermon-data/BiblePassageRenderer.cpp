// One typed reference to passage text: heading, verses in paragraph or running layout,
// merged-verse notes and quality notices. Pure over the cached index; any thread.
#include "BibleCheckFiles.h"
#include "BibleContentQualityIndex.h"
#include "BibleMergedRangeIndex.h"
#include "BibleReference.h"
#include "SermonDataService.h"

namespace qm {

namespace {

const QChar kEnDash(0x2013);

struct OutputVerse {
    QString numberMarker;   // "16" or "5–7"
    QString text;
    bool containsBibleBodyText = false;
};

// The verses of one chapter with their notes and notices.
struct ChapterVerses {
    std::vector<OutputVerse> verses;
    QStringList materialNotes;   // merged groups
    QStringList rangeNotes;      // verse spans
    std::vector<BibleContentQualityNotice> notices;
};

bool isEnglish(BibleTranslation t) {
    return t == BibleTranslation::niv || t == BibleTranslation::kjv || t == BibleTranslation::nlt;
}

class PassageRenderer {
public:
    PassageRenderer(const SermonDataService::BibleIndex& index, BibleTranslation translation, const BibleBook& book)
        : m_index(index), m_translation(translation), m_raw(rawValue(translation)), m_book(book) {}

    QString noticeTranslation() const {
        return m_index.contentQuality ? m_index.contentQuality->translation : m_raw;
    }
    BibleContentQualityState stateAt(int64_t chapter, int64_t verse) const {
        if (!m_index.contentQuality) return BibleContentQualityState::checking;
        return m_index.contentQuality->state({m_book.name, chapter, verse}).value_or(BibleContentQualityState::checking);
    }

    // A verse shown without text: placeholder and a notice that blocks unless omitted on purpose.
    void missing(ChapterVerses& out, int64_t chapter, int64_t v) const {
        const auto state = stateAt(chapter, v);
        out.verses.push_back({QString::number(v), u'[' + label(state) + u']', false});
        out.notices.push_back({state, noticeTranslation(), m_book.name, chapter, v,
                               state != BibleContentQualityState::confirmedOmission});
    }

    ChapterVerses produce(int64_t chapter, const BibleBook::Chapter& map, int64_t first, int64_t last) const {
        ChapterVerses out;
        QSet<QString> emitted;
        const BibleMergedRangeIndex* merged = m_index.mergedRanges.get();
        for (int64_t v = first; v <= last;) {
            // 1. A span of verses the file prints as one.
            const BibleVerseSpan* span = nullptr;
            for (const auto& s : m_book.verseSpans)
                if (s.chapter == chapter && s.startVerse <= v && v <= s.endVerse) { span = &s; break; }
            if (span) {
                const QString key = QStringLiteral("source:") + QString::number(chapter) + u':' +
                                    QString::number(span->startVerse) + u'-' + QString::number(span->endVerse);
                if (!emitted.contains(key)) {
                    emitted.insert(key);
                    const BibleBook::Verse* stored = m_book.verse(map, span->startVerse);
                    const QStringView text = stored ? m_book.verseText(*stored) : QStringView();
                    if (!isBlankText(text)) {
                        const QString range = QString::number(span->startVerse) + kEnDash + QString::number(span->endVerse);
                        out.verses.push_back({range, text.toString(), true});
                        out.rangeNotes << QStringLiteral("현재 앱 자료에서 ") + m_book.name + u' ' + QString::number(chapter) +
                                              QStringLiteral("장 ") + range +
                                              QStringLiteral("절은 같은 범위 본문으로 함께 표시합니다.");
                    } else {
                        // A blank span must not drop its verses in silence: each is missing.
                        for (int64_t w = span->startVerse; w <= span->endVerse; ++w) missing(out, chapter, w);
                    }
                }
                v = span->endVerse + 1;
                continue;
            }
            // 2. A merged group restored from the evidence.
            if (merged) {
                const BibleMergedRangeGroup* group = merged->target({m_book.name, chapter, v});
                if (group && !emitted.contains(group->id)) {
                    emitted.insert(group->id);
                    out.verses.push_back({group->numberMarker(), group->text, true});
                    out.materialNotes << group->explanation();
                    for (int64_t w = group->startVerse; w <= group->endVerse; ++w)
                        out.notices.push_back({stateAt(chapter, w), noticeTranslation(), m_book.name, chapter, w, false});
                    v = group->endVerse + 1;
                    continue;
                }
            }
            // 3. The verse's own text (a merge source without its merged part).
            const BibleBook::Verse* stored = m_book.verse(map, v);
            QStringView text = stored ? m_book.verseText(*stored) : QStringView();
            if (merged)
                if (const BibleMergedRangeGroup* group = merged->source({m_book.name, chapter, v})) text = group->sourceText;
            if (!isBlankText(text)) out.verses.push_back({QString::number(v), text.toString(), true});
            else missing(out, chapter, v);   // 4.
            ++v;
        }
        return out;
    }

    int64_t lastVerse(int64_t chapter, const BibleBook::Chapter& map) const {
        int64_t last = 0;
        for (const auto& verse : m_book.versesOf(map))
            if (verse.number != BibleBook::kNonCanonicalKey) last = std::max(last, verse.number);
        if (m_index.mergedRanges)
            if (auto recovered = m_index.mergedRanges->lastRecoveredVerse(m_book.name, chapter))
                last = std::max(last, *recovered);
        return last;
    }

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
            h = m_book.name + u' ' + (verses ? n(sel.chapter) + u':' + n(sel.startVerse) +
                                                   (sel.startVerse != sel.endVerse ? u'-' + n(sel.endVerse) : QString())
                                             : n(sel.startChapter) +
                                                   (sel.startChapter != sel.endChapter ? u'-' + n(sel.endChapter) : QString()));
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
    const SermonDataService::BibleIndex& m_index;
    BibleTranslation m_translation;
    QString m_raw;
    const BibleBook& m_book;
};

struct Layout {
    BibleBodyLayout body;
    bool numbers;
    BibleContinuousVerseNumberStyle numberStyle;
};

void appendVerses(const std::vector<OutputVerse>& verses, const Layout& layout, RenderedBibleTextBuilder& b) {
    bool first = true;
    for (const OutputVerse& v : verses) {
        if (v.containsBibleBodyText) b.containsBibleBodyText = true;
        if (!first) b.text += layout.body == BibleBodyLayout::continuous ? QStringLiteral(" ") : QStringLiteral("\n");
        first = false;
        if (layout.body == BibleBodyLayout::paragraphs) {
            b.text += v.numberMarker + QStringLiteral(". ") + v.text;
        } else if (!layout.numbers) {
            b.text += v.text;
        } else {
            QString label;
            if (v.numberMarker.contains(kEnDash)) {
                label = v.numberMarker;
                if (layout.numberStyle == BibleContinuousVerseNumberStyle::verseSuffix) label += u'절';
                else if (layout.numberStyle == BibleContinuousVerseNumberStyle::period) label += u'.';
            } else {
                bool ok = false;
                const qlonglong n = v.numberMarker.toLongLong(&ok);
                label = marker(layout.numberStyle, ok ? n : 0);
            }
            b.verseNumberRanges.push_back({b.text.size(), label.size()});
            b.text += label + u' ' + v.text;
        }
    }
}

void appendNotes(const ChapterVerses& c, const Layout& layout, RenderedBibleTextBuilder& b) {
    if (!c.materialNotes.isEmpty()) b.text += QStringLiteral("\n[자료 안내: ") + c.materialNotes.join(u' ') + u']';
    if (layout.body == BibleBodyLayout::continuous && !layout.numbers && !c.rangeNotes.isEmpty())
        b.text += QStringLiteral("\n[범위 안내: ") + c.rangeNotes.join(u' ') + u']';
}

QString chapterMissing(const PassageRenderer& r, int64_t c) {
    return r.raw() + u' ' + r.book().name + QStringLiteral("에는 ") + QString::number(c) + QStringLiteral("장이 없습니다.");
}

}  // namespace

RenderedBibleText SermonDataService::renderedBibleText(const QString& reference, BibleTranslation translation,
                                                       BibleReferenceDisplayStyle referenceStyle,
                                                       bool includesTranslationName, BibleBodyLayout bodyLayout,
                                                       bool includesVerseNumbersInContinuousText,
                                                       BibleContinuousVerseNumberStyle continuousVerseNumberStyle) {
    const auto index = bibleIndex(translation);
    const BibleReferenceSplit split = splitBibleReference(*index, reference, rawValue(translation));
    const BibleBook& book = index->library.books[split.book];
    const PassageRenderer r(*index, translation, book);
    const Layout layout{bodyLayout, includesVerseNumbersInContinuousText, continuousVerseNumberStyle};
    const BibleSelection& sel = split.selection;
    RenderedBibleTextBuilder b;

    if (sel.kind == BibleSelection::Kind::verses) {
        const int64_t c = sel.chapter, s = sel.startVerse, e = sel.endVerse;
        const BibleBook::Chapter* map = book.chapter(c);
        if (!map) throw SermonLookupError(chapterMissing(r, c));
        if (e < s) throw SermonLookupError(QStringLiteral("끝 절은 시작 절보다 크거나 같아야 합니다."));
        const int64_t last = r.lastVerse(c, *map);
        if (last < 1 || e > last)
            throw SermonLookupError(r.raw() + QStringLiteral(" 원본에서 ") + book.name + u' ' + QString::number(c) +
                                    QStringLiteral("장 ") + QString::number(s) +
                                    (e != s ? kEnDash + QString::number(e) : QString()) +
                                    QStringLiteral("절을 찾지 못했습니다."));
        const ChapterVerses verses = r.produce(c, *map, s, e);
        for (const auto& n : verses.notices) b.appendNotice(n);
        b.text += u'[' + r.headingLine(sel, referenceStyle, includesTranslationName) + QStringLiteral("]\n");
        appendVerses(verses.verses, layout, b);
        appendNotes(verses, layout, b);
        return b.result();
    }

    const int64_t a = sel.startChapter, z = sel.endChapter;
    if (z < a) throw SermonLookupError(QStringLiteral("끝 장은 시작 장보다 크거나 같아야 합니다."));
    b.text += u'[' + r.headingLine(sel, referenceStyle, includesTranslationName) + u']';
    for (int64_t c = a; c <= z; ++c) {
        // A failing chapter throws: nothing written so far is returned.
        const BibleBook::Chapter* map = book.chapter(c);
        if (!map) throw SermonLookupError(chapterMissing(r, c));
        const int64_t last = r.lastVerse(c, *map);
        if (last < 1)
            throw SermonLookupError(r.raw() + QStringLiteral(" 원본에는 ") + book.name + u' ' + QString::number(c) +
                                    QStringLiteral("장의 본문이 없습니다."));
        const ChapterVerses verses = r.produce(c, *map, 1, last);
        for (const auto& n : verses.notices) b.appendNotice(n);
        b.text += c == a ? QStringLiteral("\n") : QStringLiteral("\n\n");
        if (a != z) b.text += u'[' + book.name + u' ' + QString::number(c) + QStringLiteral("장]\n");
        appendVerses(verses.verses, layout, b);
        appendNotes(verses, layout, b);
    }
    return b.result();
}

}  // namespace qm
