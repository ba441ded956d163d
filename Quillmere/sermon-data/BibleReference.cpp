#include "BibleReference.h"
#include "foundation/Regex.h"

namespace qm {

const char* const kBibleSelectionFormatMessage =
    "성경 형식을 확인해 주세요. 예: 창세기 1장, 창세기 1장~3장, 창세기 11장 1-2절 또는 창 11:1-2";

namespace {

using text::Regex;

// Decimal ASCII digits that fit a signed 64-bit integer.
std::optional<int64_t> number(const QString& s) {
    if (s.isEmpty()) return std::nullopt;
    int64_t n = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9') return std::nullopt;
        const int d = c.unicode() - u'0';
        if (n > (std::numeric_limits<int64_t>::max() - d) / 10) return std::nullopt;
        n = n * 10 + d;
    }
    return n;
}

// Capture groups of the first match, an empty text for a group that took no part.
std::optional<QStringList> groups(const Regex& re, const QString& text) {
    const auto m = re.firstMatch(text);
    if (!m) return std::nullopt;
    QStringList out;
    for (size_t g = 1; g < m->groups.size(); ++g) out << m->captured(text, int(g));
    return out;
}

[[noreturn]] void fail(const char* message) { throw SermonLookupError(QString::fromUtf8(message)); }

}  // namespace

BibleVerseNumbers parseBibleNumbers(const QString& text) {
    static const Regex kKorean(QStringLiteral("^([0-9]+)장([0-9]+)(?:절)?(?:(?:-|부터)?([0-9]+)(?:절)?)?$"));
    static const Regex kColon(QStringLiteral("^([0-9]+):([0-9]+)(?:-([0-9]+))?$"));
    for (const Regex* re : {&kKorean, &kColon}) {
        const auto g = groups(*re, text);
        if (!g) continue;
        const auto chapter = number((*g)[0]);
        const auto start = number((*g)[1]);
        if (!chapter || !start) continue;
        if (*chapter <= 0 || *start <= 0) fail("장·절 번호가 올바르지 않습니다.");
        int64_t end = *start;
        if (!(*g)[2].isEmpty()) {
            const auto e = number((*g)[2]);
            if (!e) fail("장·절 번호가 올바르지 않습니다.");
            end = *e;
        }
        return {*chapter, *start, end};
    }
    fail("구절 형식을 확인해 주세요. 예: 창세기 11장 1-2절 또는 창 11:1-2");
}

BibleSelection parseBibleSelection(const QString& text) {
    try {
        const BibleVerseNumbers n = parseBibleNumbers(text);
        return BibleSelection::verses(n.chapter, n.startVerse, n.endVerse);
    } catch (const SermonLookupError&) {
        // The chapter forms below report their own message.
    }
    static const Regex kChapter(QStringLiteral("^([0-9]+)장$"));
    static const Regex kChapterRange(QStringLiteral("^([0-9]+)장(?:-|부터)([0-9]+)장$"));
    static const Regex kNumber(QStringLiteral("^([0-9]+)$"));
    static const Regex kNumberRange(QStringLiteral("^([0-9]+)-([0-9]+)$"));
    struct Form {
        const Regex* re;
        bool range;
    };
    for (const Form& form : {Form{&kChapter, false}, Form{&kChapterRange, true}, Form{&kNumber, false},
                             Form{&kNumberRange, true}}) {
        const auto g = groups(*form.re, text);
        if (!g) continue;
        const auto first = number((*g)[0]);
        if (!form.range) {
            // A single number too large for 64 bits is no number: the form does not apply.
            if (!first) continue;
            if (*first <= 0) fail("장 번호가 올바르지 않습니다.");
            return BibleSelection::chapters(*first, *first);
        }
        if (!first || *first <= 0) fail("장 번호가 올바르지 않습니다.");
        const auto second = number((*g)[1]);
        if (!second) fail("장 번호가 올바르지 않습니다.");
        return BibleSelection::chapters(*first, *second);
    }
    fail(kBibleSelectionFormatMessage);
}

BibleReferenceSplit splitBibleReference(const SermonDataService::BibleIndex& index, const QString& input,
                                        const QString& translationName) {
    const QString r = SermonDataService::compact(input);
    for (const auto& [alias, book] : index.aliases) {
        if (!r.startsWith(alias)) continue;
        // The compact form drops white space and commas, so "창 1 1" would read as chapter
        // 11 and "1:1, 3" as verse 13. Numbers kept apart only by such separators are
        // refused instead of being run together.
        static const Regex kSeparatedDigits(QStringLiteral("[0-9][\\s,]+[0-9]"));
        if (kSeparatedDigits.firstMatch(text::nfc(input))) fail(kBibleSelectionFormatMessage);
        return {book, parseBibleSelection(r.mid(alias.size()))};
    }
    throw SermonLookupError(translationName +
                            QStringLiteral("에서 성경 이름을 찾지 못했습니다. 예: 창세기 11장 1-2절 또는 Gen 11:1-2"));
}

}  // namespace qm
