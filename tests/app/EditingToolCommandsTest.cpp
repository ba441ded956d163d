// The model's commands over the user's tool folders, tool names and AI prompts: what they
// change, what they save, and what a restart reads back.
#include "AppModelWorld.h"
#include "app/SettingsKeys.h"
#include "editing-engine/EditingToolStore.h"
#include "platform/testing/InterruptedUserDefaults.h"
#include "TestSupport.h"
#include <functional>

namespace qm {
namespace {

using test::AppModelWorld;
using L = LocalEditingTool;
using A = AIToolKind;

const QString kLayoutKey = QLatin1String(EditingToolStore::layoutKey);

// Names come out in layout order, so comparing this list checks the order of the folders as well
// as their names.
QStringList folderNames(const AppModel& m) {
    QStringList out;
    for (const auto& f : m.editingToolLayout().folders) out << f.name;
    return out;
}

// What the store holds, read the way the next start reads it.
EditingToolLayout storedLayout(UserDefaults& d) {
    // A missing key is passed on as an empty byte array, which leaves it to the decoder to say
    // what an absent layout means.
    return decodeEditingToolLayout(d.dataValue(kLayoutKey).value_or(QByteArray()));
}

// Counts the writes of the layout key.
struct LayoutWrites {
    // Each signal adds 1 for the layout key and 0 for another key. The slot captures this, so the
    // destructor has to disconnect it before the counter goes away; the store itself lives on and
    // may signal again.
    explicit LayoutWrites(UserDefaults& d)
        : connection(QObject::connect(&d, &UserDefaults::valueChanged,
                                      [this](const QString& key) { count += key == kLayoutKey; })) {}
    ~LayoutWrites() { QObject::disconnect(connection); }
    QMetaObject::Connection connection;
    int count = 0;
};

// Throws when no folder has the name, which ends the test with that name in the message. Callers
// read the result within the same expression, before another command can change the layout.
const EditingToolFolder& folderNamed(const AppModel& m, const char* name) {
    for (const auto& f : m.editingToolLayout().folders)
        if (f.name == u(name)) return f;
    throw std::out_of_range(name);
}

// The typed name is trimmed first and then compared with the existing folders; the first free
// number from 2 upwards is added. A number already typed is treated as part of the name, so typing
// "예배 (2)" while that folder exists gives "예배 (2) (2)". The last row shows that trimming also
// takes the ideographic space U+3000, and that the standard folder names count as taken.
TEST(EditingToolCommands, CreatingAFolderNumbersRepeatedNamesAndSelectsIt) {
    AppModelWorld world;
    const auto m = world.start();
    LayoutWrites writes(world.defaults());
    const struct {
        const char* typed;
        const char* created;
    } rows[] = {
        {"예배", "예배"},
        {"예배", "예배 (2)"},
        {"예배", "예배 (3)"},
        {"  예배 \n", "예배 (4)"},
        {"예배 (2)", "예배 (2) (2)"},
        {"\t글자\u3000", "글자 (2)"},
    };
    // A fresh start has seven folders. The size check below raises this number once per row, so
    // the six rows expect 8 to 13, and 13 is still the expected size after the refused name.
    int folders = 7;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        m->createEditingToolFolder(u(row.typed));
        ASSERT_EQ(m->editingToolLayout().folders.size(), size_t(++folders));
        const EditingToolFolder& created = m->editingToolLayout().folders.back();
        EXPECT_EQ(created.name, u(row.created));
        EXPECT_EQ(created.icon, u("folder"));
        EXPECT_TRUE(created.tools.empty() && created.aiTools.empty());
        EXPECT_EQ(m->selectedEditingToolFolderID(), created.id);
        // Checked after each row, so a command that changes the model but postpones its save would
        // fail here.
        EXPECT_EQ(storedLayout(world.defaults()), m->editingToolLayout());
    }
    // One layout write per created folder: selecting the new folder must not cause a second one.
    EXPECT_EQ(writes.count, int(std::size(rows)));
    const auto selected = m->selectedEditingToolFolderID();
    // Nothing is left of this name after trimming, so the command must do nothing at all: no
    // folder, no change of selection, no write.
    m->createEditingToolFolder(u(" \n\t "));
    EXPECT_EQ(m->editingToolLayout().folders.size(), size_t(folders));
    EXPECT_EQ(m->selectedEditingToolFolderID(), selected);
    EXPECT_EQ(writes.count, int(std::size(rows)));
}

// Unlike creating, renaming adds no number: the second folder takes the name "글자" although the
// first already has it. Folders are told apart by ID, so equal names are allowed.
TEST(EditingToolCommands, RenamingAFolderTrimsAndAllowsTakenNames) {
    AppModelWorld world;
    const auto m = world.start();
    const QUuid second = m->editingToolLayout().folders[1].id;
    m->renameEditingToolFolder(second, u("  글자\n"));
    EXPECT_EQ(folderNames(*m).mid(0, 2), (QStringList{u("글자"), u("글자")}));
    EXPECT_EQ(storedLayout(world.defaults()), m->editingToolLayout());
    // Counting starts after the successful rename, so it covers only the two refused calls: a
    // blank name and an ID that belongs to no folder.
    LayoutWrites writes(world.defaults());
    m->renameEditingToolFolder(second, u("   "));
    m->renameEditingToolFolder(QUuid::createUuid(), u("새 이름"));
    EXPECT_EQ(folderNames(*m)[1], u("글자"));
    EXPECT_EQ(writes.count, 0);
}

TEST(EditingToolCommands, DeletingAFolderHandsItsToolsToTheFirstRemainingFolder) {
    AppModelWorld world;
    const auto m = world.start();
    // A copy of the starting folders, so the IDs taken from it stay valid while the model's own
    // list shrinks.
    const auto folders = m->editingToolLayout().folders;
    const QUuid text = folders[0].id, paragraph = folders[1].id, ai = folders[6].id;
    // Both the shown set and the selection refer to the folder about to be deleted, so the command
    // has to mend each of them along with the layout.
    m->setPreparationEditingFolderIDs({text, ai});
    m->setSelectedEditingToolFolderID(text);
    m->deleteEditingToolFolder(text);
    ASSERT_EQ(m->editingToolLayout().folders.size(), 6u);
    const EditingToolFolder& heir = m->editingToolLayout().folders[0];
    EXPECT_EQ(heir.id, paragraph);
    std::vector<L> expected;
    // The heir keeps its own tools, 8 to 21, in front, and the deleted folder's tools, 0 to 7,
    // follow in their old order: 14 + 8 = 22 tools. The loops rely on the numeric values of the
    // enum, so renumbering the tools breaks this expectation.
    for (int t = 8; t <= 21; ++t) expected.push_back(L(t));
    for (int t = 0; t <= 7; ++t) expected.push_back(L(t));
    EXPECT_EQ(heir.tools, expected);
    EXPECT_EQ(m->selectedEditingToolFolderID(), paragraph);
    // The deleted folder leaves the shown set and the heir does not take its place there; only the
    // AI folder stays shown.
    EXPECT_EQ(m->preparationEditingFolderIDs(), UuidSet{ai});
    // The saved form of an ID is upper case without braces, while QUuid::toString gives lower
    // case, hence the conversion.
    EXPECT_EQ(world.stored(keys::preparationEditingFolderIDs),
              PlistValue::array({PlistValue(ai.toString(QUuid::WithoutBraces).toUpper())}));
    EXPECT_EQ(storedLayout(world.defaults()), m->editingToolLayout());

    // The AI folder's tools go to the end of the first folder's AI tools; the selection stays.
    m->deleteEditingToolFolder(ai);
    // The first folder had no AI tools of its own, so after the hand-over its list equals the
    // complete list in its standard order.
    EXPECT_EQ(m->editingToolLayout().folders[0].aiTools, allAIToolKinds());
    EXPECT_EQ(m->selectedEditingToolFolderID(), paragraph);

    while (m->editingToolLayout().folders.size() > 1) m->deleteEditingToolFolder(m->editingToolLayout().folders.back().id);
    const EditingToolLayout last = m->editingToolLayout();
    ASSERT_FALSE(last.folders.empty());
    // Every deletion handed its tools on, so the one folder left holds all 57 local tools; a
    // smaller number would mean that a deletion lost some.
    EXPECT_EQ(last.folders[0].tools.size(), 57u);
    LayoutWrites writes(world.defaults());
    m->deleteEditingToolFolder(last.folders[0].id);  // never the last folder
    m->deleteEditingToolFolder(QUuid::createUuid());
    EXPECT_EQ(m->editingToolLayout(), last);
    EXPECT_EQ(writes.count, 0);
}

// The rows form one chain: each command starts from the order the row before it left, so rows
// can't be moved or dropped on their own. For example, "forwards before a later one" starts at 1 0
// 2 3 4 5 6, takes out folder 1 and puts it in front of 4, which gives 0 2 3 1 4 5 6.
TEST(EditingToolCommands, MovingAndReorderingFolders) {
    AppModelWorld world;
    const auto m = world.start();
    const auto f = m->editingToolLayout().folders;  // 글자 문단 숫자 기호 변환 설교 보조 AI 도움
    const std::optional<QUuid> noTarget;
    const struct {
        const char* what;
        std::function<bool()> command;
        // The result and the save are separate questions. A reorder to the place the folder
        // already has is a valid request and answers true, yet writes nothing; an unknown folder
        // or target answers false. Moving up or down past the edge answers false too.
        bool result;
        std::vector<int> order;  // indices into the starting folders
        bool saved;
    } rows[] = {
        {"first up", [&] { return m->moveEditingFolder(f[0].id, ReorderDirection::up); }, false, {0, 1, 2, 3, 4, 5, 6}, false},
        {"last down", [&] { return m->moveEditingFolder(f[6].id, ReorderDirection::down); }, false, {0, 1, 2, 3, 4, 5, 6}, false},
        {"unknown", [&] { return m->moveEditingFolder(QUuid::createUuid(), ReorderDirection::up); }, false, {0, 1, 2, 3, 4, 5, 6}, false},
        {"second up", [&] { return m->moveEditingFolder(f[1].id, ReorderDirection::up); }, true, {1, 0, 2, 3, 4, 5, 6}, true},
        {"before the one that follows", [&] { return m->reorderEditingFolder(f[0].id, f[2].id); }, true, {1, 0, 2, 3, 4, 5, 6}, false},
        {"forwards before a later one", [&] { return m->reorderEditingFolder(f[1].id, f[4].id); }, true, {0, 2, 3, 1, 4, 5, 6}, true},
        {"backwards before an earlier one", [&] { return m->reorderEditingFolder(f[6].id, f[0].id); }, true, {6, 0, 2, 3, 1, 4, 5}, true},
        {"to the end", [&] { return m->reorderEditingFolder(f[6].id, noTarget); }, true, {0, 2, 3, 1, 4, 5, 6}, true},
        {"already at the end", [&] { return m->reorderEditingFolder(f[6].id, noTarget); }, true, {0, 2, 3, 1, 4, 5, 6}, false},
        {"an unknown target", [&] { return m->reorderEditingFolder(f[0].id, QUuid::createUuid()); }, false, {0, 2, 3, 1, 4, 5, 6}, false},
        {"an unknown folder", [&] { return m->reorderEditingFolder(QUuid::createUuid(), f[0].id); }, false, {0, 2, 3, 1, 4, 5, 6}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A new counter for each row, so the expected count is 0 or 1 for that command alone and
        // not a running total.
        LayoutWrites writes(world.defaults());
        EXPECT_EQ(row.command(), row.result);
        // Turns the row's indices back into IDs through the starting copy, because positions in
        // the current layout change from row to row.
        std::vector<QUuid> expected;
        for (int i : row.order) expected.push_back(f[size_t(i)].id);
        std::vector<QUuid> ids;
        for (const auto& folder : m->editingToolLayout().folders) ids.push_back(folder.id);
        EXPECT_EQ(ids, expected);
        EXPECT_EQ(writes.count, row.saved ? 1 : 0);
    }
    EXPECT_EQ(storedLayout(world.defaults()), m->editingToolLayout());
}

TEST(EditingToolCommands, MovingToolsToAFolderAndWithinIt) {
    AppModelWorld world;
    const auto m = world.start();
    const auto f = m->editingToolLayout().folders;
    const QUuid text = f[0].id, number = f[2].id, ai = f[6].id;
    // The order in which the first folder starts. The first two rows expect it unchanged, which
    // also confirms the starting point for the rows after them.
    const std::vector<L> textTools{L::collapseSpaces, L::trimLines, L::removeAllSpaces, L::normalizeKoreanSpacing,
                                   L::lowercaseEnglish, L::uppercaseEnglish, L::capitalizeSentences, L::removeEmoji};
    // Looks the folder up again on each call and returns a copy, so a result stays as it was when
    // later commands change the layout. An unknown ID gives an empty list.
    const auto tools = [&](const QUuid& id) {
        for (const auto& folder : m->editingToolLayout().folders)
            if (folder.id == id) return folder.tools;
        return std::vector<L>{};
    };
    const struct {
        const char* what;
        std::function<bool()> command;  // answers true for the commands without a result
        bool result;
        // The full content of the first folder after the command, again built on the row before.
        // Moving without a direction puts a tool at the end even when it is already in that
        // folder: trimLines goes from second place to last, then koreanMoney arrives behind it,
        // and "one up" swaps those two.
        std::vector<L> textAfter;
        bool saved;
    } rows[] = {
        {"already the last tool of the folder", [&] { m->moveLocalEditingTool(L::removeEmoji, text); return true; }, true,
         textTools, false},
        {"to an unknown folder", [&] { m->moveLocalEditingTool(L::trimLines, QUuid::createUuid()); return true; }, true,
         textTools, false},
        {"in the folder but not last: to its end", [&] { m->moveLocalEditingTool(L::trimLines, text); return true; }, true, {L::collapseSpaces, L::removeAllSpaces, L::normalizeKoreanSpacing, L::lowercaseEnglish, L::uppercaseEnglish, L::capitalizeSentences, L::removeEmoji, L::trimLines}, true},
        {"from another folder", [&] { m->moveLocalEditingTool(L::koreanMoney, text); return true; }, true, {L::collapseSpaces, L::removeAllSpaces, L::normalizeKoreanSpacing, L::lowercaseEnglish, L::uppercaseEnglish, L::capitalizeSentences, L::removeEmoji, L::trimLines, L::koreanMoney}, true},
        {"one up", [&] { return m->moveLocalEditingTool(L::koreanMoney, text, ReorderDirection::up); }, true, {L::collapseSpaces, L::removeAllSpaces, L::normalizeKoreanSpacing, L::lowercaseEnglish, L::uppercaseEnglish, L::capitalizeSentences, L::removeEmoji, L::koreanMoney, L::trimLines}, true},
        {"the first one up", [&] { return m->moveLocalEditingTool(L::collapseSpaces, text, ReorderDirection::up); }, false, {L::collapseSpaces, L::removeAllSpaces, L::normalizeKoreanSpacing, L::lowercaseEnglish, L::uppercaseEnglish, L::capitalizeSentences, L::removeEmoji, L::koreanMoney, L::trimLines}, false},
        {"a tool that is not in the folder", [&] { return m->moveLocalEditingTool(L::sortLines, text, ReorderDirection::up); }, false, {L::collapseSpaces, L::removeAllSpaces, L::normalizeKoreanSpacing, L::lowercaseEnglish, L::uppercaseEnglish, L::capitalizeSentences, L::removeEmoji, L::koreanMoney, L::trimLines}, false},
        {"before another", [&] { return m->reorderLocalEditingTool(L::trimLines, L::removeAllSpaces, text); }, true, {L::collapseSpaces, L::trimLines, L::removeAllSpaces, L::normalizeKoreanSpacing, L::lowercaseEnglish, L::uppercaseEnglish, L::capitalizeSentences, L::removeEmoji, L::koreanMoney}, true},
        {"before the one that follows", [&] { return m->reorderLocalEditingTool(L::trimLines, L::removeAllSpaces, text); }, true, {L::collapseSpaces, L::trimLines, L::removeAllSpaces, L::normalizeKoreanSpacing, L::lowercaseEnglish, L::uppercaseEnglish, L::capitalizeSentences, L::removeEmoji, L::koreanMoney}, false},
        {"to the end", [&] { return m->reorderLocalEditingTool(L::collapseSpaces, std::nullopt, text); }, true, {L::trimLines, L::removeAllSpaces, L::normalizeKoreanSpacing, L::lowercaseEnglish, L::uppercaseEnglish, L::capitalizeSentences, L::removeEmoji, L::koreanMoney, L::collapseSpaces}, true},
        {"a target in another folder", [&] { return m->reorderLocalEditingTool(L::trimLines, L::sortLines, text); }, false, {L::trimLines, L::removeAllSpaces, L::normalizeKoreanSpacing, L::lowercaseEnglish, L::uppercaseEnglish, L::capitalizeSentences, L::removeEmoji, L::koreanMoney, L::collapseSpaces}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        LayoutWrites writes(world.defaults());
        EXPECT_EQ(row.command(), row.result);
        EXPECT_EQ(tools(text), row.textAfter);
        EXPECT_EQ(writes.count, row.saved ? 1 : 0);
    }
    const std::vector<L> numberTools = tools(number);
    // A move must take the tool out of its old folder; a copy left behind would give it two places
    // in the layout.
    EXPECT_EQ(std::count(numberTools.begin(), numberTools.end(), L::koreanMoney), 0);
    EXPECT_EQ(storedLayout(world.defaults()), m->editingToolLayout());

    // The AI twins act on the AI tools.
    m->moveAIEditingTool(A::translate, number);
    EXPECT_EQ(folderNamed(*m, "숫자").aiTools, std::vector<A>{A::translate});
    EXPECT_EQ(folderNamed(*m, "AI 도움").aiTools.size(), 16u);
    // One step up brings proofread to the front, so it was second once translate had gone. Placing
    // polish before it then makes polish the first.
    EXPECT_TRUE(m->moveAIEditingTool(A::proofread, ai, ReorderDirection::up));
    EXPECT_EQ(folderNamed(*m, "AI 도움").aiTools[0], A::proofread);
    EXPECT_TRUE(m->reorderAIEditingTool(A::polish, A::proofread, ai));
    EXPECT_EQ(folderNamed(*m, "AI 도움").aiTools[0], A::polish);
    // translate now lives in the number folder, so asking to reorder it within the AI folder is
    // refused, even though "to the end" needs no target.
    EXPECT_FALSE(m->reorderAIEditingTool(A::translate, std::nullopt, ai));
    EXPECT_EQ(storedLayout(world.defaults()), m->editingToolLayout());
}

// Name and description are handled separately: a blank one falls back to the tool's standard text
// while the other keeps what was typed. Text that is not blank is kept exactly, including the
// spaces around it, unlike folder names, which are trimmed.
TEST(EditingToolCommands, CustomNamesAndDescriptions) {
    AppModelWorld world;
    const auto m = world.start();
    EXPECT_EQ(m->editingName(L::sortLines), u("가나다·ABC 순 정렬"));
    EXPECT_EQ(m->editingDetail(A::translate), u("의미, 수치와 고유명사를 보존해 지정 언어로 번역합니다."));
    m->renameEditingTool(L::sortLines, u("  정렬 도구  "), u(" \n"));
    m->renameEditingTool(A::translate, u(""), u("영어로 옮깁니다"));
    EXPECT_EQ(m->editingName(L::sortLines), u("  정렬 도구  "));
    EXPECT_EQ(m->editingDetail(L::sortLines), u("선택한 줄을 오름차순 또는 내림차순으로 정렬합니다."));
    EXPECT_EQ(m->editingName(A::translate), u("번역"));
    EXPECT_EQ(m->editingDetail(A::translate), u("영어로 옮깁니다"));
    EXPECT_EQ(m->editingName(L::trimLines), u("줄 앞뒤 공백 제거"));
    // Builds the expected property list dictionary from plain pairs, so the comparisons below
    // cover the exact set of keys and not just the values of interest.
    const auto dict = [](std::initializer_list<std::pair<const char*, const char*>> entries) {
        UserDefaults::Domain d;
        for (const auto& [k, v] : entries) d.emplace(u(k), PlistValue(u(v)));
        return PlistValue::dictionary(std::move(d));
    };
    // The fallback text is itself saved: the blank name for translate is stored as "번역". Local
    // tools are keyed by their identifier and AI tools by their Korean title, so changing either
    // would cut saved names off from their tools. A tool that was never renamed has no entry.
    EXPECT_EQ(world.stored(AIPreferencesStore::namesKey), dict({{"local.sortLines", "  정렬 도구  "}, {"ai.번역", "번역"}}));
    EXPECT_EQ(world.stored(AIPreferencesStore::detailsKey),
              dict({{"local.sortLines", "선택한 줄을 오름차순 또는 내림차순으로 정렬합니다."}, {"ai.번역", "영어로 옮깁니다"}}));
}

TEST(EditingToolCommands, RestoringTheStandardArrangement) {
    AppModelWorld world;
    const auto m = world.start();
    // From here to the restore, each kind of change is made once: an extra folder, a moved tool, a
    // shown set, and custom texts for a local and an AI tool. The restore has to undo all of them.
    m->createEditingToolFolder(u("예배"));
    ASSERT_FALSE(m->editingToolLayout().folders.empty());
    m->moveLocalEditingTool(L::trimLines, m->editingToolLayout().folders.back().id);
    m->setPreparationEditingFolderIDs({m->editingToolLayout().folders[0].id, m->editingToolLayout().folders.back().id});
    m->renameEditingTool(L::trimLines, u("다듬기"), u("앞뒤"));
    m->renameEditingTool(A::polish, u("매끄럽게"), u(""));
    m->restoreStandardEditingTools();
    EXPECT_EQ(folderNames(*m),
              (QStringList{u("글자"), u("문단"), u("숫자"), u("기호"), u("변환"), u("설교 보조"), u("AI 도움")}));
    // trimLines is back in second place of the first folder, so the tools return to their standard
    // positions and not merely to their folder.
    EXPECT_EQ(m->editingToolLayout().folders[0].tools[1], L::trimLines);
    EXPECT_EQ(m->selectedEditingToolFolderID(), m->editingToolLayout().folders[0].id);
    EXPECT_TRUE(m->preparationEditingFolderIDs().empty());
    // The cleared set is stored as an empty array, and the names and descriptions below as empty
    // dictionaries; the keys are not removed.
    EXPECT_EQ(world.stored(keys::preparationEditingFolderIDs), PlistValue::array({}));
    EXPECT_EQ(m->editingName(L::trimLines), u("줄 앞뒤 공백 제거"));
    EXPECT_EQ(m->editingName(A::polish), u("윤문"));
    EXPECT_EQ(m->editingDetail(L::trimLines), u("각 줄의 시작과 끝에 붙은 공백을 지웁니다."));
    EXPECT_EQ(world.stored(AIPreferencesStore::namesKey), PlistValue::dictionary({}));
    EXPECT_EQ(world.stored(AIPreferencesStore::detailsKey), PlistValue::dictionary({}));
    EXPECT_EQ(storedLayout(world.defaults()), m->editingToolLayout());
    EXPECT_EQ(m->status(), u("✅ 수정도구 배치를 처음 상태로 복원했습니다."));
}

TEST(EditingToolCommands, SavingAnAIPrompt) {
    AppModelWorld world;
    const auto m = world.start();
    const auto prompts = m->aiPrompts();
    // A prompt of nothing but white space is refused before anything is stored, even with the last
    // argument true, which asks to keep the draft as the personal default as well. The old prompts
    // stay and the status line tells the user what to do.
    EXPECT_FALSE(m->saveAIPromptDraft({A::translate, u(" \n "), u("일본어"), AIProposalMode::whole}, true));
    EXPECT_EQ(m->status(), u("프롬프트를 입력하거나 기본값을 불러와 주세요."));
    EXPECT_EQ(m->aiPrompts(), prompts);
    EXPECT_FALSE(world.stored(AIPreferencesStore::promptsKey));

    // The prompt is stored as typed: the trailing space stays, and {option} remains a placeholder
    // instead of being replaced by the chosen option.
    EXPECT_TRUE(m->saveAIPromptDraft({A::translate, u("{option}로 옮겨 주세요 "), u("일본어"), AIProposalMode::whole}, false));
    EXPECT_EQ(m->status(), u("번역 프롬프트를 저장했습니다."));
    EXPECT_EQ(m->aiPrompts().at(A::translate), u("{option}로 옮겨 주세요 "));
    EXPECT_EQ(m->aiOptions().at(A::translate), u("일본어"));
    EXPECT_EQ(m->aiProposalModes().at(A::translate), AIProposalMode::whole);
    EXPECT_EQ(m->aiPrompts().at(A::polish), prompts.at(A::polish));
    // Starting the same world again builds a second model from the same defaults, which stands for
    // a restart. Prompt, option and mode are compared separately, so losing one of them shows.
    const auto next = world.start();
    EXPECT_EQ(next->aiPrompts(), m->aiPrompts());
    EXPECT_EQ(next->aiOptions(), m->aiOptions());
    EXPECT_EQ(next->aiProposalModes(), m->aiProposalModes());
}

// A defaults store whose writes stay in memory but never reach the disk: a prompt save and
// a tool rename still hold for this run, and the status line says they will not last.
TEST(EditingToolCommands, AWriteThatMissesTheDiskSaysSoAndStillHoldsForThisRun) {
    const QString failure =
        u("설정을 저장하지 못했습니다. 이번 실행에서만 적용됩니다. 저장 위치의 접근 권한을 확인해 주세요.");
    // Each row pairs a command with a check of the model's own state. The status line is compared
    // in the loop, since the message is the same for all four commands.
    const struct {
        const char* name;
        std::function<void(AppModel&)> act;
        std::function<void(const AppModel&)> check;
    } rows[] = {
        {"prompt save",
         [](AppModel& m) {
             EXPECT_TRUE(m.saveAIPromptDraft({A::polish, u("다듬어 주세요 {option} "), u("가볍게"), AIProposalMode::inline_}, false));
         },
         [](const AppModel& m) {
             EXPECT_EQ(m.aiPrompts().at(A::polish), u("다듬어 주세요 {option} "));
             EXPECT_EQ(m.aiProposalModes().at(A::polish), AIProposalMode::inline_);
         }},
        {"prompt save as personal default",
         [](AppModel& m) {
             EXPECT_TRUE(m.saveAIPromptDraft({A::summarize, u("요약"), u("글머리표"), AIProposalMode::whole}, true));
         },
         [](const AppModel& m) { EXPECT_EQ(m.aiOptions().at(A::summarize), u("글머리표")); }},
        {"tool rename",
         [](AppModel& m) { m.renameEditingTool(L::sortLines, u("정렬"), u("줄 정렬")); },
         [](const AppModel& m) { EXPECT_EQ(m.editingName(L::sortLines), u("정렬")); }},
        {"AI tool rename",
         [](AppModel& m) { m.renameEditingTool(A::translate, u(" "), u("옮기기")); },
         [](const AppModel& m) { EXPECT_EQ(m.editingDetail(A::translate), u("옮기기")); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own store, folder and world, so a failure switched on for one command
        // cannot reach the next.
        auto faults = std::make_shared<MemoryUserDefaultsFaults>();
        const auto defaults = makeMemoryUserDefaults(QStringLiteral("failing"), faults);
        QTemporaryDir dir;
        AppModelWorld world(*defaults, dir.path());
        const auto m = world.start();
        // Sets a known status first, so the message found afterwards must come from the command
        // and not from the start.
        m->setStatus(u("준비됨"));
        // Switched on only after the start, so that the command under test is the one that meets
        // the failing flush.
        faults->flushFails = true;
        row.act(*m);
        EXPECT_EQ(m->status(), failure);
        row.check(*m);
    }
    // A working store: the prompt save announces itself, a rename says nothing.
    AppModelWorld world;
    const auto m = world.start();
    m->setStatus(u("준비됨"));
    // The rename leaves the status as it was, which shows that the message in the loop came from
    // the failed write and not from renaming as such.
    m->renameEditingTool(L::sortLines, u("정렬"), u("줄 정렬"));
    EXPECT_EQ(m->status(), u("준비됨"));
    EXPECT_TRUE(m->saveAIPromptDraft({A::polish, u("다듬기"), u("가볍게"), AIProposalMode::whole}, false));
    EXPECT_EQ(m->status(), u("윤문 프롬프트를 저장했습니다."));
}

TEST(EditingToolCommands, FoldersNamesAndPromptsSurviveARestartInThePlistStore) {
    QTemporaryDir folder, support;
    const QString domain = QStringLiteral("editing-tools-restart");
    EditingToolLayout layout;
    StringMap names, details;
    AIToolTextMap prompts;
    {
        // The scope ends the first run: the model goes first, then its world, then the store,
        // before the same domain is opened again below. What the second run sees must therefore
        // have come from the file.
        auto defaults = openFileUserDefaults(domain, folder.path());
        AppModelWorld world(*defaults, support.path());
        const auto first = world.start();
        first->createEditingToolFolder(u("주일 예배"));
        ASSERT_GE(std::size_t(first->editingToolLayout().folders.size()), 2u);
        first->moveLocalEditingTool(L::normalizeBibleReferences, first->editingToolLayout().folders.back().id);
        first->moveAIEditingTool(A::titles, first->editingToolLayout().folders.back().id);
        // Brings the new folder to the front, which pushes the old first folder to index 1; the
        // rename on the next line relies on that.
        first->reorderEditingFolder(first->editingToolLayout().folders.back().id, first->editingToolLayout().folders[0].id);
        first->renameEditingToolFolder(first->editingToolLayout().folders[1].id, u("자주 쓰는 글자"));
        first->renameEditingTool(L::sortLines, u("정렬"), u("줄을 정렬"));
        first->renameEditingTool(A::titles, u("제목 짓기"), u(""));
        ASSERT_TRUE(first->saveAIPromptDraft({A::titles, u("제목 {option} 지어 줘"), u("3개"), AIProposalMode::inline_}, true));
        // Copies for the comparison, since the first model is gone by the time the second one is
        // read.
        layout = first->editingToolLayout();
        names = first->editingToolNames();
        details = first->editingToolDetails();
        prompts = first->aiPrompts();
    }
    auto defaults = openFileUserDefaults(domain, folder.path());  // a new store reads the file
    AppModelWorld world(*defaults, support.path());
    const auto second = world.start();
    EXPECT_EQ(second->editingToolLayout(), layout);
    EXPECT_EQ(folderNames(*second)[0], u("주일 예배"));
    ASSERT_FALSE(second->editingToolLayout().folders.empty());
    // The new folder started empty and received one local tool, so the list must hold exactly that
    // one after the restart.
    EXPECT_EQ(second->editingToolLayout().folders[0].tools, std::vector<L>{L::normalizeBibleReferences});
    EXPECT_EQ(second->editingToolNames(), names);
    EXPECT_EQ(second->editingToolDetails(), details);
    EXPECT_EQ(second->editingName(A::titles), u("제목 짓기"));
    EXPECT_EQ(second->aiPrompts(), prompts);
    EXPECT_EQ(second->aiOptions().at(A::titles), u("3개"));
    // Reads the personal default straight from the preferences store, because the model's current
    // prompts would look the same without it. It exists because the save above passed true as its
    // last argument.
    EXPECT_EQ(AIPreferencesStore(*defaults).userDefaults(A::titles), std::make_pair(u("제목 {option} 지어 줘"), u("3개")));
}

TEST(EditingToolCommands, ACommandCutShortAtAnyWriteLosesNothingTheUserHad) {
    // Deleting a folder shown on the sermon screen writes the layout and the shown set;
    // renaming a tool writes the names and the descriptions. Whichever write is the first
    // that never lands, the next start shows each piece either before or after the command,
    // never a folder that is there but no longer shown, and never a lost custom name.
    for (int letThrough = 0; letThrough <= 2; ++letThrough) {
        SCOPED_TRACE(letThrough);
        // The model writes through the interrupting store, and what gets past it ends up beneath.
        // The next start reads the lower store directly and so sees just what landed.
        auto beneath = makeMemoryUserDefaults();
        InterruptedUserDefaults defaults(*beneath);
        QTemporaryDir support;
        AppModelWorld world(defaults, support.path());
        const auto m = world.start();
        m->createEditingToolFolder(u("예배"));
        ASSERT_FALSE(m->editingToolLayout().folders.empty());
        const QUuid worship = m->editingToolLayout().folders.back().id;
        m->moveLocalEditingTool(L::sortLines, worship);
        const QUuid text = m->editingToolLayout().folders[0].id;
        m->setPreparationEditingFolderIDs({worship, text});
        m->renameEditingTool(L::trimLines, u("다듬기"), u("앞뒤 공백"));

        // Set after the preparation, so the folder, the moved tool, the shown set and the custom
        // name have all landed before writes begin to be dropped.
        defaults.letThrough(letThrough);
        m->deleteEditingToolFolder(worship);
        AppModelWorld nextWorld(*beneath, support.path());
        const auto next = nextWorld.start();
        const auto& folders = next->editingToolLayout().folders;
        const bool stillThere = std::any_of(folders.begin(), folders.end(), [&](const auto& f) { return f.id == worship; });
        // This holds only if the layout is written before the shown set. In the reverse order,
        // with one write let through, the folder would survive the restart but no longer be shown.
        // With the layout first, that case merely leaves the ID of a deleted folder in the saved
        // set.
        if (stillThere) { EXPECT_TRUE(next->preparationEditingFolderIDs().count(worship)); }
        EXPECT_TRUE(next->preparationEditingFolderIDs().count(text));
        // Counts the folders that hold sortLines exactly once and expects one such folder: the
        // tool is either still in the deleted folder or already with its heir, but not gone or in
        // both.
        EXPECT_EQ(std::count_if(folders.begin(), folders.end(), [](const auto& f) {
                      return std::count(f.tools.begin(), f.tools.end(), L::sortLines) == 1;
                  }),
                  1);

        // Gives the rename its own allowance; what the deletion used up must not count against it.
        defaults.letThrough(letThrough);
        m->renameEditingTool(L::sortLines, u("정렬"), u("줄 정렬"));
        const auto after = nextWorld.start();
        // The whole dictionary of names is written at once, so a save for one tool could also
        // damage another's entry. The earlier custom texts must come through at each cut.
        EXPECT_EQ(after->editingName(L::trimLines), u("다듬기"));
        EXPECT_EQ(after->editingDetail(L::trimLines), u("앞뒤 공백"));
        const QString name = after->editingName(L::sortLines);
        // Either text is acceptable, the new name or the standard one; an empty or mixed value is
        // not.
        EXPECT_TRUE(name == u("정렬") || name == u("가나다·ABC 순 정렬")) << name.toStdString();
    }
}

TEST(EditingToolCommands, ARestoreCutShortAtAnyWriteHidesNoFolderThatIsStillThere) {
    // A restore writes the layout, the sermon screen's set, the names and the descriptions.
    // Whichever write is the first that never lands, the next start shows either the
    // user's folders still on the sermon screen or the standard folders, and every custom
    // name either kept or cleared with its description.
    for (int letThrough = 0; letThrough <= 4; ++letThrough) {
        SCOPED_TRACE(letThrough);
        auto beneath = makeMemoryUserDefaults();
        InterruptedUserDefaults defaults(*beneath);
        QTemporaryDir support;
        AppModelWorld world(defaults, support.path());
        const auto m = world.start();
        m->createEditingToolFolder(u("예배"));
        ASSERT_FALSE(m->editingToolLayout().folders.empty());
        const QUuid worship = m->editingToolLayout().folders.back().id;
        m->setPreparationEditingFolderIDs({worship});
        m->renameEditingTool(L::trimLines, u("다듬기"), u("앞뒤 공백"));

        const int before = defaults.writesAttempted();
        defaults.letThrough(letThrough);
        m->restoreStandardEditingTools();
        // The attempts are counted even when they are dropped, so the number is 4 in each round. A
        // fifth write in the restore would fail here and shows that the loop above needs another
        // step.
        EXPECT_EQ(defaults.writesAttempted() - before, 4);
        AppModelWorld nextWorld(*beneath, support.path());
        const auto next = nextWorld.start();
        const auto& folders = next->editingToolLayout().folders;
        const bool kept = std::any_of(folders.begin(), folders.end(), [&](const auto& f) { return f.id == worship; });
        // The layout is the first write, so the user's folder remains only when nothing lands.
        // From 1 onwards the standard folders are back.
        EXPECT_EQ(kept, letThrough == 0);
        // With the old layout the old shown set must still be there too; otherwise the folder
        // would exist without being shown.
        if (kept) { EXPECT_EQ(next->preparationEditingFolderIDs(), (UuidSet{worship})); }
        // The names are the third write and the descriptions the fourth, so the limits are 3 and
        // 4. At 3 the standard name already appears beside the custom description. A different
        // order of writes in the restore changes these numbers.
        EXPECT_EQ(next->editingName(L::trimLines), letThrough < 3 ? u("다듬기") : u("줄 앞뒤 공백 제거"));
        EXPECT_EQ(next->editingDetail(L::trimLines),
                  letThrough < 4 ? u("앞뒤 공백") : u("각 줄의 시작과 끝에 붙은 공백을 지웁니다."));
    }
}

}  // namespace
}  // namespace qm
