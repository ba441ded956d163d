// The church calendar's readings as one passage under "[성서일과]", and the bare text
// of a reference for the header verse.
#include "SermonDataService.h"
#include "foundation/Regex.h"

namespace qm {

namespace {

// Counts vertical tab, form feed, next line and the Unicode line and paragraph separators as
// breaks too, so no second break is added after them. An empty text has none.
bool endsWithLineBreak(const QString& s) {
    if (s.isEmpty()) return false;
    const char16_t c = s.back().unicode();
    return c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

}  // namespace

// Splits each range into one reference per chapter, renders each through the overload that takes a
// reference, and joins the parts under one heading. Any failure throws, so no partly built passage
// is returned.
RenderedBibleText SermonDataService::renderedBibleText(const std::vector<BibleStructuredRange>& ranges,
                                                       BibleTranslation translation, bool includesTranslationName,
                                                       BibleBodyLayout bodyLayout,
                                                       bool includesVerseNumbersInContinuousText,
                                                       BibleContinuousVerseNumberStyle continuousVerseNumberStyle) {
    if (ranges.empty()) throw SermonLookupError(QStringLiteral("읽을 성서일과 범위가 없습니다."));
    const std::vector<BibleQuickBook> books = bibleQuickBooks(translation);
    const QString raw = rawValue(translation);

    RenderedBibleTextBuilder b;
    b.text = includesTranslationName ? u'[' + raw + QStringLiteral(" · 성서일과]\n") : QStringLiteral("[성서일과]\n");
    bool partialNoteWritten = false;
    for (const BibleStructuredRange& range : ranges) {
        if (range.startChapter < 1 || range.endChapter < range.startChapter || (range.startVerse && *range.startVerse < 1) ||
            (range.endVerse && *range.endVerse < 1))
            throw SermonLookupError(QStringLiteral("성서일과 범위의 장·절이 올바르지 않습니다."));
        for (int64_t q = range.startChapter; q <= range.endChapter; ++q) {
            // The start verse holds for the first chapter alone; later chapters begin at verse 1.
            const int64_t f = q == range.startChapter ? range.startVerse.value_or(1) : 1;
            const QString chapter = range.bookName + u' ' + QString::number(q);
            QString reference;
            // A range from 3:16 to 5:4 becomes "3:16-" with the last verse of chapter 3, then "4"
            // as a whole chapter, then "5:1-4".
            if (q == range.endChapter && range.endVerse) {
                reference = chapter + u':' + QString::number(f) + u'-' + QString::number(*range.endVerse);
            } else if (f == 1) {
                reference = chapter;
            } else {
                // A chapter entered after verse 1 and read to its end needs its last verse number,
                // which the translation's own book list supplies.
                std::optional<int64_t> last;
                for (const BibleQuickBook& book : books) {
                    // A range may match by name or by ID; the first matching book ends the search
                    // even if it lacks the chapter.
                    if (book.name != range.bookName && book.name != range.bookID) continue;
                    auto it = book.versesByChapter.find(q);
                    if (it != book.versesByChapter.end() && !it->second.empty())
                        last = *std::max_element(it->second.begin(), it->second.end());
                    break;
                }
                if (!last)
                    throw SermonLookupError(raw + QStringLiteral("에서 ") + range.bookName + u' ' + QString::number(q) +
                                            QStringLiteral("장의 끝 절을 확인하지 못했습니다."));
                reference = chapter + u':' + QString::number(f) + u'-' + QString::number(*last);
            }
            RenderedBibleText part = renderedBibleText(reference, translation, BibleReferenceDisplayStyle::full, false,
                                                       bodyLayout, includesVerseNumbersInContinuousText,
                                                       continuousVerseNumberStyle);
            // The note stands once in the passage, before the first part whose range is marked as
            // partial.
            if (range.includesPartialVerse && !partialNoteWritten) {
                partialNoteWritten = true;
                part = part.prefixed(QStringLiteral("[범위 안내: 부분절 표기는 원문에 보존하고 해당 절 전체를 표시합니다.]\n"));
            }
            if (!endsWithLineBreak(b.text)) b.text += u'\n';
            // Taken after the line break is added, since the part's number ranges count from its
            // own start. After the heading "[성서일과]" and its break, 7 characters, a range at 0
            // moves to 7.
            const qsizetype offset = b.text.size();
            b.text += part.text;
            for (auto r : part.verseNumberRanges) {
                r.location += offset;
                b.verseNumberRanges.push_back(r);
            }
            for (const auto& n : part.qualityNotices) b.appendNotice(n);
            if (part.containsBibleBodyText) b.containsBibleBodyText = true;
        }
    }
    return b.result();
}

// Renders the reference as numbered paragraphs, then drops the first line and the numbers that
// open the remaining lines.
QString SermonDataService::bibleVerseText(const QString& reference, BibleTranslation translation) {
    const RenderedBibleText rendered =
        renderedBibleText(reference, translation, BibleReferenceDisplayStyle::full, true, BibleBodyLayout::paragraphs,
                          true, BibleContinuousVerseNumberStyle::verseSuffix);
    const qsizetype lineBreak = rendered.text.indexOf(u'\n');
    // A break in the last position leaves no body behind it and counts as not found.
    if (lineBreak < 0 || lineBreak + 1 >= rendered.text.size())
        throw SermonLookupError(rawValue(translation) + QStringLiteral("에서 해당 구절의 본문을 찾지 못했습니다."));
    // With (?m) the pattern matches at the start of each line and takes "16. " as well as a merged
    // "3–4. ". Being static, it is built once.
    static const text::Regex kVerseNumber(QStringLiteral("(?m)^[0-9]+(?:–[0-9]+)?\\.\\s*"));
    return kVerseNumber.replaceAll(rendered.text.mid(lineBreak + 1), QString());
}

}  // namespace qm
