// Import (preview, confirm), export, reload and restore of the template library through the
// model, over a real library file in a temporary folder and scripted file panels.
#include "AppModelWorld.h"
#include "ReadOnlyFolder.h"
#include "foundation/Files.h"
#include "foundation/RecoverableJSONFile.h"
#include "platform/testing/ScriptedDialogs.h"
#include "templates/TemplateLibraryStore.h"

#include <sys/stat.h>

namespace qm {
namespace {

using Event = SessionDiagnosticLog::Event;

// Begins the status of a save that was undone. The reason follows directly, for instance the
// outside-change text below, so the space at the end has to stay.
const QString kTransferSaveFailed = QStringLiteral("저장하지 못해 변경을 되돌렸습니다. 기존 템플릿은 보존됩니다. ");
const QString kOutside = QStringLiteral("저장 파일이 앱 밖에서 변경되었습니다. 외부 변경을 확인한 뒤 다시 열어 주세요.");
// Shown when a confirm no longer matches its preview. The preview is gone by then, which is why
// the text asks for the file to be chosen again.
const QString kChanged = QStringLiteral("미리보기 이후 템플릿이나 충돌 설정이 바뀌었습니다. 파일을 다시 선택해 주세요.");
const QString kNotABackup = QStringLiteral("올바른 템플릿 백업 파일이 아닙니다: ");
// Precedes the reason for a failed restore. It promises that the file and the backup are
// unchanged, and the tests check the file's bytes along with it.
const QString kRestoreFailed = QStringLiteral("복구하지 못했습니다. 기존 파일과 백업은 그대로 유지됩니다. ");
const QString kReloadFailed =
    QStringLiteral("템플릿 파일을 다시 읽지 못했습니다. 원본을 보존하며, 필요하면 정상 백업 파일로 복구해 주세요.");
const QString kRestored = QStringLiteral("백업에서 템플릿을 복구했습니다. 기존 파일은 보존했습니다.");

// Numbers the last UUID group in decimal, so transferId(51) ends in 000000000051. The seed uses 1
// to 3 for folders and 101 to 301 for templates, and the imported data stays clear of these unless
// a clash of ids is wanted.
QUuid transferId(int n) { return QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

SavedTemplate transferTemplate(const QString& name, int n) {
    return {transferId(n), name, QStringLiteral("미리보기"), QStringLiteral("본문"), {}, QDateTime(QDate(2026, 3, 1), QTime(9, 15, 30), QTimeZone::utc())};
}

// One template in each folder keeps the counts easy to follow: the seed holds three folders, three
// templates and so six ids. 기도 and 기도 (2) stand side by side to make renamed imports number past
// both.
TemplateFolderList transferSeed() {
    return {{transferId(1), QStringLiteral("기도"), {transferTemplate(QStringLiteral("주보"), 101)}},
            {transferId(2), QStringLiteral("기도 (2)"), {transferTemplate(QStringLiteral("광고"), 201)}},
            {transferId(3), QStringLiteral("찬양"), {transferTemplate(QStringLiteral("입례"), 301)}}};
}

struct TransferWorld {
    test::AppModelWorld world;
    // Shared with the model, so a test can queue answers and read which panels were shown after
    // the model has been built.
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::unique_ptr<AppModel> model;
    // A folder apart from the library's own, so backups and exports placed here are not taken for
    // files of the library store.
    QTemporaryDir outside;

    // Bytes that are passed in are written without a check, which allows a damaged or empty
    // library to be there at the start. Without them the store writes the seed. Either way the
    // file exists before the model loads it.
    explicit TransferWorld(std::optional<QByteArray> libraryBytes = std::nullopt) {
        if (libraryBytes) world.writeSupportFile(QStringLiteral("TemplateLibrary.json"), *libraryBytes);
        else TemplateLibraryStore(world.support).save(transferSeed());
        AppServices s = world.services();
        s.dialogs = dialogs;
        model = std::make_unique<AppModel>(s);
    }
    QString library() const { return world.support + QStringLiteral("/TemplateLibrary.json"); }
    QByteArray libraryBytes() const { return world.readSupportFile(QStringLiteral("TemplateLibrary.json")); }
    QString file(const char* name) const { return outside.path() + u'/' + QLatin1String(name); }
    // The file is closed when the function ends, so the content is complete on disk before the
    // caller hands the path to the model.
    QString write(const char* name, const QByteArray& bytes) const {
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file(name);
    }
    // Removes the start entry by position. A library that fails to load adds its recovery event
    // after that one, and it remains in the list.
    std::vector<Event> events() const {
        std::vector<Event> out;
        for (const auto& e : model->diagnosticLog().entries()) out.push_back(e.event);
        out.erase(out.begin());  // sessionStarted
        return out;
    }
    // A pending import consists of the summary, the planned folders, the folders they were planned
    // on and the conflict policy. A confirm needs them together, so a partly filled or partly
    // cleared set is reported as a failure wherever a test asks.
    bool pending() const {
        const bool any = model->pendingTemplateImport() || model->pendingImportedFolders ||
                         model->pendingImportBaseFolders || model->pendingImportPolicy;
        const bool all = model->pendingTemplateImport() && model->pendingImportedFolders &&
                         model->pendingImportBaseFolders && model->pendingImportPolicy;
        EXPECT_EQ(any, all) << "the four pending fields go together";
        return all;
    }
    // The library file rewritten by another program.
    void changeBehind() const {
        QFile f(library());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Not valid JSON, so this stands both for a change from outside and for damage. Which of
        // the two the model meets depends on whether it was already running.
        f.write("{ damaged");
    }
};

// Two folders, five templates, one name clash with the transferSeed.
QByteArray fiveTemplateBackup() {
    // 찬양 exists in the seed under another id, so it clashes by name alone, and 설교 is new. The ids
    // 51, 52 and 61 to 65 are free, so none has to be issued again.
    const TemplateFolderList folders{
        {transferId(51), QStringLiteral("찬양"), {transferTemplate("a", 61), transferTemplate("b", 62), transferTemplate("c", 63)}},
        {transferId(52), QStringLiteral("설교"), {transferTemplate("d", 64), transferTemplate("e", 65)}}};
    // Wraps the encoded folders in an object with a date and a format version. A bare folder array
    // is accepted by the import as well, as other tests here use one.
    return R"({"exportedAt":"2026-03-01T09:15:30Z","formatVersion":2,"folders":)" +
           TemplateLibraryStore::encodeLibrary(folders) + "}";
}

// Follows from that backup under the rename policy: 2 folders, 3 + 2 = 5 templates, and one clash
// solved by renaming.
const QString kFiveSummary = QStringLiteral(
    "불러오기 미리보기: 폴더 2개, 템플릿 5개, 이름 충돌 1개 (이름 변경 1, 교체 0, 건너뜀 0), ID 충돌 0개와 ID 재발급 0개.");

TEST(TemplateTransferActions, ExportThenImportPreviewsAndWritesNothingUntilConfirmed) {
    TransferWorld w;
    w.model->templates().exportTemplateLibrary(w.file("all.json"));
    EXPECT_EQ(w.model->status(), QStringLiteral("✅ 템플릿을 내보냈습니다."));
    // Taken after the export, so the comparison below covers the import preview alone.
    const QByteArray before = w.libraryBytes();

    // Importing the library's own export makes everything clash: three folder names, and six ids
    // from three folders and three templates. The renamed folders are new ones, so their templates
    // meet no name that is taken.
    w.model->templates().importTemplateLibrary(w.file("all.json"));
    const QString summary = QStringLiteral(
        "불러오기 미리보기: 폴더 3개, 템플릿 3개, 이름 충돌 3개 (이름 변경 3, 교체 0, 건너뜀 0), ID 충돌 6개와 ID 재발급 6개.");
    EXPECT_EQ(w.model->status(), summary);
    ASSERT_TRUE(w.pending());
    EXPECT_EQ(*w.model->pendingImportPolicy, ImportConflictPolicy::rename);
    // The folders the plan was made on are kept beside the plan, so that a confirm can tell
    // whether the library has moved on since.
    EXPECT_EQ(*w.model->pendingImportBaseFolders, transferSeed());
    EXPECT_EQ(w.model->folders(), transferSeed());
    // The preview touches neither the folders in memory nor the file. Until the confirm, dropping
    // it costs nothing.
    EXPECT_EQ(w.libraryBytes(), before);
    EXPECT_EQ(w.events(), std::vector<Event>{Event::templateImportPreviewed});

    w.model->templates().confirmTemplateLibraryImport();
    EXPECT_EQ(w.model->status(), QStringLiteral("✅ ") + summary + QStringLiteral(" 불러오기를 완료했습니다."));
    EXPECT_FALSE(w.pending());
    QStringList names;
    for (const auto& f : w.model->folders()) names << f.name;
    // The imported folders follow the existing ones. 기도 goes to (3) because (2) is taken, and 기도
    // (2) is numbered as a whole name and becomes 기도 (2) (2).
    EXPECT_EQ(names, (QStringList{"기도", "기도 (2)", "찬양", "기도 (3)", "기도 (2) (2)", "찬양 (2)"}));
    EXPECT_EQ(TemplateLibraryStore::decodeLibrary(w.libraryBytes()), w.model->folders());
    // The save is recorded before the confirmation, so a confirmation in the log implies that the
    // library was written.
    EXPECT_EQ(w.events(), (std::vector<Event>{Event::templateImportPreviewed, Event::templateSaved,
                                              Event::templateImportConfirmed}));
}

TEST(TemplateTransferActions, ConfirmInstallsWhatWasPreviewedOnlyWhileNothingChanged) {
    struct Row {
        const char* name;
        std::function<void(AppModel&)> between;
        bool confirmed;
    };
    // A confirm compares values, not whether something was touched: a policy changed and set back
    // still matches. A different policy or a renamed template makes the plan stale, and it must
    // not be installed over the newer state.
    const std::vector<Row> rows{
        {"nothing changed", [](AppModel&) {}, true},
        {"policy changed and changed back",
         [](AppModel& m) {
             m.setImportPolicy(ImportConflictPolicy::skip);
             m.setImportPolicy(ImportConflictPolicy::rename);
         },
         true},
        {"policy changed", [](AppModel& m) { m.setImportPolicy(ImportConflictPolicy::replace); }, false},
        {"a template renamed", [](AppModel& m) { m.templates().renameTemplate(transferId(101), QStringLiteral("새 주보")); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TransferWorld w;
        w.model->templates().importTemplateLibrary(w.write("five.json", fiveTemplateBackup()));
        EXPECT_EQ(w.model->status(), kFiveSummary);
        // Copied before the confirm clears the pending fields. Comparing with it shows that the
        // previewed folders are installed as they are, with the same new ids, and not planned a
        // second time.
        const TemplateFolderList planned = *w.model->pendingImportedFolders;
        row.between(*w.model);
        // Taken after the step in between, because the rename row has already changed the library
        // by then and that change must survive the refusal.
        const TemplateFolderList before = w.model->folders();
        w.model->templates().confirmTemplateLibraryImport();
        // The preview is used up in both cases, so a stale plan cannot be confirmed by a second
        // attempt.
        EXPECT_FALSE(w.pending());
        if (row.confirmed) {
            EXPECT_EQ(w.model->status(), QStringLiteral("✅ ") + kFiveSummary + QStringLiteral(" 불러오기를 완료했습니다."));
            EXPECT_EQ(w.model->folders(), planned);
            ASSERT_FALSE(w.events().empty());
            EXPECT_EQ(w.events().back(), Event::templateImportConfirmed);
        } else {
            EXPECT_EQ(w.model->status(), kChanged);
            EXPECT_EQ(w.model->folders(), before);
            EXPECT_EQ(w.events().back(), Event::templateImportRejected);
        }
    }
}

TEST(TemplateTransferActions, ImportGuardsAndRefusals) {
    TransferWorld w;
    w.model->templates().importTemplateLibrary(w.write("five.json", fiveTemplateBackup()));
    ASSERT_TRUE(w.pending());

    // A second, invalid file drops the first preview.
    w.model->templates().importTemplateLibrary(w.write("bad.json", R"([{"id":"00000000-0000-4000-8000-000000000001","name":"x"}])"));
    // The folder in the file has no templates value. The reason names the place, [0].templates, so
    // the user can find the faulty entry.
    EXPECT_EQ(w.model->status(), kNotABackup + QStringLiteral("템플릿 파일이 손상되었습니다. ‘[0].templates’ 값이 없습니다."));
    EXPECT_FALSE(w.pending());
    EXPECT_EQ(w.events(), (std::vector<Event>{Event::templateImportPreviewed, Event::templateImportRejected}));

    // Planner refusals are shown the same way.
    w.model->setImportPolicy(ImportConflictPolicy::replace);
    // Neither folder exists in the library, but they share a name. Under the replace policy the
    // second would replace the first, so the file is refused as a whole and neither is lost
    // without notice.
    const TemplateFolderList twice{{transferId(71), QStringLiteral("새"), {}}, {transferId(72), QStringLiteral("새"), {}}};
    w.model->templates().importTemplateLibrary(w.write("twice.json", TemplateLibraryStore::encodeLibrary(twice)));
    EXPECT_EQ(w.model->status(),
              kNotABackup + QStringLiteral("가져온 여러 폴더가 같은 기존 폴더를 교체하려 합니다. 이름이나 ID를 정리한 뒤 다시 시도해 주세요."));

    // Busy, and recovery (which wins); neither records anything nor drops a pending import.
    w.model->setImportPolicy(ImportConflictPolicy::rename);
    w.model->templates().importTemplateLibrary(w.file("five.json"));
    ASSERT_TRUE(w.pending());
    // Counted here so that the refusals below can be shown to add no event.
    const size_t recorded = w.events().size();
    w.model->setIsBusy(true);
    w.model->templates().importTemplateLibrary(w.file("five.json"));
    EXPECT_EQ(w.model->status(), QStringLiteral("진행 중인 작업이 끝난 뒤 다시 불러와 주세요."));
    w.model->templates().confirmTemplateLibraryImport();  // silent while busy
    EXPECT_EQ(w.model->status(), QStringLiteral("진행 중인 작업이 끝난 뒤 다시 불러와 주세요."));
    // The busy flag is still up, so both reasons apply and the status shows which is tested first.
    // Recovery has to be named, since waiting for the work to end would not help.
    w.model->setTemplateRecoveryRequired(true);
    w.model->templates().importTemplateLibrary(w.file("five.json"));
    EXPECT_EQ(w.model->status(), QStringLiteral("템플릿 저장소를 다시 읽거나 복구한 뒤 불러와 주세요."));
    EXPECT_TRUE(w.pending());
    EXPECT_EQ(w.events().size(), recorded);
}

TEST(TemplateTransferActions, AConfirmHittingAnOutsideChangeStaysPendingUntilAReload) {
    TransferWorld w;
    w.model->templates().importTemplateLibrary(w.write("five.json", fiveTemplateBackup()));
    // A healthy library with a single other folder. The confirm must refuse it as a change from
    // outside, and the reload must be able to take it over.
    const QByteArray outside = TemplateLibraryStore::encodeLibrary({{transferId(9), QStringLiteral("밖"), {}}});
    QFile f(w.library());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(outside);
    // Closed by hand, because the file object lives to the end of the test and the model has to
    // find the complete bytes in the next step.
    f.close();

    w.model->templates().confirmTemplateLibraryImport();
    EXPECT_EQ(w.model->status(), kTransferSaveFailed + kOutside);
    // Unlike a stale preview, a failed save keeps the import pending. Here the plan still matched,
    // and it was the file that could not be written.
    EXPECT_TRUE(w.pending());
    EXPECT_TRUE(w.model->templateRecoveryRequired());
    EXPECT_EQ(w.model->folders(), transferSeed());
    EXPECT_EQ(w.events(), (std::vector<Event>{Event::templateImportPreviewed, Event::externalTemplateChangeRejected}));

    // The reload makes the outside library the model's own. The pending import was planned on the
    // old folders, so it is dropped along with the recovery lock.
    w.model->templates().reloadTemplatesFromDisk();
    EXPECT_EQ(w.model->status(), QStringLiteral("외부에서 변경된 템플릿 파일을 다시 읽었습니다."));
    EXPECT_FALSE(w.pending());
    EXPECT_FALSE(w.model->templateRecoveryRequired());
    EXPECT_EQ(w.model->folders(), (TemplateFolderList{{transferId(9), QStringLiteral("밖"), {}}}));
    EXPECT_EQ(w.model->lastPersistedFolders, w.model->folders());
    // The folder selected earlier does not exist in the library just read, so its first folder is
    // selected.
    EXPECT_EQ(w.model->selectedFolderID(), transferId(9));
    ASSERT_FALSE(w.events().empty());
    EXPECT_EQ(w.events().back(), Event::templateReloadSucceeded);
}

TEST(TemplateTransferActions, ReloadOutcomes) {
    {
        // With no recovery required a reload returns at once, without a status or an event, and so
        // cannot discard the folders in memory.
        TransferWorld w;  // no recovery needed: nothing happens
        w.model->setStatus(QStringLiteral("이전"));
        w.model->templates().reloadTemplatesFromDisk();
        EXPECT_EQ(w.model->status(), QStringLiteral("이전"));
        EXPECT_TRUE(w.events().empty());
    }
    {
        // Parses as JSON but has no folder. The library must hold at least one, so this needs
        // recovery at the start, and a reload of the same bytes fails again and leaves them alone.
        TransferWorld w(QByteArray("[]"));  // an empty library fails like a damaged one
        ASSERT_TRUE(w.model->templateRecoveryRequired());
        w.model->templates().reloadTemplatesFromDisk();
        EXPECT_EQ(w.model->status(), kReloadFailed);
        EXPECT_TRUE(w.model->templateRecoveryRequired());
        EXPECT_EQ(w.events(), (std::vector<Event>{Event::templateRecoveryRequired, Event::templateReloadFailed}));
        EXPECT_EQ(w.libraryBytes(), QByteArray("[]"));
    }
    {
        TransferWorld w;
        // Set by hand because the file was healthy at the start and no recovery event should be
        // recorded. Removing the file then gives the reload nothing to read.
        w.model->setTemplateRecoveryRequired(true);
        QFile::remove(w.library());
        w.model->templates().reloadTemplatesFromDisk();
        // A missing file gets its own message, which points to a backup at once. The lock stays,
        // so that an edit does not create a new library in place of the lost one.
        EXPECT_EQ(w.model->status(), QStringLiteral("다시 읽을 템플릿 파일이 없습니다. 정상 백업 파일을 선택해 복구해 주세요."));
        EXPECT_TRUE(w.model->templateRecoveryRequired());
        EXPECT_EQ(w.events(), std::vector<Event>{Event::templateReloadFailed});
    }
}

TEST(TemplateTransferActions, RestoreIsRefusedAfterAnOutsideChangeUntilAReloadHasSeenIt) {
    TransferWorld w;
    const QString backup = w.write("backup.json", fiveTemplateBackup());
    // Two answers for the two restores that reach the panel. The first call returns before it and
    // must not use one up.
    w.dialogs->openAnswers = {backup, backup};
    w.model->templates().restoreTemplatesFromBackup();  // no recovery needed: no panel
    EXPECT_TRUE(w.dialogs->openShown.empty());

    w.changeBehind();
    // The model notices the change only when it tries to save. This edit is undone and brings on
    // the recovery that the restore needs.
    w.model->templates().createFolder(QStringLiteral("새 폴더"));
    ASSERT_TRUE(w.model->templateRecoveryRequired());

    w.model->templates().restoreTemplatesFromBackup();
    ASSERT_EQ(w.dialogs->openShown.size(), 1u);
    const OpenPanelOptions& panel = w.dialogs->openShown[0];
    EXPECT_EQ(panel.allowedSuffixes, (QStringList{"json", "backup"}));
    EXPECT_TRUE(panel.allowsOtherFileTypes);
    EXPECT_EQ(panel.message, QStringLiteral("정상 템플릿 백업을 선택하세요. 현재 손상 파일은 별도 보존하고 선택한 백업으로 복구합니다."));
    EXPECT_EQ(panel.prompt, QStringLiteral("백업에서 복구"));
    // The panel was answered with a good backup, but the file on disk holds bytes the model has
    // not read. The restore stops there, so the unseen content is not replaced.
    EXPECT_EQ(w.model->status(), kRestoreFailed + kOutside);
    EXPECT_TRUE(w.model->templateRecoveryRequired());
    EXPECT_EQ(w.libraryBytes(), QByteArray("{ damaged"));

    // This reload fails, as the content is damaged, but the model has now seen these bytes. That
    // is what lets the next restore through.
    w.model->templates().reloadTemplatesFromDisk();
    EXPECT_EQ(w.model->status(), kReloadFailed);
    w.model->templates().restoreTemplatesFromBackup();
    EXPECT_EQ(w.model->status(), kRestored);
    EXPECT_FALSE(w.model->templateRecoveryRequired());
    // Decoded from the backup file itself, so the model, its saved state and the library are
    // compared with one outside source.
    const TemplateFolderList restored = TemplateLibraryStore::decode(backup, false);
    EXPECT_EQ(w.model->folders(), restored);
    EXPECT_EQ(w.model->lastPersistedFolders, restored);
    EXPECT_EQ(w.model->selectedFolderID(), transferId(51));
    EXPECT_EQ(TemplateLibraryStore::decodeLibrary(w.libraryBytes()), restored);
    const QStringList damaged = QDir(w.world.support).entryList({QStringLiteral("TemplateLibrary.json.damaged-*")});
    ASSERT_EQ(damaged.size(), 1);
    // The suffix must be a UUID in upper case without braces. Parsing it and printing it again has
    // to return the same text, which rules out a malformed or lower-case suffix.
    EXPECT_TRUE(QUuid::fromString(damaged[0].mid(QStringLiteral("TemplateLibrary.json.damaged-").size())).toString(QUuid::WithoutBraces).toUpper() ==
                damaged[0].mid(QStringLiteral("TemplateLibrary.json.damaged-").size()));
    // The damaged file is set aside with its content intact, so the user can still try to rescue
    // something from it.
    EXPECT_EQ(w.world.readSupportFile(damaged[0]), QByteArray("{ damaged"));
    // The restore is recorded as a recovery of its own and adds no save event, although it writes
    // the library.
    EXPECT_EQ(w.events(), (std::vector<Event>{Event::externalTemplateChangeRejected, Event::templateRecoveryFailed,
                                              Event::templateReloadFailed, Event::templateRecoverySucceeded}));
}

// A damaged library whose automatic backup is beside it: the restore offers that backup,
// found for the user with its date and size, before any file panel; "다른 파일 선택…" opens
// the panel (whose filter shows such backups too), and a cancel does nothing.
TEST(TemplateTransferActions, RestoreOffersTheAutomaticBackupWithItsDate) {
    // Starts a second model on the damaged file, since a model already running would know the
    // earlier content. The old one is released first, so two models do not work on the same
    // library.
    const auto damagedWithBackup = [](TransferWorld& w) {
        w.changeBehind();  // the library written over by something else: damaged
        w.model.reset();
        AppServices s = w.world.services();
        s.dialogs = w.dialogs;
        w.model = std::make_unique<AppModel>(s);
        // A failed assertion leaves only this lambda. The callers therefore ask for fatal failures
        // before they go on.
        ASSERT_TRUE(w.model->templateRecoveryRequired());
    };
    const auto keptBackup = [](TransferWorld& w) {
        // One more save keeps the seed as the backup, dated 9 March 2025, 14:05 local time.
        TemplateFolderList changed = transferSeed();
        changed[0].name = QStringLiteral("기도 모음");
        // A separate store makes the save. It loads the file first, so that it knows the content
        // it is about to replace, and the save moves that content to the backup.
        TemplateLibraryStore store(w.world.support);
        store.file().load();
        store.save(changed);
        const QString backup = w.library() + QStringLiteral(".backup");
        QFile file(backup);
        // Opened for reading and writing, which does not cut the file short: only its time is to
        // change, and the content has to remain the seed.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2025, 3, 9), QTime(14, 5)), QFileDevice::FileModificationTime));
    };
    {
        TransferWorld w;
        keptBackup(w);
        damagedWithBackup(w);
        if (testing::Test::HasFatalFailure()) return;
        w.dialogs->choiceAnswers = {AlertChoice::defaultButton};
        w.model->templates().restoreTemplatesFromBackup();
        ASSERT_EQ(w.dialogs->choicesShown.size(), 1u);
        const ChoiceAlertOptions& choice = w.dialogs->choicesShown[0];
        EXPECT_EQ(choice.alert.message, QStringLiteral("자동 백업으로 복구할까요?"));
        // The date comes from the file's modification time and the counts from reading the backup,
        // three folders with one template each. The month and day have no leading zero.
        EXPECT_EQ(choice.alert.informativeText,
                  QStringLiteral("템플릿 라이브러리가 2025년 3월 9일 14:05에 자동으로 보관한 백업(폴더 3개, 템플릿 3개)이 "
                                 "있습니다. 현재 손상 파일은 별도 보존합니다.\n\n백업 위치: ") +
                      w.library() + QStringLiteral(".backup"));
        EXPECT_EQ(choice.alert.defaultButton, QStringLiteral("자동 백업으로 복구"));
        EXPECT_EQ(choice.otherButton, QStringLiteral("다른 파일 선택…"));
        EXPECT_EQ(choice.alert.cancelButton, QStringLiteral("취소"));
        // Accepting the offered backup must not lead to a file panel as well.
        EXPECT_TRUE(w.dialogs->openShown.empty());
        EXPECT_EQ(w.model->status(), kRestored);
        EXPECT_FALSE(w.model->templateRecoveryRequired());
        // The seed, not the renamed 기도 모음, since the backup holds the state before the last save.
        EXPECT_EQ(w.model->folders(), transferSeed());
        EXPECT_EQ(TemplateLibraryStore::decodeLibrary(w.libraryBytes()), transferSeed());
        EXPECT_EQ(QDir(w.world.support).entryList({QStringLiteral("TemplateLibrary.json.damaged-*")}).size(), 1);
    }
    {
        TransferWorld w;
        keptBackup(w);
        damagedWithBackup(w);
        if (testing::Test::HasFatalFailure()) return;
        const QString picked = w.write("picked.json", fiveTemplateBackup());
        // The answers are used in order: the first restore is cancelled and the second asks for
        // another file. Only the second may take the single answer for the file panel.
        w.dialogs->choiceAnswers = {AlertChoice::cancel, AlertChoice::otherButton};
        w.dialogs->openAnswers = {picked};
        w.model->setStatus(QStringLiteral("이전"));
        w.model->templates().restoreTemplatesFromBackup();  // cancelled: nothing
        EXPECT_EQ(w.model->status(), QStringLiteral("이전"));
        EXPECT_TRUE(w.dialogs->openShown.empty());
        // A cancel leaves the damaged file where it is, so the recovery can be tried again.
        EXPECT_EQ(w.libraryBytes(), QByteArray("{ damaged"));
        w.model->templates().restoreTemplatesFromBackup();
        ASSERT_EQ(w.dialogs->openShown.size(), 1u);
        EXPECT_EQ(w.dialogs->openShown[0].allowedSuffixes, (QStringList{"json", "backup"}));
        EXPECT_EQ(w.model->status(), kRestored);
        EXPECT_EQ(w.model->folders(), TemplateLibraryStore::decode(picked, false));
    }
    {
        // A backup that does not read as a library is not offered: the panel opens at once.
        TransferWorld w;
        // Lies under the name of the automatic backup but cannot be read as a library, so offering
        // it would end in a failed restore.
        w.world.writeSupportFile(QStringLiteral("TemplateLibrary.json.backup"), "{ not a library");
        damagedWithBackup(w);
        if (testing::Test::HasFatalFailure()) return;
        w.model->templates().restoreTemplatesFromBackup();
        EXPECT_TRUE(w.dialogs->choicesShown.empty());
        // No answer was queued for the panel, so it counts as cancelled. What matters is that it
        // opened without the question before it.
        EXPECT_EQ(w.dialogs->openShown.size(), 1u);
    }
}

// A library on a storage that takes no writes (a read-only disk) is shown as it is: no
// recovery, no backup offered, the start and the template screen say why changes cannot be
// kept, and each change is rolled back with that reason. Once the storage takes writes again,
// the next change is saved and the notice goes.
TEST(TemplateTransferActions, AReadOnlyStorageShowsTheLibraryAndSaysWhy) {
    test::AppModelWorld world;
    // Saved while the folder still takes writes. The bytes read next are the reference for the
    // read-only part.
    TemplateLibraryStore(world.support).save(transferSeed());
    const QByteArray saved = world.readSupportFile(QStringLiteral("TemplateLibrary.json"));
    std::unique_ptr<AppModel> model;
    {
        // Lives in this block alone, and the folder takes writes again when the block ends. The
        // model is declared outside so that it carries on across that change.
        test::ReadOnlyFolder readOnly(world.support);
        const QString why = readOnly.make();
        // The helper returns an empty text on success and a reason otherwise. Without this stop
        // the checks below would run against a writable folder and mislead.
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        model = world.start();
        EXPECT_EQ(model->folders(), transferSeed());
        EXPECT_FALSE(model->templateRecoveryRequired());
        EXPECT_EQ(model->templateStorageProblem(), QStringLiteral("템플릿을 저장할 수 없습니다. 읽기 전용 저장소입니다."));
        EXPECT_EQ(model->status(), QStringLiteral("템플릿 저장소에 쓸 수 없어 템플릿을 읽기 전용으로 열었습니다. 읽기 전용 "
                                                  "저장소입니다. 바꾼 내용은 저장되지 않으니 저장 폴더의 쓰기 권한과 남은 "
                                                  "공간을 확인해 주세요."));
        // The change is tried and then undone with the storage's reason. It does not lock the
        // library, because nothing is wrong with the file itself.
        model->templates().createFolder(QStringLiteral("새 폴더"));
        EXPECT_EQ(model->status(), kTransferSaveFailed + QStringLiteral("읽기 전용 저장소입니다. 저장 폴더의 쓰기 권한과 "
                                                                        "남은 공간을 확인해 주세요."));
        EXPECT_EQ(model->folders(), transferSeed());
        EXPECT_FALSE(model->templateRecoveryRequired());
        EXPECT_EQ(world.readSupportFile(QStringLiteral("TemplateLibrary.json")), saved);
    }
    // The same model tries again, with no restart or reload. The successful save is what clears
    // the notice.
    model->templates().createFolder(QStringLiteral("새 폴더"));
    EXPECT_EQ(model->folders().size(), 4u);
    EXPECT_EQ(model->templateStorageProblem(), QString());
    EXPECT_EQ(TemplateLibraryStore::decodeLibrary(world.readSupportFile(QStringLiteral("TemplateLibrary.json"))),
              model->folders());
}

// A pipe at the library's name neither holds up the start nor passes for damage: the start
// says what is there, offers a reload but no backup, and leaves it alone.
TEST(TemplateTransferActions, APipeAtTheLibrarysNameIsToldAndNotTakenForDamage) {
    test::AppModelWorld world;
    // Nothing has been saved yet, so the folder may not exist, and the pipe cannot be created
    // without it.
    QDir().mkpath(world.support);
    const QString library = world.support + QStringLiteral("/TemplateLibrary.json");
    // Opening a pipe to read normally waits until another process writes to it. A start that
    // simply opened the library would hang here, so the kind of file has to be found out first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(library).constData(), 0600), 0);
    const auto model = world.start();
    EXPECT_TRUE(model->templateRecoveryRequired());
    EXPECT_EQ(model->templateStorageProblem(),
              QStringLiteral("템플릿 파일을 읽지 못했습니다. 일반 파일이 아니라 파이프나 장치가 그 이름에 놓여 있습니다."));
    EXPECT_EQ(model->status(), QStringLiteral("템플릿 파일을 읽지 못했습니다. 일반 파일이 아니라 파이프나 장치가 그 이름에 "
                                              "놓여 있습니다. 원본 파일은 그대로 두었습니다. 원인을 해결한 뒤 템플릿 화면의 "
                                              "‘파일 다시 읽기’를 눌러 주세요."));
    // Looks at the entry itself without opening it, and confirms that the start did not rename or
    // replace the pipe.
    EXPECT_EQ(files::lstatKind(library), files::FileKind::Other);

    // The pipe replaced by the library: the reload reads it and the notice goes.
    ASSERT_TRUE(QFile::remove(library));
    TemplateLibraryStore(world.support).save(transferSeed());
    model->templates().reloadTemplatesFromDisk();
    EXPECT_FALSE(model->templateRecoveryRequired());
    EXPECT_EQ(model->templateStorageProblem(), QString());
    EXPECT_EQ(model->folders(), transferSeed());
}

TEST(TemplateTransferActions, RestoreChecksBusyAfterThePanelAndRefusesOversizedBackups) {
    TransferWorld w(QByteArray("{"));
    ASSERT_TRUE(w.model->templateRecoveryRequired());
    const QString huge = w.file("huge.json");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Sets the size without writing content: 1536 × 2^20 is 1,610,612,736 bytes, well above
        // the limit of 1,073,741,824. It must be refused by its size, before anything tries to
        // read it into memory.
        ASSERT_TRUE(f.resize(qint64(1536) << 20));  // sparse 1.5 GiB
    }
    w.dialogs->openAnswers = {w.write("backup.json", fiveTemplateBackup())};
    // Work begins while the panel is open, so a busy check made before the panel would miss it.
    // The chosen file must then be ignored without a status.
    w.dialogs->whileOpen = [&] { w.model->setIsBusy(true); };
    w.model->setStatus(QStringLiteral("이전"));
    w.model->templates().restoreTemplatesFromBackup();
    EXPECT_EQ(w.model->status(), QStringLiteral("이전"));
    EXPECT_TRUE(w.model->templateRecoveryRequired());

    w.model->setIsBusy(false);
    w.dialogs->whileOpen = nullptr;
    // Replaces the used answer with the oversized file, and the cleared hook leaves the model idle
    // this time.
    w.dialogs->openAnswers = {huge};
    w.model->templates().restoreTemplatesFromBackup();
    EXPECT_EQ(w.model->status(), kRestoreFailed + QStringLiteral("복구할 파일이 1GiB 한도를 넘습니다."));
    ASSERT_FALSE(w.events().empty());
    EXPECT_EQ(w.events().back(), Event::templateRecoveryFailed);
    EXPECT_EQ(w.libraryBytes(), QByteArray("{"));
    QFile::remove(huge);

    // The single answer is used up, so the panel returns as cancelled. The log must stay as the
    // oversized file left it.
    w.model->templates().restoreTemplatesFromBackup();  // cancelled: nothing
    EXPECT_EQ(w.events().back(), Event::templateRecoveryFailed);
    // One event from the damaged start and one from the oversized file. The restore stopped by the
    // busy flag and the cancelled one recorded nothing.
    EXPECT_EQ(w.events().size(), 2u);
}

TEST(TemplateTransferActions, ExportOutcomes) {
    TransferWorld w;
    // With a folder given, only that one is written, and the file reads back as a library with a
    // single folder.
    w.model->templates().exportTemplateLibrary(w.file("one.json"), transferSeed()[1]);
    EXPECT_EQ(w.model->status(), QStringLiteral("✅ 템플릿을 내보냈습니다."));
    EXPECT_EQ(TemplateLibraryStore::decode(w.file("one.json"), true), TemplateFolderList{transferSeed()[1]});

    // Onto the live library, directly or through a link: refused, the library untouched.
    const QByteArray before = w.libraryBytes();
    const QString link = w.file("link.json");
    // The link has a different path but leads to the library. Comparing path texts would let the
    // export write over the live file, so the target has to be resolved.
    ASSERT_TRUE(QFile::link(w.library(), link));
    // The backup is included because an export onto it would replace the state a later restore
    // depends on.
    for (const QString& target : {w.library(), link, w.library() + QStringLiteral(".backup")}) {
        SCOPED_TRACE(target.toStdString());
        w.model->templates().exportTemplateLibrary(target);
        EXPECT_EQ(w.model->status(),
                  QStringLiteral("템플릿 내보내기에 실패했습니다: 사용 중인 템플릿 저장 파일이나 그 잠금·백업 파일에는 내보낼 수 없습니다. 다른 위치를 선택해 주세요."));
        EXPECT_EQ(w.libraryBytes(), before);
    }
    // Nothing is checked or recorded: busy and recovery do not stop it.
    w.model->setIsBusy(true);
    w.model->setTemplateRecoveryRequired(true);
    // Three templates of 30 MB preview and 30 MB text each: about 180 MB written.
    const QString big(10000000, u'가');
    TemplateFolderList large = transferSeed();
    for (auto& f : large) f.templates[0].preview = f.templates[0].text = big;
    // Set in memory and not saved, so the size of the export shows that it is made from the
    // model's folders and not copied from the file on disk.
    w.model->setFolders(large);
    w.model->templates().exportTemplateLibrary(w.file("large.json"));
    // A file this large is still written in full, but the normal import would refuse it. The
    // status says so and advises keeping a file for each folder too.
    EXPECT_EQ(w.model->status(),
              QStringLiteral("전체 보관용 파일을 내보냈습니다. 일반 불러오기 한도를 넘으므로 폴더별 파일도 함께 보관해 주세요."));
    EXPECT_GT(QFileInfo(w.file("large.json")).size(), TemplateLibraryStore::transferLimit);
    // Neither the successful exports nor the refused ones leave an event in the log.
    EXPECT_TRUE(w.events().empty());
}

}  // namespace
}  // namespace qm
