// The neighbouring services as far as the model's start-up relies on them.
#include "ai/AIPreferencesStore.h"
#include "corwell/CorwellTitleLanguage.h"
#include "editing-engine/EditingToolLayout.h"
#include "host-automation/ScrivelFontCatalog.h"
#include "templates/ImportConflictPolicy.h"
#include "templates/SessionDiagnosticLog.h"
#include "platform/testing/MemoryUserDefaults.h"
#include <gtest/gtest.h>

namespace qm {
namespace {

// The log holds at most two entries here and reads its time from an injected clock, so three
// scripted times settle both rules: the second entry is held at 100 rather than 50, and the third
// entry pushes the first one out.
TEST(SessionDiagnosticLogContract, TimestampsNeverGoBackAndTheOldestEntriesAreDropped) {
    std::vector<QDateTime> times = {QDateTime::fromSecsSinceEpoch(100, Qt::UTC), QDateTime::fromSecsSinceEpoch(50, Qt::UTC),
                                    QDateTime::fromSecsSinceEpoch(200, Qt::UTC)};
    // The clock hands out one scripted time per call and has only three, so the test relies on
    // each record reading it exactly once; a further read would run past the vector.
    size_t next = 0;
    SessionDiagnosticLog log(2, [&] { return times[next++]; });
    log.record(SessionDiagnosticLog::Event::sessionStarted);
    log.record(SessionDiagnosticLog::Event::templateRecoveryRequired);
    // Stops the test here if an entry is missing, because the next line indexes the second one.
    ASSERT_GE(std::size_t(log.entries().size()), 2u);
    EXPECT_EQ(log.entries()[1].timestamp, times[0]);  // the clock went back; the previous time holds
    // The third entry exceeds the limit of two, so the session start goes and the recovery entry
    // moves from index 1 to index 0.
    log.record(SessionDiagnosticLog::Event::templateSaved);
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].event, SessionDiagnosticLog::Event::templateRecoveryRequired);
    EXPECT_EQ(log.entries()[1].timestamp, times[2]);
    EXPECT_EQ(SessionDiagnosticLog::label(SessionDiagnosticLog::Event::sessionStarted), QStringLiteral("세션 시작"));
    EXPECT_EQ(SessionDiagnosticLog::label(SessionDiagnosticLog::Event::templateRecoveryRequired),
              QStringLiteral("템플릿 복구 필요"));
}

// In the last three rows the expected family stands at the end of the options, so a catalog that
// simply took the first one would fail. Batang wins over Dotum under the Korean and the English
// names alike.
TEST(ScrivelFontCatalogContract, PreferredFamilyFollowsTheFixedOrder) {
    const auto option = [](const char* family) { return ScrivelFontOption{QString::fromUtf8(family), {}, {}}; };
    const struct {
        std::vector<ScrivelFontOption> options;
        // An empty catalog has no preference at all, which differs from an empty name.
        std::optional<QString> expected;
    } rows[] = {
        {{}, std::nullopt},
        {{option("Apple Myungjo"), option("Nanum Gothic")}, QStringLiteral("Apple Myungjo")},
        {{option("Nanum Gothic"), option("함초롬돋움"), option("HCR Dotum")}, QStringLiteral("HCR Dotum")},
        {{option("함초롬돋움"), option("함초롬바탕")}, QStringLiteral("함초롬바탕")},
        {{option("HCR Dotum"), option("HCR Batang")}, QStringLiteral("HCR Batang")},
    };
    for (const auto& row : rows) EXPECT_EQ(ScrivelFontCatalog(row.options).preferredDefaultFamilyName(), row.expected);
    EXPECT_FALSE(ScrivelFontCatalog().contains(QString()));
    EXPECT_FALSE(ScrivelFontCatalog({option("HCR Batang")}).contains(QStringLiteral("hcr batang")));  // exact match only
}

// One entry that is no text must not cost the user the rest of the map.
TEST(AIPreferencesContract, OneOddEntryCostsOnlyItself) {
    auto defaults = makeMemoryUserDefaults();
    // The number 3 under the translation prompt is the odd entry; the polish prompt beside it must
    // still load.
    defaults->set(AIPreferencesStore::promptsKey,
                  PlistValue::dictionary({{QStringLiteral("윤문"), PlistValue("다듬어 주세요")}, {QStringLiteral("번역"), PlistValue(3)}}));
    defaults->set(AIPreferencesStore::optionsKey,
                  PlistValue::dictionary({{QStringLiteral("윤문"), PlistValue("적극적으로")},
                                          {QStringLiteral("핵심 요약"), PlistValue("아무거나")},
                                          {QStringLiteral("AI에게 직접 요청"), PlistValue("시로 바꿔 줘")}}));
    AIPreferencesStore store(*defaults);
    EXPECT_EQ(store.loadPrompts().at(AIToolKind::polish), QStringLiteral("다듬어 주세요"));
    // Compared with the default itself, so rewording that prompt does not break this test.
    EXPECT_EQ(store.loadPrompts().at(AIToolKind::translate), defaultPrompt(AIToolKind::translate));
    EXPECT_EQ(store.loadOptions().at(AIToolKind::polish), QStringLiteral("적극적으로"));
    EXPECT_EQ(store.loadOptions().at(AIToolKind::summarize), QStringLiteral("글머리표"));   // not a choice
    EXPECT_EQ(store.loadOptions().at(AIToolKind::custom), QStringLiteral("시로 바꿔 줘"));  // free text kept
    // Only three options were stored, so the other entries come from the load itself, which lets
    // callers look up a tool that has no stored choice.
    EXPECT_EQ(store.loadOptions().size(), 17u);
}

// The Korean label is itself the raw value: the enumerator's English name is refused, and so is a
// label that lacks just its space.
TEST(RawValueContracts, OnlyExactLabelsReadBack) {
    EXPECT_EQ(importConflictPolicyFromRawValue(QStringLiteral("중복 항목 건너뛰기")), ImportConflictPolicy::skip);
    EXPECT_FALSE(importConflictPolicyFromRawValue(QStringLiteral("skip")));
    EXPECT_EQ(corwellTitleLanguageFromRawValue(QStringLiteral("둘 다")), CorwellTitleLanguage::both);
    EXPECT_FALSE(corwellTitleLanguageFromRawValue(QStringLiteral("둘다")));
}

TEST(EditingToolLayoutContract, StandardLayoutHasFreshIdsAndTheAIFolderLast) {
    // Two separate builds, so that the ids of the same folder can be compared at the end.
    const auto a = EditingToolLayout::standard(), b = EditingToolLayout::standard();
    // Must hold before front() and back() are called, which are undefined on an empty list.
    ASSERT_EQ(a.folders.size(), 7u);
    EXPECT_EQ(a.folders.front().name, QStringLiteral("글자"));
    EXPECT_EQ(a.folders.back().name, QStringLiteral("AI 도움"));
    EXPECT_EQ(a.folders.back().aiTools.size(), 17u);
    ASSERT_FALSE(b.folders.empty());
    EXPECT_NE(a.folders.front().id, b.folders.front().id);
}

}  // namespace
}  // namespace qm
