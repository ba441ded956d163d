// Reading the model's inline edits: one table over the answers and texts that matter, then
// the range check on its own (which drops nothing and refuses overlap).
#include "ai-proposals/AISuggestionSupport.h"
#include <gtest/gtest.h>
#include <variant>

namespace qm {
namespace {

using namespace AISuggestionSupport;
using E = ValidationErrorKind;
using Edits = std::vector<AIEditSuggestion>;

// The replacement is optional in the suggestion, so an empty string passed here still counts as
// present, which is different from the nullopt of a deletion.
AIEditSuggestion rep(const QString& original, const QString& replacement) {
    return {original, replacement, AIEditSuggestion::Action::replace};
}
AIEditSuggestion del(const QString& original) { return {original, std::nullopt, AIEditSuggestion::Action::delete_}; }

// The ranges below count from 0 in this text: 하나님은 starts at 0, 사랑이시라 at 5, 우리가 at 12, 서로 at 16
// and 사랑하자 at 19. 사랑 occurs at 5 and at 19, which makes it ambiguous on its own, while 서로 occurs
// once.
const QString kText = QStringLiteral("하나님은 사랑이시라. 우리가 서로 사랑하자.");
const QString kOne = QStringLiteral(R"({"suggestions":[{"original":"하나님은","replacement":"하나님께서는","action":"replace"}]})");
const Edits kOneEdit = {rep(QStringLiteral("하나님은"), QStringLiteral("하나님께서는"))};

// Takes the list elements as raw JSON with their own commas and adds only the wrapper, so a row
// can hold elements that are incomplete or of the wrong kind.
QString envelope(const QString& items) { return QStringLiteral(R"({"suggestions":[)") + items + QStringLiteral("]}"); }

TEST(AISuggestionSupport, DecodeTable) {
    // The accent is a separate code unit. A search for precomposed "café" must therefore find
    // nothing, while "cafe" is found but cuts the last character in two.
    const QString nfd = QStringLiteral("cafe\u0301 au lait");                  // é as e + combining acute
    // Thumb and skin tone are two code points that form one character, so an edit may take both or
    // neither.
    const QString emoji = QStringLiteral("좋아요 \U0001F44D\U0001F3FD 감사");  // thumbs up, medium skin tone
    // The 가 at the end is canonically equal to the first two jamo of the syllable before it. A
    // search that normalised could match there as a whole character; the row expects
    // partialCharacter, so the match has to be made on the text as written.
    const QString jamo = QStringLiteral("\u1100\u1161\u11A8 \uAC00");          // 각 decomposed, then 가
    struct Row {
        const char* name;
        QString answer;
        QString original;
        // Either the edits decode returns, in document order, or the kind of the error it throws.
        std::variant<Edits, E> expected;
    };
    // The rows also fix the order of the checks. An empty original is reported even when the
    // replacement is wrong too, the replacement rule comes before the search, and a partial
    // character comes before ambiguity: "e" occurs twice in the text of that row, but its first
    // match lacks the accent. One bad element fails the whole answer, while an edit that overlaps
    // an earlier one is dropped without an error. For 서로 사랑 (16 to 20) and 우리가 서로 (12 to 17) the
    // first in the answer stays, although it starts later in the text.
    const Row rows[] = {
        {"bare JSON", kOne, kText, kOneEdit},
        {"fence with language tag", QStringLiteral("```json\n") + kOne + QStringLiteral("\n```"), kText, kOneEdit},
        {"fence without tag, spaces around", QStringLiteral("  \n```\n") + kOne + QStringLiteral("\n```  "), kText, kOneEdit},
        {"label 결과 with ASCII colon", QStringLiteral("결과: ") + kOne, kText, kOneEdit},
        {"label 수정 결과 with full-width colon", QStringLiteral("수정 결과：") + kOne, kText, kOneEdit},
        {"label 답변 with space before colon", QStringLiteral("답변 :\n") + kOne, kText, kOneEdit},
        {"empty list", QStringLiteral(R"({"suggestions":[]})"), kText, Edits{}},
        {"other envelope keys ignored", QStringLiteral(R"({"note":1,"suggestions":[]})"), kText, Edits{}},
        {"prose", QStringLiteral("수정할 부분이 없습니다."), kText, E::malformedJSON},
        {"JSON then a sentence", kOne + QStringLiteral(" 이상입니다."), kText, E::malformedJSON},
        {"two objects", kOne + kOne, kText, E::malformedJSON},
        {"no suggestions key", QStringLiteral(R"({"edits":[]})"), kText, E::malformedJSON},
        {"suggestions not a list", QStringLiteral(R"({"suggestions":{}})"), kText, E::malformedJSON},
        {"a bare list", QStringLiteral("[]"), kText, E::malformedJSON},
        {"one unknown action among good ones",
         envelope(QStringLiteral(R"({"original":"사랑","replacement":"은혜","action":"replace"},{"original":"서로","action":"remove"})")),
         kText, E::malformedJSON},
        {"element without action", envelope(QStringLiteral(R"({"original":"사랑","replacement":"은혜"})")), kText, E::malformedJSON},
        {"element without original", envelope(QStringLiteral(R"({"action":"delete"})")), kText, E::malformedJSON},
        {"empty original", envelope(QStringLiteral(R"({"original":"","action":"delete","replacement":"x"})")), kText,
         E::emptyOriginal},
        {"replace with empty replacement", envelope(QStringLiteral(R"({"original":"사랑","replacement":"","action":"replace"})")),
         kText, E::invalidReplacement},
        {"replace without replacement", envelope(QStringLiteral(R"({"original":"사랑","action":"replace"})")), kText,
         E::invalidReplacement},
        {"delete with a replacement", envelope(QStringLiteral(R"({"original":"서로 ","replacement":"x","action":"delete"})")),
         kText, E::invalidReplacement},
        {"delete with an empty replacement", envelope(QStringLiteral(R"({"original":"서로 ","replacement":"","action":"delete"})")),
         kText, E::invalidReplacement},
        {"delete with null replacement", envelope(QStringLiteral(R"({"original":"서로 ","replacement":null,"action":"delete"})")),
         kText, Edits{del(QStringLiteral("서로 "))}},
        {"replacement rule before the search", envelope(QStringLiteral(R"({"original":"없는 말","action":"replace"})")), kText,
         E::invalidReplacement},
        {"not in the text", envelope(QStringLiteral(R"({"original":"믿음","replacement":"소망","action":"replace"})")), kText,
         E::missingOriginal},
        {"other letter case", envelope(QStringLiteral(R"({"original":"Cafe","action":"delete"})")), QStringLiteral("cafe"),
         E::missingOriginal},
        {"other normalisation form", envelope(QStringLiteral(R"({"original":"café","action":"delete"})")), nfd, E::missingOriginal},
        {"occurs twice", envelope(QStringLiteral(R"({"original":"사랑","replacement":"은혜","action":"replace"})")), kText,
         E::ambiguousOriginal},
        {"overlaps itself", envelope(QStringLiteral(R"({"original":"ㅋㅋ","action":"delete"})")), QStringLiteral("좋네ㅋㅋㅋ"),
         E::ambiguousOriginal},
        {"letter without its combining mark", envelope(QStringLiteral(R"({"original":"cafe","replacement":"bar","action":"replace"})")),
         nfd, E::partialCharacter},
        {"emoji without its skin tone", envelope(QStringLiteral("{\"original\":\"\U0001F44D\",\"action\":\"delete\"}")), emoji,
         E::partialCharacter},
        {"part of a decomposed syllable", envelope(QStringLiteral("{\"original\":\"\u1100\u1161\",\"action\":\"delete\"}")), jamo,
         E::partialCharacter},
        {"partial checked before ambiguity", envelope(QStringLiteral(R"({"original":"e","action":"delete"})")),
         QStringLiteral("e\u0301 e"), E::partialCharacter},
        {"whole emoji with its modifier",
         envelope(QStringLiteral("{\"original\":\"\U0001F44D\U0001F3FD \",\"action\":\"delete\"}")), emoji,
         Edits{del(QStringLiteral("\U0001F44D\U0001F3FD "))}},
        {"overlapping edits: the first in the answer wins",
         envelope(QStringLiteral(R"({"original":"서로 사랑","replacement":"함께 사랑","action":"replace"},)"
                                 R"({"original":"우리가 서로","replacement":"우리는 서로","action":"replace"})")),
         kText, Edits{rep(QStringLiteral("서로 사랑"), QStringLiteral("함께 사랑"))}},
        {"duplicates collapse",
         envelope(QStringLiteral(R"({"original":"서로 ","action":"delete"},{"original":"서로 ","action":"delete"})")), kText,
         Edits{del(QStringLiteral("서로 "))}},
        {"adjacent edits both kept",
         envelope(QStringLiteral(R"({"original":"사랑이시라","replacement":"사랑이시니라","action":"replace"},)"
                                 R"({"original":"하나님은 ","replacement":"하나님은, ","action":"replace"})")),
         kText,
         Edits{rep(QStringLiteral("하나님은 "), QStringLiteral("하나님은, ")),
               rep(QStringLiteral("사랑이시라"), QStringLiteral("사랑이시니라"))}},
        {"an edit starting where the one before it ends is kept",
         envelope(QStringLiteral(R"({"original":"하나님은 ","replacement":"하나님은, ","action":"replace"},)"
                                 R"({"original":"사랑이시라","replacement":"사랑이시니라","action":"replace"})")),
         kText,
         Edits{rep(QStringLiteral("하나님은 "), QStringLiteral("하나님은, ")),
               rep(QStringLiteral("사랑이시라"), QStringLiteral("사랑이시니라"))}},
        {"reverse order comes back in document order",
         envelope(QStringLiteral(R"({"original":"사랑하자","replacement":"사랑합시다","action":"replace"},)"
                                 R"({"original":"서로 ","action":"delete"},)"
                                 R"({"original":"하나님은","replacement":"하나님께서는","action":"replace"})")),
         kText,
         Edits{rep(QStringLiteral("하나님은"), QStringLiteral("하나님께서는")), del(QStringLiteral("서로 ")),
               rep(QStringLiteral("사랑하자"), QStringLiteral("사랑합시다"))}},
        {"a failing edit after a dropped one still fails",
         envelope(QStringLiteral(R"({"original":"서로 ","action":"delete"},{"original":"서로","action":"delete"},)"
                                 R"({"original":"믿음","action":"delete"})")),
         kText, E::missingOriginal},
    };
    for (const Row& row : rows) {
        try {
            const Edits got = decode(row.answer, row.original);
            // get_if gives null when the row expects an error, so an answer that decodes against
            // expectation lands in the else branch and is reported with its row name.
            if (const auto* edits = std::get_if<Edits>(&row.expected)) EXPECT_EQ(got, *edits) << row.name;
            else ADD_FAILURE() << row.name << ": decoded instead of failing";
        } catch (const ValidationError& error) {
            // The mirror case: null here means that the row expected edits, and the kind that was
            // thrown is printed as a number.
            if (const auto* kind = std::get_if<E>(&row.expected)) EXPECT_EQ(error.kind(), *kind) << row.name;
            else ADD_FAILURE() << row.name << ": failed with " << int(error.kind());
        }
    }
}

// validatedRanges finds each edit in the text and returns start, length and edit sorted by start.
// Unlike decode it refuses overlapping edits, so a caller with a list of its own has to expect the
// exception.
TEST(AISuggestionSupport, RangesAreSortedTouchingPassesAndOverlapFails) {
    EXPECT_TRUE(validatedRanges(kText, {}).empty());
    // Given from back to front, so that the sorted result cannot come from keeping the input
    // order.
    const Edits reversed = {del(QStringLiteral("사랑하자")), rep(QStringLiteral("서로 "), QStringLiteral("함께 ")),
                            rep(QStringLiteral("하나님은 "), QStringLiteral("주는 ")), rep(QStringLiteral("사랑이시라"), QStringLiteral("사랑"))};
    // Two pairs touch without overlapping: 0 + 5 = 5 and 16 + 3 = 19. An end equal to the next
    // start must pass.
    const std::vector<ValidatedRange> expected = {{0, 5, reversed[2]}, {5, 5, reversed[3]}, {16, 3, reversed[1]}, {19, 4, reversed[0]}};
    EXPECT_EQ(validatedRanges(kText, reversed), expected);

    // The first covers 16 to 20 and the second 12 to 17, so they share 16 and 17.
    const Edits overlapping = {rep(QStringLiteral("서로 사랑"), QStringLiteral("x")), rep(QStringLiteral("우리가 서로"), QStringLiteral("y"))};
    try {
        validatedRanges(kText, overlapping);
        // Reached only if nothing was thrown; without it the test would pass when the overlap went
        // unnoticed.
        ADD_FAILURE() << "overlap accepted";
    } catch (const ValidationError& error) {
        EXPECT_EQ(error.kind(), E::overlappingRanges);
    }
    // The same pair through decode keeps the first.
    EXPECT_EQ(decode(envelope(QStringLiteral(R"({"original":"서로 사랑","replacement":"x","action":"replace"},)"
                                             R"({"original":"우리가 서로","replacement":"y","action":"replace"})")),
                     kText),
              Edits{overlapping[0]});
    // The first failing suggestion in the given order decides; nothing is dropped first.
    try {
        // Both suggestions are bad: 믿음 is not in the text, and the second has an empty
        // replacement. The replacement rule comes before the search within one suggestion, but not
        // across the list, so the error of the first one is expected.
        validatedRanges(kText, {del(QStringLiteral("믿음")), rep(QStringLiteral("사랑"), QString())});
        ADD_FAILURE() << "accepted";
    } catch (const ValidationError& error) {
        EXPECT_EQ(error.kind(), E::missingOriginal);
    }
}

// Compares the whole Korean sentence for each kind used in these tests, so a change of wording in
// description has to be made here as well.
TEST(AISuggestionSupport, DescriptionsAreTheFixedSentences) {
    const std::pair<E, const char*> rows[] = {
        {E::malformedJSON, "AI가 수정 제안 형식을 올바르게 만들지 못했습니다. 다시 실행해 주세요."},
        {E::emptyOriginal, "수정할 원문이 비어 있어 제안을 적용하지 않았습니다."},
        {E::invalidReplacement, "교체 문장이 없거나 삭제 형식이 올바르지 않아 제안을 적용하지 않았습니다."},
        {E::missingOriginal, "원문에서 수정 위치를 찾지 못해 제안을 적용하지 않았습니다."},
        {E::ambiguousOriginal, "같은 원문이 여러 곳에 있어 수정 위치를 확정할 수 없습니다. 더 넓은 문맥으로 다시 요청해 주세요."},
        {E::overlappingRanges, "중복되거나 겹치는 수정 제안이 있어 적용하지 않았습니다. 다시 실행해 주세요."},
        {E::partialCharacter, "한글이나 이모지의 일부만 수정하는 제안은 적용할 수 없습니다."},
    };
    for (const auto& [kind, text] : rows) EXPECT_EQ(description(kind), QString::fromUtf8(text));
}

}  // namespace
}  // namespace qm
