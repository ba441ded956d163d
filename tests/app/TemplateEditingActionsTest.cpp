// The template library's editing actions over a model with a real library file in a
// temporary folder: statuses, folders, selection and the diagnostic event of each action.
#include "AppModelWorld.h"
#include "templates/TemplateLibraryStore.h"

namespace qm {
namespace {

using test::AppModelWorld;
using Event = SessionDiagnosticLog::Event;

// This text is compared whole, so any change to the message the model shows must be repeated here.
// It belongs to edits made while recovery is required, which are refused before they touch the
// folders.
const QString kRecovery = QStringLiteral("템플릿 복구가 필요해 변경을 저장하지 않았습니다. ‘백업에서 복구’로 정상 백업 파일을 선택해 주세요.");
// A prefix, not a full status: the reason for the failure is appended straight after it, so the
// trailing space is part of the expected text.
const QString kSaveFailed = QStringLiteral("저장하지 못해 변경을 되돌렸습니다. 기존 템플릿은 보존됩니다. ");

// Pads n with zeros to twelve decimal digits in the last UUID group, so id(101) ends in
// 000000000101. The same number gives the same id in the seed and in the expectation, so rows can
// name folders and templates by number.
QUuid id(int n) { return QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

// The creation time is in UTC and has no milliseconds. Saving drops fractions of a second, so a
// time with milliseconds here would no longer equal the template read back from the file.
SavedTemplate tpl(const char* name, int n) {
    return {id(n), QString::fromUtf8(name), QStringLiteral("미리보기"), QStringLiteral("본문"), {}, QDateTime(QDate(2026, 3, 1), QTime(9, 15, 30), QTimeZone::utc())};
}

// 기도 (1: 주보 101, 주보 (2) 102), 기도 (2) (2: 광고 201), 찬양 (3)
TemplateFolderList seed() {
    // Both 기도 and 기도 (2) are taken, so a new 기도 has to become 기도 (3). The two templates of the
    // first folder do the same for template names, and the empty third folder gives the move and
    // rename rows a folder without content.
    return {{id(1), QStringLiteral("기도"), {tpl("주보", 101), tpl("주보 (2)", 102)}},
            {id(2), QStringLiteral("기도 (2)"), {tpl("광고", 201)}},
            {id(3), QStringLiteral("찬양"), {}}};
}

// The world is declared before the model and so is destroyed after it, which keeps the temporary
// folder in place for as long as the model lives.
struct World {
    AppModelWorld world;
    std::unique_ptr<AppModel> model;
    // The library is written before the model starts, so the model loads it as its own last known
    // state. Writing it after the start would look like a change made outside the app, and the
    // first edit would be refused.
    explicit World(const TemplateFolderList& library = seed()) {
        TemplateLibraryStore(world.support).save(library);
        model = world.start();
    }
    // Drops the first entry without looking at it. This relies on the start having recorded
    // exactly one event: an empty log would make the erase invalid, and a second event at the
    // start would show up in each expected list.
    std::vector<Event> eventsAfterStart() const {
        std::vector<Event> out;
        for (const auto& e : model->diagnosticLog().entries()) out.push_back(e.event);
        out.erase(out.begin());  // sessionStarted
        return out;
    }
    // Flattens the library to one string per folder, in order, such as "기도[주보,주보 (2)]" or "찬양[]".
    // Order, membership and names can then be compared at once, while ids and contents are left to
    // the comparison with the file.
    QStringList names() const {
        QStringList out;
        for (const auto& f : model->folders()) {
            QStringList ts;
            for (const auto& t : f.templates) ts << t.name;
            out << f.name + u'[' + ts.join(u',') + u']';
        }
        return out;
    }
    // Reads the real file again instead of asking the model, so an edit that changed memory but
    // was not saved shows up as a difference.
    TemplateFolderList onDisk() const {
        return TemplateLibraryStore::decodeLibrary(world.readSupportFile(QStringLiteral("TemplateLibrary.json")));
    }
};

// One action on a freshly seeded library and the state expected after it. An empty event list
// means that nothing may be recorded.
struct Row {
    const char* name;
    std::function<void(AppModel&)> act;
    const char* status;  // nullptr: unchanged
    QStringList folders;
    // Without a value the selection is not checked. The create row needs this because the new
    // folder's id is not one of the numbered ones; the next test compares it with the last folder
    // instead.
    std::optional<int> selected;  // the folder id's number
    std::vector<Event> events;
};

TEST(TemplateEditingActions, EachActionsOutcome) {
    const QStringList seeded{"기도[주보,주보 (2)]", "기도 (2)[광고]", "찬양[]"};
    // A taken name is numbered from the whole requested text: 주보 (2) becomes 주보 (2) (2), while 주보
    // becomes 주보 (3). A template's own old name does not count as taken, so renaming 주보 (2) to 주보
    // gives 주보 (2) again. A drop places the item before its target, so a drop on the direct
    // successor changes nothing, and such moves neither save nor set a status.
    const std::vector<Row> rows{
        {"create: trimmed and numbered on the base", [](AppModel& m) { m.templates().createFolder(QStringLiteral("  기도 \n")); }, "📁 기도 (3) 폴더를 만들었습니다.", {"기도[주보,주보 (2)]", "기도 (2)[광고]", "찬양[]", "기도 (3)[]"}, std::nullopt, {Event::templateSaved}},
        {"create: blank", [](AppModel& m) { m.templates().createFolder(QStringLiteral(" \n\t")); }, "폴더 이름을 입력해 주세요.", seeded, 1, {}},
        {"rename a folder to a sibling's name", [](AppModel& m) { m.templates().renameFolder(id(3), QStringLiteral(" 기도 ")); }, "비어 있거나 중복된 폴더 이름입니다.", seeded, 1, {}},
        {"rename a folder to its own name", [](AppModel& m) { m.templates().renameFolder(id(3), QStringLiteral("찬양")); }, "폴더 이름을 변경했습니다.", seeded, 1, {Event::templateSaved}},
        {"rename a missing folder", [](AppModel& m) { m.templates().renameFolder(id(9), QStringLiteral("새")); }, "비어 있거나 중복된 폴더 이름입니다.", seeded, 1, {}},
        {"rename a template to a sibling's name", [](AppModel& m) { m.templates().renameTemplate(id(102), QStringLiteral("주보")); }, "템플릿 이름을 변경했습니다.", {"기도[주보,주보 (2)]", "기도 (2)[광고]", "찬양[]"}, 1, {Event::templateSaved}},
        {"rename a template to an empty name", [](AppModel& m) { m.templates().renameTemplate(id(101), QStringLiteral("  ")); }, nullptr, seeded, 1, {}},
        {"rename a template: numbered", [](AppModel& m) { m.templates().renameTemplate(id(101), QStringLiteral("주보 (2)")); }, "템플릿 이름을 변경했습니다.", {"기도[주보 (2) (2),주보 (2)]", "기도 (2)[광고]", "찬양[]"}, 1, {Event::templateSaved}},
        {"duplicate 주보 (2)", [](AppModel& m) { m.templates().duplicateTemplate(id(102), id(1)); }, "템플릿을 복제했습니다.", {"기도[주보,주보 (2),주보 (2) (2)]", "기도 (2)[광고]", "찬양[]"}, 1, {Event::templateSaved}},
        {"duplicate 주보", [](AppModel& m) { m.templates().duplicateTemplate(id(101), id(1)); }, "템플릿을 복제했습니다.", {"기도[주보,주보 (2),주보 (3)]", "기도 (2)[광고]", "찬양[]"}, 1, {Event::templateSaved}},
        {"first folder up", [](AppModel& m) { EXPECT_FALSE(m.templates().moveFolder(id(1), ReorderDirection::up)); }, nullptr, seeded, 1, {}},
        {"last folder down", [](AppModel& m) { EXPECT_FALSE(m.templates().moveFolder(id(3), ReorderDirection::down)); }, nullptr, seeded, 1, {}},
        {"folder down", [](AppModel& m) { EXPECT_TRUE(m.templates().moveFolder(id(1), ReorderDirection::down)); }, "폴더 순서를 변경했습니다.", {"기도 (2)[광고]", "기도[주보,주보 (2)]", "찬양[]"}, 1, {Event::templateSaved}},
        {"folder dropped on its successor", [](AppModel& m) { m.templates().reorderFolder(id(1), id(2)); }, nullptr, seeded, 1, {}},
        {"folder dropped on its predecessor", [](AppModel& m) { m.templates().reorderFolder(id(3), id(2)); }, "폴더 순서를 변경했습니다.", {"기도[주보,주보 (2)]", "찬양[]", "기도 (2)[광고]"}, 1, {Event::templateSaved}},
        {"template dropped on its successor", [](AppModel& m) { m.templates().reorderTemplate(id(101), id(102), id(1)); }, nullptr, seeded, 1, {}},
        {"template dropped on its predecessor", [](AppModel& m) { m.templates().reorderTemplate(id(102), id(101), id(1)); }, "템플릿 순서를 변경했습니다.", {"기도[주보 (2),주보]", "기도 (2)[광고]", "찬양[]"}, 1, {Event::templateSaved}},
        {"last template down", [](AppModel& m) { EXPECT_FALSE(m.templates().moveTemplate(id(102), id(1), ReorderDirection::down)); }, nullptr, seeded, 1, {}},
        {"template up", [](AppModel& m) { EXPECT_TRUE(m.templates().moveTemplate(id(102), id(1), ReorderDirection::up)); }, "템플릿 순서를 변경했습니다.", {"기도[주보 (2),주보]", "기도 (2)[광고]", "찬양[]"}, 1, {Event::templateSaved}},
        {"move a template into another folder", [](AppModel& m) { m.templates().moveTemplate(id(201), id(2), id(1)); }, "템플릿을 다른 폴더로 이동했습니다.", {"기도[주보,주보 (2),광고]", "기도 (2)[]", "찬양[]"}, 1, {Event::templateSaved}},
        {"move into its own folder", [](AppModel& m) { m.templates().moveTemplate(id(101), id(1), id(1)); }, nullptr, seeded, 1, {}},
        {"delete a template", [](AppModel& m) { m.templates().deleteTemplate(id(201)); }, "템플릿을 삭제했습니다.", {"기도[주보,주보 (2)]", "기도 (2)[]", "찬양[]"}, 1, {Event::templateSaved}},
        {"delete a missing template still saves", [](AppModel& m) { m.templates().deleteTemplate(id(999)); }, "템플릿을 삭제했습니다.", seeded, 1, {Event::templateSaved}},
        {"delete the selected folder", [](AppModel& m) { m.templates().deleteFolder(id(1)); }, "폴더를 삭제했습니다.", {"기도 (2)[광고]", "찬양[]"}, 2, {Event::templateSaved}},
        {"delete an unselected folder", [](AppModel& m) { m.templates().deleteFolder(id(3)); }, "폴더를 삭제했습니다.", {"기도[주보,주보 (2)]", "기도 (2)[광고]"}, 1, {Event::templateSaved}},
    };
    // Each row gets its own world, so no row sees the edits, selection or events of an earlier
    // one.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        World w;
        // A marker no action produces. If it is still there afterwards, the action left the status
        // alone, which is what a null status in the row asks for.
        w.model->setStatus(QStringLiteral("이전"));
        row.act(*w.model);
        EXPECT_EQ(w.model->status(), row.status ? QString::fromUtf8(row.status) : QStringLiteral("이전"));
        EXPECT_EQ(w.names(), row.folders);
        if (row.selected) {
            EXPECT_EQ(w.model->selectedFolderID(), id(*row.selected));
        }
        EXPECT_EQ(w.eventsAfterStart(), row.events);
        // Holds for refused actions too: neither the file nor the folders in memory may have moved
        // on without the other.
        EXPECT_EQ(w.onDisk(), w.model->folders());
        // The model's record of the last saved folders must follow each successful save, and must
        // stay as it was when an action did nothing.
        EXPECT_EQ(w.model->lastPersistedFolders, w.model->folders());
    }
}

TEST(TemplateEditingActions, CreatedFolderIsSelectedAndMovedTemplatesKeepTheirIdentity) {
    World w;
    w.model->templates().createFolder(QStringLiteral("기도"));
    // Stops the test here if the folder was not added, since the next line takes the last folder
    // to be the new one.
    ASSERT_EQ(w.model->folders().size(), 4u);
    EXPECT_EQ(w.model->selectedFolderID(), w.model->folders().back().id);
    // Into a folder that holds its name: numbered, appended, same id and creation time.
    World two({{id(1), QStringLiteral("가"), {tpl("주보", 101)}}, {id(2), QStringLiteral("나"), {tpl("주보", 301)}}});
    // The target already holds a 주보, so the arriving one is renamed to 주보 (2) and placed at the
    // end. The template that was there first keeps its name.
    two.model->templates().moveTemplate(id(101), id(1), id(2));
    EXPECT_EQ(two.names(), (QStringList{"가[]", "나[주보,주보 (2)]"}));
    ASSERT_FALSE(two.model->folders()[1].templates.empty());
    const SavedTemplate& moved = two.model->folders()[1].templates.back();
    // The id and creation time show that the template itself moved. A copy with a new id would
    // lose whatever refers to the template by id.
    EXPECT_EQ(moved.id, id(101));
    EXPECT_EQ(moved.createdAt, QDateTime(QDate(2026, 3, 1), QTime(9, 15, 30), QTimeZone::utc()));
    // The last folder cannot go.
    World single({{id(1), QStringLiteral("하나"), {}}});
    // The library must keep at least one folder, so the delete is refused with a status of its own
    // and the folder stays.
    single.model->templates().deleteFolder(id(1));
    EXPECT_EQ(single.model->status(), QStringLiteral("마지막 폴더는 삭제할 수 없습니다."));
    EXPECT_EQ(single.model->folders().size(), 1u);
}

TEST(TemplateEditingActions, SavedFoldersAreWhatTheFileHoldsFractionsGone) {
    World w;
    TemplateFolderList changed = w.model->folders();
    ASSERT_FALSE(changed[0].templates.empty());
    // The extra 700 milliseconds cannot survive the file. The save must therefore bring the time
    // in memory back to 9:15:30 as well, or the model would differ from what a later start reads.
    changed[0].templates[0].createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 15, 30, 700), QTimeZone::utc());
    w.model->setFolders(changed);
    // The folders were set directly, so this call is what writes them. It returns true only if the
    // save succeeded.
    ASSERT_TRUE(w.model->templates().persistTemplates(QStringLiteral("저장")));
    EXPECT_EQ(w.model->folders()[0].templates[0].createdAt, QDateTime(QDate(2026, 3, 1), QTime(9, 15, 30), QTimeZone::utc()));
    EXPECT_EQ(w.model->folders(), w.model->lastPersistedFolders);
}

