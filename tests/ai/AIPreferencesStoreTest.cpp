// The per-tool AI settings in the user defaults: defaults, the old option values, the moved
// translation language, odd stored entries, drafts and the user's own defaults.
#include "ai/AIPreferencesStore.h"
#include "platform/testing/InterruptedUserDefaults.h"
#include "platform/testing/MemoryUserDefaults.h"
#include <gtest/gtest.h>
#include "TestSupport.h"

namespace qm {
namespace {

using K = AIToolKind;
using M = AIProposalMode;
using Domain = UserDefaults::Domain;

const QString kOptions = QLatin1String(AIPreferencesStore::optionsKey);
const QString kPrompts = QLatin1String(AIPreferencesStore::promptsKey);
const QString kModes = QLatin1String(AIPreferencesStore::modesKey);
// Spelled out here, while the three keys above come from the store's constants. If the store used
// another name for it, the language tests would fail.
const QString kLanguage = QStringLiteral("aiCustomTranslationLanguage");

// Builds a stored dictionary. Despite the name a value may be any plist type, which the tests use
// to plant numbers, booleans and arrays among the texts.
PlistValue texts(std::initializer_list<std::pair<const char*, PlistValue>> entries) {
    Domain d;
    for (const auto& [k, v] : entries) d.emplace(u(k), v);
    return PlistValue::dictionary(std::move(d));
}

// The ending shared by the built-in prompts that are checked here. Tests use endsWith with it to
// tell that a tool fell back to its default prompt without repeating the whole text.
const char* const kClosing =
    "원문의 사실, 수치, 고유명사와 핵심 의미를 보존하고 원문에 없는 사실이나 주장을 추가하지 마세요. "
    "사용자가 선택한 옵션을 정확히 반영하세요. "
    "요구한 작업 결과만 출력하고 요청하지 않은 작업 과정·부연 설명·인사말은 출력하지 마세요.";

// Each load must return an entry for all 17 tools even when nothing is stored, so callers can use
// at() without a check. Names and details have no defaults and stay empty.
TEST(AIPreferencesStore, NothingStoredGivesEveryToolItsDefaultsAndWritesNothing) {
    auto defaults = makeMemoryUserDefaults();
    AIPreferencesStore store(*defaults);
    const auto prompts = store.loadPrompts();
    const auto options = store.loadOptions();
    const auto modes = store.loadModes();
    ASSERT_EQ(prompts.size(), 17u);
    ASSERT_EQ(options.size(), 17u);
    ASSERT_EQ(modes.size(), 17u);
    EXPECT_EQ(prompts.at(K::changeTone), u("원문의 내용과 논리 구조를 유지하고 문체를 {option} 바꾸세요. ") + u(kClosing));
    EXPECT_EQ(options.at(K::shorten), u("30%"));
    EXPECT_EQ(options.at(K::translate), u("영어"));
    EXPECT_EQ(options.at(K::custom), QString());
    // The tools whose default mode is whole; the loop expects inline for the others.
    const std::set<K> whole{K::polish, K::shorten, K::expand, K::summarize, K::deliveryFeedback, K::discussionQuestions};
    for (K kind : allAIToolKinds()) EXPECT_EQ(modes.at(kind), whole.count(kind) ? M::whole : M::inline_) << int(kind);
    EXPECT_TRUE(store.loadNames().empty());
    EXPECT_TRUE(store.loadDetails().empty());
    // Checked after all the loads, since reading alone must leave the user defaults untouched.
    EXPECT_TRUE(defaults->dictionary().empty());
}

// Old option texts are translated on reading. A text that is neither a current choice of the tool
// nor a known old one gives the tool's default: 두 배 becomes 30% for shorten. Choices belong to one
// tool, so 약간 is good for shorten but falls back to 균형 있게 for polish. The custom tool takes free
// text and keeps whatever was stored, even nothing.
TEST(AIPreferencesStore, StoredOptionsWithTheOldValuesMigrated) {
    const struct {
        K tool;
        const char* stored;
        const char* loaded;
    } rows[] = {
        {K::shorten, "약간 줄이기", "약간"},
        {K::shorten, "30% 줄이기", "30%"},
        {K::shorten, "절반으로", "절반"},
        {K::shorten, "절반", "절반"},
        {K::shorten, "두 배", "30%"},
        {K::summarize, "한 문단", "짧은 문단"},
        {K::summarize, "3줄 요약", "짧은 문단"},
        {K::polish, "적극적으로", "적극적으로"},
        {K::polish, "", "균형 있게"},
        {K::polish, "약간", "균형 있게"},
        {K::custom, "시로 바꿔 줘", "시로 바꿔 줘"},
        {K::custom, "", ""},
        {K::translate, "일본어", "일본어"},
        {K::translate, "직접 입력", "직접 입력"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        auto defaults = makeMemoryUserDefaults();
        const PlistValue stored = PlistValue::dictionary({{rawValue(row.tool), PlistValue(u(row.stored))}});
        defaults->set(kOptions, stored);
        const auto options = AIPreferencesStore(*defaults).loadOptions();
        EXPECT_EQ(options.at(row.tool), u(row.loaded));
        EXPECT_EQ(options.size(), 17u);
        // The new value exists only in the result. An old text for shorten is not written back by
        // itself; the store rewrites the map when a translation language has to move, as the next
        // test shows.
        EXPECT_EQ(defaults->value(kOptions), stored);  // nothing moved, nothing written
        EXPECT_FALSE(defaults->contains(kLanguage));
    }
}

// A stored translation option that is not one of the choices is taken as a language typed by the
// user. It moves to the language key and the option becomes 직접 입력. An empty language counts as
// unset and is filled; one with text wins, and the old option text is then given up.
TEST(AIPreferencesStore, ATranslationLanguageStoredAsTheOptionMovesOnceAndNeverOverTheUsersLanguage) {
    const struct {
        const char* what;
        const char* storedOption;
        std::optional<const char*> languageBefore;
        const char* languageAfter;
    } rows[] = {
        {"a language outside the choices moves", "독일어", std::nullopt, "독일어"},
        {"an empty option moves the empty text", "", std::nullopt, ""},
        {"an empty language is filled", "독일어", "", "독일어"},
        {"a language the user typed stays", "독일어", "프랑스어", "프랑스어"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto defaults = makeMemoryUserDefaults();
        // Beside the translation there is an old shorten value, a number where a text belongs, and
        // an entry for a tool that no longer maps to a kind. The rewrite that comes with the move
        // must update the first and keep the other two.
        defaults->set(kOptions, texts({{"번역", u(row.storedOption)},
                                       {"글자 수 줄이기", "절반으로"},
                                       {"윤문", PlistValue(int64_t(3))},
                                       {"예전 도구", "그대로"}}));
        if (row.languageBefore) defaults->set(kLanguage, PlistValue(u(*row.languageBefore)));
        const auto options = AIPreferencesStore(*defaults).loadOptions();
        EXPECT_EQ(options.at(K::translate), u("직접 입력"));
        EXPECT_EQ(options.at(K::shorten), u("절반"));
        // An optional compared with a text is equal only if it holds one, so the row with the
        // empty option also proves that the language key was written.
        EXPECT_EQ(defaults->stringValue(kLanguage), u(row.languageAfter));
        // The stored entries rewritten with what was loaded; none added, odd ones kept.
        EXPECT_EQ(defaults->value(kOptions), texts({{"번역", "직접 입력"},
                                                    {"글자 수 줄이기", "절반"},
                                                    {"윤문", PlistValue(int64_t(3))},
                                                    {"예전 도구", "그대로"}}));
    }
}

// The first load leaves 직접 입력 as the option, which is itself a valid choice. Later loads therefore
// find nothing to move and cannot put the old language over the new one.
TEST(AIPreferencesStore, ALanguageTypedAfterTheMoveSurvivesTwoRestarts) {
    auto defaults = makeMemoryUserDefaults();
    defaults->set(kOptions, texts({{"번역", "독일어"}}));
    EXPECT_EQ(AIPreferencesStore(*defaults).loadOptions().at(K::translate), u("직접 입력"));
    EXPECT_EQ(defaults->stringValue(kLanguage), u("독일어"));
    defaults->set(kLanguage, PlistValue(u("스페인어")));  // the user types another language
    // A new store over the same user defaults stands for a restart of the program.
    for (int restart = 1; restart <= 2; ++restart) {
        EXPECT_EQ(AIPreferencesStore(*defaults).loadOptions().at(K::translate), u("직접 입력"));
        EXPECT_EQ(defaults->stringValue(kLanguage), u("스페인어")) << restart;
    }
}

// Every map gets at least one entry of the wrong type or with an unknown text. The good entries
// beside it must still load, and the tool of the odd one gets its default.
TEST(AIPreferencesStore, AnOddEntryCostsOnlyItselfInEveryMap) {
    auto defaults = makeMemoryUserDefaults();
    const PlistValue number(int64_t(7));
    defaults->set(kPrompts, texts({{"윤문", "다듬어 주세요 {option}"}, {"번역", number}, {"문체 변경", ""}}));
    defaults->set(kOptions, texts({{"윤문", "적극적으로"}, {"핵심 요약", PlistValue(true)}}));
    defaults->set(kModes, texts({{"번역", "전체 수정 제안"}, {"윤문", number}, {"핵심 요약", "whole"}}));
    defaults->set(QLatin1String(AIPreferencesStore::namesKey), texts({{"ai.윤문", "다듬기"}, {"local.trimLines", number}}));
    defaults->set(QLatin1String(AIPreferencesStore::detailsKey), texts({{"local.sortLines", "정렬"}, {"x", PlistValue::array({})}}));
    defaults->set(QLatin1String(AIPreferencesStore::userPromptsKey), texts({{"번역", "내 번역"}, {"윤문", number}}));
    defaults->set(QLatin1String(AIPreferencesStore::userOptionsKey), texts({{"번역", "일본어"}, {"윤문", "가볍게"}}));
    AIPreferencesStore store(*defaults);
    const auto prompts = store.loadPrompts();
    EXPECT_EQ(prompts.at(K::polish), u("다듬어 주세요 {option}"));
    EXPECT_EQ(prompts.at(K::changeTone), QString());  // an empty stored prompt stays empty
    EXPECT_TRUE(prompts.at(K::translate).endsWith(u(kClosing)));
    const auto options = store.loadOptions();
    EXPECT_EQ(options.at(K::polish), u("적극적으로"));
    // The stored value is a boolean, so this is the default for summarize.
    EXPECT_EQ(options.at(K::summarize), u("글머리표"));
    const auto modes = store.loadModes();
    EXPECT_EQ(modes.at(K::translate), M::whole);
    EXPECT_EQ(modes.at(K::polish), M::whole);     // its default
    EXPECT_EQ(modes.at(K::summarize), M::whole);  // "whole" is not a mode's text
    // These maps are keyed by plain texts such as "local.sortLines" as well as by AI tools.
    // Entries whose value is not a text are left out, with no default in their place.
    EXPECT_EQ(store.loadNames(), (StringMap{{u("ai.윤문"), u("다듬기")}}));
    EXPECT_EQ(store.loadDetails(), (StringMap{{u("local.sortLines"), u("정렬")}}));
    EXPECT_EQ(store.userDefaults(K::translate), std::make_pair(u("내 번역"), u("일본어")));
    // Polish has a valid option here but a number as its prompt. Half a pair does not count as a
    // user default.
    EXPECT_EQ(store.userDefaults(K::polish), std::nullopt);
    // A map that is no dictionary counts as empty.
    defaults->set(kPrompts, PlistValue(u("윤문")));
    EXPECT_TRUE(store.loadPrompts().at(K::polish).endsWith(u(kClosing)));
}

// Modes are stored as the Korean texts and not as numbers or English names. The empty text for
// titles matches neither, so that tool gets its default, inline.
TEST(AIPreferencesStore, ModesReadByTheirKoreanTexts) {
    auto defaults = makeMemoryUserDefaults();
    defaults->set(kModes, texts({{"번역", "전체 수정 제안"}, {"윤문", "괄호로 수정사항 제안"}, {"제목 추천", ""}}));
    const auto modes = AIPreferencesStore(*defaults).loadModes();
    EXPECT_EQ(modes.at(K::translate), M::whole);
    EXPECT_EQ(modes.at(K::polish), M::inline_);
    EXPECT_EQ(modes.at(K::titles), M::inline_);
    AIPreferencesStore(*defaults).saveModes({{K::titles, M::whole}, {K::shorten, M::inline_}});
    // saveModes replaces the stored map: the entries for 번역 and 윤문 are gone. A caller that wants
    // to keep the other modes must pass them too.
    EXPECT_EQ(defaults->value(kModes), texts({{"제목 추천", "전체 수정 제안"}, {"글자 수 줄이기", "괄호로 수정사항 제안"}}));
}

TEST(AIPreferencesStore, ABlankDraftIsRefusedAndWritesNothing) {
    // Blank covers more than ASCII spaces: the last prompt is an ideographic space followed by a
    // line separator.
    for (const char* prompt : {"", "   ", " \n\t\r\n", "\u3000\u2028"}) {
        for (bool asUserDefault : {false, true}) {
            auto defaults = makeMemoryUserDefaults();
            // 독일어 would move to the language key on a normal load. The refusal must come before
            // that, so the whole domain is compared and not just the prompts.
            defaults->set(kOptions, texts({{"번역", "독일어"}}));  // a pending move is not run either
            const Domain before = defaults->dictionary();
            EXPECT_FALSE(AIPreferencesStore(*defaults).saveDraft({K::polish, u(prompt), u("가볍게"), M::whole}, asUserDefault));
            EXPECT_EQ(defaults->dictionary(), before);
        }
    }
}

// Saving a draft writes all three maps in full, with the stored or default values for the other 16
// tools, and changes only the draft's own tool.
TEST(AIPreferencesStore, ADraftStoresTheTypedPromptOptionAndMode) {
    auto defaults = makeMemoryUserDefaults();
    defaults->set(kPrompts, texts({{"번역", "내 번역 프롬프트"}}));
    AIPreferencesStore store(*defaults);
    // The spaces and the line break around the prompt are there on purpose: trimming may decide
    // whether a prompt is blank but must not change what is stored.
    const AIPromptDraft draft{K::summarize, u("  세 줄로 {option}\n"), u("한 문장"), M::inline_};
    ASSERT_TRUE(store.saveDraft(draft, false));
    const auto prompts = defaults->dictionaryValue(kPrompts).value();
    EXPECT_EQ(prompts.size(), 17u);
    EXPECT_EQ(prompts.at(u("핵심 요약")), PlistValue(u("  세 줄로 {option}\n")));  // as typed
    EXPECT_EQ(prompts.at(u("번역")), PlistValue(u("내 번역 프롬프트")));
    // This tool had nothing stored, so its built-in prompt is now written out as text. From here
    // on it loads as a stored prompt.
    EXPECT_EQ(prompts.at(u("문체 변경")),
              PlistValue(u("원문의 내용과 논리 구조를 유지하고 문체를 {option} 바꾸세요. ") + u(kClosing)));
    const auto options = defaults->dictionaryValue(kOptions).value();
    EXPECT_EQ(options.size(), 17u);
    EXPECT_EQ(options.at(u("핵심 요약")), PlistValue(u("한 문장")));
    EXPECT_EQ(options.at(u("AI에게 직접 요청")), PlistValue(QString()));
    const auto modes = defaults->dictionaryValue(kModes).value();
    EXPECT_EQ(modes.size(), 17u);
    EXPECT_EQ(modes.at(u("핵심 요약")), PlistValue(u("괄호로 수정사항 제안")));
    EXPECT_EQ(modes.at(u("윤문")), PlistValue(u("전체 수정 제안")));
    // With false as the second argument the user's own defaults are not touched, and their keys
    // are not even created.
    EXPECT_FALSE(defaults->contains(QLatin1String(AIPreferencesStore::userPromptsKey)));
    EXPECT_FALSE(defaults->contains(QLatin1String(AIPreferencesStore::userOptionsKey)));
    EXPECT_EQ(store.userDefaults(K::summarize), std::nullopt);

    ASSERT_TRUE(store.saveDraft({K::translate, u("번역해 줘 {option}"), u("직접 입력"), M::whole}, true));
    EXPECT_EQ(store.userDefaults(K::translate), std::make_pair(u("번역해 줘 {option}"), u("직접 입력")));
    // In contrast to the three full maps, the user's own defaults hold only the tools that were
    // saved as such.
    EXPECT_EQ(defaults->value(QLatin1String(AIPreferencesStore::userPromptsKey)), texts({{"번역", "번역해 줘 {option}"}}));
    // The second draft was for another tool, so the first one must still be there.
    EXPECT_EQ(store.loadPrompts().at(K::summarize), u("  세 줄로 {option}\n"));
    EXPECT_EQ(store.loadModes().at(K::translate), M::whole);
}

TEST(AIPreferencesStore, UserDefaultsOnlyWhenBothMapsHoldTheTool) {
    auto defaults = makeMemoryUserDefaults();
    defaults->set(QLatin1String(AIPreferencesStore::userPromptsKey), texts({{"윤문", "내 윤문"}, {"번역", "내 번역"}}));
    AIPreferencesStore store(*defaults);
    // The order is prompt, option, tool. Both maps are extended: the two older prompts stay, and
    // the options map is created with this one entry.
    store.saveUserDefaults(u("내 요약"), u("글머리표"), K::summarize);
    EXPECT_EQ(store.userDefaults(K::summarize), std::make_pair(u("내 요약"), u("글머리표")));
    // Saving for summarize must not complete the half pair of another tool.
    EXPECT_EQ(store.userDefaults(K::polish), std::nullopt);  // a prompt without an option
    EXPECT_EQ(defaults->value(QLatin1String(AIPreferencesStore::userPromptsKey)),
              texts({{"윤문", "내 윤문"}, {"번역", "내 번역"}, {"핵심 요약", "내 요약"}}));
    EXPECT_EQ(defaults->value(QLatin1String(AIPreferencesStore::userOptionsKey)), texts({{"핵심 요약", "글머리표"}}));
}

TEST(AIPreferencesStore, AWriteLostAtEachStepLosesNothingTheUserHad) {
    // A draft saved as the user's default while an old translation language still waits
    // to move: seven writes (language, options; prompts, options, modes; user prompts,
    // user options). Whichever write is the first that never lands, the next start finds
    // every earlier text of the user, the old language is in one of its two places, and
    // every map holds either what it held or what was saved.
    const Domain start{{kPrompts, texts({{"번역", "내 번역 프롬프트"}})},
                       {kOptions, texts({{"번역", "독일어"}, {"윤문", "가볍게"}})},
                       {kModes, texts({{"윤문", "괄호로 수정사항 제안"}})},
                       {QLatin1String(AIPreferencesStore::userPromptsKey), texts({{"번역", "내 기본"}})},
                       {QLatin1String(AIPreferencesStore::userOptionsKey), texts({{"번역", "영어"}})}};
    const AIPromptDraft draft{K::summarize, u("요약해 줘 {option}"), u("한 문장"), M::inline_};
    int total = 0;
    // 0 loses every write and 7 loses none; the values between stop the save after that many
    // writes.
    for (int letThrough = 0; letThrough <= 7; ++letThrough) {
        SCOPED_TRACE(letThrough);
        auto beneath = makeMemoryUserDefaults();
        beneath->replaceDomain(start);
        InterruptedUserDefaults defaults(*beneath, letThrough);
        // True only says that the draft was accepted. It is expected even when none of the writes
        // lands.
        ASSERT_TRUE(AIPreferencesStore(defaults).saveDraft(draft, true));
        total = defaults.writesAttempted();

        // Reads the user defaults underneath and not the interrupting wrapper, so it sees only
        // what really landed.
        AIPreferencesStore next(*beneath);  // the next start
        // Language and option are read raw and before loadOptions, because that call finishes the
        // move and would hide a gap.
        const QString language = beneath->stringValue(kLanguage).value_or(QString());
        const QString storedTranslate = QM_VALUE(beneath->dictionaryValue(kOptions)).at(u("번역")).toString();
        // This holds because the language is written first. After one write 독일어 is in both places.
        // In the other order that one write would replace the option while the language was still
        // empty, and the text would be lost.
        EXPECT_TRUE(language == u("독일어") || storedTranslate == u("독일어"));
        const auto prompts = next.loadPrompts();
        EXPECT_EQ(prompts.at(K::translate), u("내 번역 프롬프트"));
        // The prompts are the third write, so with 0 to 2 writes let through the default is read,
        // and from 3 on the saved prompt.
        EXPECT_TRUE(prompts.at(K::summarize) == u("요약해 줘 {option}") || prompts.at(K::summarize).endsWith(u(kClosing)));
        const auto options = next.loadOptions();
        EXPECT_EQ(options.at(K::polish), u("가볍게"));
        EXPECT_EQ(options.at(K::translate), u("직접 입력"));
        EXPECT_EQ(beneath->stringValue(kLanguage), u("독일어"));  // the next start finished the move
        // Inline is not the default for polish, so this fails if the user's mode entry is dropped.
        EXPECT_EQ(next.loadModes().at(K::polish), M::inline_);
        const auto own = next.userDefaults(K::translate);
        EXPECT_EQ(own, std::make_pair(u("내 기본"), u("영어")));
        const auto ownSummary = next.userDefaults(K::summarize);
        // After six writes the user's prompt is stored but not the option. Such a half pair reads
        // as no user default, so the new prompt never appears with a missing option.
        EXPECT_TRUE(!ownSummary || *ownSummary == std::make_pair(u("요약해 줘 {option}"), u("한 문장")));
    }
    // Taken from the last pass, where every write lands. If saveDraft gains or loses a write, this
    // fails and the bound of the loop has to change with it.
    EXPECT_EQ(total, 7);
}

}  // namespace
}  // namespace qm
