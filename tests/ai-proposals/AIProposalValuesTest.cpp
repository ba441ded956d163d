// The proposal values: raw values both ways, the kept suggestions, and one edit's JSON form.
#include "ai-proposals/AIProposalRecord.h"
#include "ai-proposals/AISuggestionSelection.h"
#include "ai-values/AIProposalMode.h"
#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(AIProposalValues, RawValuesReadBackAndUnknownOnesAreNoValue) {
    EXPECT_EQ(rawValue(AIProposalMode::whole), QStringLiteral("전체 수정 제안"));
    EXPECT_EQ(rawValue(AIProposalMode::inline_), QStringLiteral("괄호로 수정사항 제안"));
    EXPECT_EQ(aiProposalModeFromRawValue(QStringLiteral("괄호로 수정사항 제안")), AIProposalMode::inline_);
    // "inline" is the raw value of a proposal kind, not of a mode; the two sets must not be mixed.
    EXPECT_EQ(aiProposalModeFromRawValue(QStringLiteral("inline")), std::nullopt);

    const std::pair<const char*, AIProposalKind> kinds[] = {
        {"whole", AIProposalKind::whole}, {"inline", AIProposalKind::inline_}, {"translation", AIProposalKind::translation}, {"title", AIProposalKind::title}, {"subtitle", AIProposalKind::subtitle}, {"appended", AIProposalKind::appended}};
    for (const auto& [raw, kind] : kinds) {
        EXPECT_EQ(rawValue(kind), QLatin1String(raw));
        EXPECT_EQ(aiProposalKindFromRawValue(QLatin1String(raw)), kind);
    }
    const std::pair<const char*, AIProposalState> states[] = {
        {"proposed", AIProposalState::proposed}, {"applied", AIProposalState::applied}, {"undone", AIProposalState::undone}, {"sentUnconfirmed", AIProposalState::sentUnconfirmed}};
    for (const auto& [raw, state] : states) {
        EXPECT_EQ(rawValue(state), QLatin1String(raw));
        EXPECT_EQ(aiProposalStateFromRawValue(QLatin1String(raw)), state);
    }
    // Matching is exact. These cover the empty text, wrong capitals ("Whole", "sentunconfirmed"),
    // the C++ spelling "inline_" with its underscore, and a word that belongs to neither set. Each
    // must give no value rather than a default.
    for (const char* unknown : {"", "Whole", "inline_", "done", "sentunconfirmed"}) {
        EXPECT_EQ(aiProposalKindFromRawValue(QLatin1String(unknown)), std::nullopt) << unknown;
        EXPECT_EQ(aiProposalStateFromRawValue(QLatin1String(unknown)), std::nullopt) << unknown;
    }
}

TEST(AIProposalValues, SelectedSuggestionsKeepTheListOrderAndIgnoreOutOfRangeIndices) {
    const auto edit = [](const char* text) {
        return AIEditSuggestion{QString::fromUtf8(text), QStringLiteral("x"), AIEditSuggestion::Action::replace};
    };
    // The indices are given as 2, 0, but the edits must come back as 가, 다: the order is that of
    // the suggestion list, not of the ticking.
    AISuggestionSelection selection{QStringLiteral("가나다"), {edit("가"), edit("나"), edit("다")}, {2, 0}};
    EXPECT_EQ(selection.selectedSuggestions(), (std::vector<AIEditSuggestion>{edit("가"), edit("다")}));
    selection.selectedIndices = {5};
    EXPECT_TRUE(selection.selectedSuggestions().empty());
    // With three suggestions the valid indices are 0 to 2, so -1 and 3 are the nearest ones
    // outside on either side. They are skipped without spoiling the valid 1 between them.
    selection.selectedIndices = {-1, 1, 3};
    EXPECT_EQ(selection.selectedSuggestions(), std::vector<AIEditSuggestion>{edit("나")});
}

TEST(AIProposalValues, AnEditIsWrittenWithItsReplacementOnlyWhenPresent) {
    json::WriteOptions unsorted;
    // Sorting would put "action" first. Leaving it off lets the test fix the order in which toJson
    // adds the keys: original, replacement, action.
    unsorted.sortKeys = false;
    // A deletion has no replacement, and the key is then left out altogether rather than written
    // as null.
    const AIEditSuggestion deletion{QStringLiteral("그리고 "), std::nullopt, AIEditSuggestion::Action::delete_};
    EXPECT_EQ(json::write(deletion.toJson(), unsorted), QByteArray(R"({"original":"그리고 ","action":"delete"})"));
    const AIEditSuggestion replacement{QStringLiteral("하였다"), QStringLiteral("했다"), AIEditSuggestion::Action::replace};
    EXPECT_EQ(json::write(replacement.toJson(), unsorted),
              QByteArray(R"({"original":"하였다","replacement":"했다","action":"replace"})"));
}

TEST(AIProposalValues, AnEditReadsNullAsAbsentAndRefusesAnUnknownAction) {
    const auto read = [](const char* text) {
        const json::JsonValue v = json::parse(QByteArray(text));
        return AIEditSuggestion::fromJson(json::JsonNode(v));
    };
    EXPECT_EQ(read(R"({"action":"delete","replacement":null,"original":"a"})"),
              (AIEditSuggestion{QStringLiteral("a"), std::nullopt, AIEditSuggestion::Action::delete_}));
    // An empty replacement is a value and must stay distinct from an absent one, which is what
    // null reads as.
    EXPECT_EQ(read(R"({"original":"a","replacement":"","action":"replace"})"),
              (AIEditSuggestion{QStringLiteral("a"), QString(), AIEditSuggestion::Action::replace}));
    // In turn: an unknown action, no action, no original, an original that is not a string, and a
    // replacement that is not a string. A wrong type is an error, even in the optional field, and
    // is not treated as absent.
    for (const char* bad : {R"({"original":"a","action":"remove"})", R"({"original":"a"})",
                            R"({"action":"delete"})", R"({"original":1,"action":"delete"})",
                            R"({"original":"a","replacement":2,"action":"replace"})"})
        EXPECT_THROW(read(bad), json::JsonDecodeError) << bad;
}

}  // namespace
}  // namespace qm
