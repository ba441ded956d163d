#include "CCReferenceParser.h"
#include "CCBibleBooks.h"
#include "foundation/Regex.h"
#include "foundation/Text.h"
#include <limits>
#include <vector>

using qm::text::Regex;

namespace CCReferenceParser {

QString parenthesesNotice() { return QStringLiteral(u"괄호 안 선택 구간은 기본 읽기에서 제외했습니다."); }
QString partialVerseNotice() { return QStringLiteral(u"부분절(a/b/c) 표기는 원문에 보존하고 해당 절 전체를 표시합니다."); }

namespace {

// ICU semantics: \d is any Unicode decimal digit, \s any Unicode white space, "." stops at
// line breaks. Each pattern is compiled once; matching builds its own matcher per call.
const Regex& bookAndRest() {
    static const Regex r(QStringLiteral(R"(^(.+?)\s+(\d.*)$)"));
    return r;
}
const Regex& parenthesisedGroup() {
    static const Regex r(QStringLiteral(R"(\([^()]*\))"));
    return r;
}
const Regex& chapterPrefix() {
    static const Regex r(QStringLiteral(R"(^(\d+):$)"));
    return r;
}
// The dash class holds U+007E TILDE, U+2013 EN DASH and U+002D HYPHEN-MINUS.
const Regex& wholeChapters() {
    static const Regex r(QStringLiteral(u"^(\\d+)(?:[~\u2013-](\\d+))?$"));
    return r;
}
const Regex& verses() {
    static const Regex r(QStringLiteral(u"^(?:(\\d+):)?(\\d+)([a-c]?)(?:[~\u2013-](?:(\\d+):)?(\\d+)([a-c]?))?$"));
    return r;
}

using Groups = std::vector<std::optional<QString>>;

// The capture groups (after the whole match) of the pattern's first match, but only when
// that match is as long as the whole text: ICU's "$" also matches before a final line
// break, which would otherwise let a trailing line break through.
std::optional<Groups> captures(const Regex& pattern, const QString& text) {
    const auto m = pattern.firstMatch(text);
    if (!m || m->range.length != text.size()) return std::nullopt;
    Groups out;
    for (size_t g = 1; g < m->groups.size(); ++g) {
        if (m->groups[g]) out.emplace_back(m->captured(text, int(g)));
        else out.emplace_back(std::nullopt);
    }
    return out;
}

// ASCII digits only, within 64 bits; other decimal digits (full-width, Arabic-Indic) fail.
std::optional<int64_t> number(const QString& digits) {
    if (digits.isEmpty()) return std::nullopt;
    int64_t n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        const int d = c.unicode() - u'0';
        if (n > (std::numeric_limits<int64_t>::max() - d) / 10) return std::nullopt;
        n = n * 10 + d;
    }
    return n;
}

struct AlternativeParser {
    const QString& wholeNotation;

    [[noreturn]] void invalid() const { throw CCReferenceError::invalidNotation(wholeNotation); }

    // A digit group that took part in a match must convert: a number that does not is an
    // error, never a silently different range.
    int64_t convert(const std::optional<QString>& group) const {
        auto n = number(group.value_or(QString()));
        if (!n) invalid();
        return *n;
    }

    CCReadingAlternative parse(const QString& piece) const {
        CCReadingAlternative alt;
        alt.originalNotation = qm::text::trimmedUnicode(piece);
        const auto split = captures(bookAndRest(), alt.originalNotation);
        if (!split || !(*split)[0] || !(*split)[1]) invalid();
        const QString book = *(*split)[0];
        const QString rest = *(*split)[1];
        const auto osis = CCBibleBooks::osisID(book);
        if (!osis) throw CCReferenceError::unknownBook(book);

        if (rest.contains(u'(')) {
            if (rest.count(u'(') != rest.count(u')')) invalid();
            alt.notices.append(parenthesesNotice());
        }
        const QString remaining = parenthesisedGroup().replaceAll(rest, QString());
        if (remaining.contains(u'(') || remaining.contains(u')')) invalid();

        std::optional<int64_t> currentChapter;
        for (const QString& rawPart : remaining.split(u',')) {
            const QString part = qm::text::trimmedUnicode(rawPart);
            if (part.isEmpty()) continue;
            if (const auto g = captures(chapterPrefix(), part)) {
                currentChapter = convert((*g)[0]);
                continue;
            }
            if (!currentChapter) {
                if (const auto g = captures(wholeChapters(), part)) {
                    const int64_t first = convert((*g)[0]);
                    const int64_t last = (*g)[1] ? convert((*g)[1]) : first;
                    if (first < 1 || last < first) invalid();
                    alt.ranges.append(CCReadingRange(*osis, book, first, std::nullopt, last, std::nullopt, false));
                    currentChapter = last;
                    continue;
                }
            }
            const auto g = captures(verses(), part);
            if (!g) invalid();
            const auto& startChapterText = (*g)[0];
            const auto& startVerseText = (*g)[1];
            const auto& startLetter = (*g)[2];
            const auto& endChapterText = (*g)[3];
            const auto& endVerseText = (*g)[4];
            const auto& endLetter = (*g)[5];
            int64_t startChapter = 0;
            if (startChapterText) startChapter = convert(startChapterText);
            else if (currentChapter) startChapter = *currentChapter;
            else invalid();  // verses need a chapter before them
            const int64_t startVerse = convert(startVerseText);
            const int64_t endChapter = endChapterText ? convert(endChapterText) : startChapter;
            const int64_t endVerse = endVerseText ? convert(endVerseText) : startVerse;
            if (startChapter < 1 || startVerse < 1 || endChapter < 1 || endVerse < 1) invalid();
            if (endChapter == startChapter ? endVerse < startVerse : endChapter < startChapter) invalid();
            const bool partial = (startLetter && !startLetter->isEmpty()) || (endLetter && !endLetter->isEmpty());
            if (partial && !alt.notices.contains(partialVerseNotice())) alt.notices.append(partialVerseNotice());
            alt.ranges.append(CCReadingRange(*osis, book, startChapter, startVerse, endChapter, endVerse, partial));
            currentChapter = endChapter;
        }
        if (alt.ranges.isEmpty()) invalid();
        return alt;
    }
};

}  // namespace

QList<CCReadingAlternative> parse(const QString& notation) {
    const AlternativeParser parser{notation};
    QList<CCReadingAlternative> out;
    for (const QString& piece : notation.split(QStringLiteral(u" 혹은 "))) out.append(parser.parse(piece));
    return out;
}

}  // namespace CCReferenceParser