TEST(TemplateEditingActions, AnOutsideChangeIsUndoneAndLocksTheLibraryUntilRecovery) {
    World w;
    // Starts from the third folder to show that the old selection is not brought back. Creating a
    // folder selects it, and undoing that leaves a selection without a folder, which falls to the
    // first one.
    w.model->setSelectedFolderID(id(3));
    // The replacement is itself a valid library. The save is refused because the file is no longer
    // the one the model knows, not because it cannot be read.
    w.world.writeSupportFile(QStringLiteral("TemplateLibrary.json"),
                             TemplateLibraryStore::encodeLibrary({{id(7), QStringLiteral("다른 프로그램"), {}}}));
    const QByteArray outside = w.world.readSupportFile(QStringLiteral("TemplateLibrary.json"));

    w.model->templates().createFolder(QStringLiteral("새 폴더"));
    EXPECT_EQ(w.model->status(), kSaveFailed + QStringLiteral("저장 파일이 앱 밖에서 변경되었습니다. 외부 변경을 확인한 뒤 다시 열어 주세요."));
    EXPECT_EQ(w.model->folders(), seed());
    EXPECT_EQ(w.model->selectedFolderID(), id(1));  // the new folder is gone: the first is selected
    EXPECT_TRUE(w.model->templateRecoveryRequired());
    // An outside change is recorded as its own event, in place of the general save failure.
    EXPECT_EQ(w.eventsAfterStart(), std::vector<Event>{Event::externalTemplateChangeRejected});

    // The next edit is refused at once and records nothing.
    w.model->templates().renameFolder(id(3), QStringLiteral("새 이름"));
    EXPECT_EQ(w.model->status(), kRecovery);
    EXPECT_EQ(w.model->folders(), seed());
    EXPECT_EQ(w.eventsAfterStart(), std::vector<Event>{Event::externalTemplateChangeRejected});
    // Neither the failed create nor the refused rename may overwrite what the other program wrote,
    // so the bytes are compared exactly.
    EXPECT_EQ(w.world.readSupportFile(QStringLiteral("TemplateLibrary.json")), outside);
}

TEST(TemplateEditingActions, AFolderOverTheLimitIsUndoneWithTheLimitsMessage) {
    TemplateFolderList full;
    // The ids run from 10000 to 11999 and the names are all different, so the library is valid and
    // holds exactly as many folders as are allowed. One more makes 2,001.
    for (int i = 0; i < 2000; ++i) full.push_back({id(10000 + i), QStringLiteral("폴더 %1").arg(i), {}});
    World w(full);
    const QByteArray before = w.world.readSupportFile(QStringLiteral("TemplateLibrary.json"));
    w.model->templates().createFolder(QStringLiteral("하나 더"));
    EXPECT_EQ(w.model->status(), kSaveFailed + QStringLiteral("폴더는 2,000개까지 저장할 수 있습니다."));
    EXPECT_EQ(w.model->folders(), full);
    EXPECT_EQ(w.model->selectedFolderID(), id(10000));
    // The file was not touched by anyone else, so going over the limit undoes the edit without
    // locking the library.
    EXPECT_FALSE(w.model->templateRecoveryRequired());
    EXPECT_EQ(w.eventsAfterStart(), std::vector<Event>{Event::templateSaveFailed});
    EXPECT_EQ(w.world.readSupportFile(QStringLiteral("TemplateLibrary.json")), before);
}

}  // namespace
}  // namespace qm
