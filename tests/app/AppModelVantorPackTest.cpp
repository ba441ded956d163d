// The model's data-pack actions over a scripted store and the real sermon data: what each
// outcome changes, in which order, with which texts; a busy model, an import during an
// import, and a re-read that loses to an import finished meanwhile.
#include "AppModelWorld.h"
#include "FakePackStore.h"
#include "sermon-data/SermonDataService.h"

namespace qm {
namespace {

using namespace test;

// The two summaries differ in id, name, time and last number, with the times 86400 seconds or one
// day apart. A comparison with one can therefore never be met by the other.
const VantorPackStore::InstalledSummary kOld{"0A1B2C3D-0000-4000-8000-000000000001", "이전 팩",
                                             QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC), 659, 1000};
const VantorPackStore::InstalledSummary kNew{"0A1B2C3D-0000-4000-8000-000000000002", "새 팩",
                                             QDateTime::fromSecsSinceEpoch(1767312000, Qt::UTC), 659, 2000};

// The model over the built-in sermon data and a scripted store, with a log of what changed.
struct PackWorld {
    // Declaration order matters here. The store takes its path from the support folder of app, so
    // app has to be constructed first; it is also destroyed last, after the model built from its
    // services.
    AppModelWorld app;
    std::shared_ptr<FakePackStore> store = std::make_shared<FakePackStore>(app.support + "/VantorPacks");
    std::shared_ptr<SermonDataService> data = std::make_shared<SermonDataService>(
        ResourceBundle(QStringLiteral("built"), {QStringLiteral(QM_RESOURCES_BUILD_DIR)}), std::make_shared<NoPackResources>());
    std::unique_ptr<AppModel> model;
    QStringList log;

    // Recording starts only after the initial load has finished, so start-up signals stay out of
    // the log and a test can compare the log from its own first action. The store and sermon data
    // must be put into the services before the model is made, since they are moved into it.
    explicit PackWorld(std::optional<VantorPackStore::InstalledSummary> installed = std::nullopt) {
        store->installed = installed;
        AppServices services = app.services();
        services.vantorPackStore = store;
        services.sermonDataService = data;
        model = std::make_unique<AppModel>(std::move(services));
        waitFor(model->beginInitialSermonDataLoad());
        record();
    }

    void record() {
        AppModel* m = model.get();
        // The helper keeps a pointer to this object and is copied into the handlers below, so a
        // PackWorld must stay at its address once recording has begun. The connections name no
        // context object, so Qt runs the handlers directly inside the emitting call, and the log
        // keeps the order across different signals.
        auto add = [this](const QString& line) { log << line; };
        QObject::connect(m, &AppModel::isBusyChanged, [m, add] { add(QStringLiteral("busy:%1").arg(m->isBusy())); });
        QObject::connect(m, &AppModel::isImportingVantorPackChanged,
                         [m, add] { add(QStringLiteral("importing:%1").arg(m->isImportingVantorPack())); });
        QObject::connect(m, &AppModel::isRemovingVantorPackChanged,
                         [m, add] { add(QStringLiteral("removing:%1").arg(m->isRemovingVantorPack())); });
        QObject::connect(m, &AppModel::vantorPackMessageChanged,
                         [m, add] { add("message:" + m->vantorPackMessage().value_or("(none)")); });
        QObject::connect(m, &AppModel::statusChanged, [m, add] { add("status:" + m->status()); });
        // Name and pack flag go into one line, read at the same moment, so a summary that changes
        // before the flag follows would show up as a mismatch.
        QObject::connect(m, &AppModel::vantorPackSummaryChanged, [m, add] {
            add(QStringLiteral("summary:%1 pack:%2").arg(m->vantorPackSummary() ? m->vantorPackSummary()->name : "none").arg(m->hasVantorPack()));
        });
        // The Corwell state is reset right after the caches are dropped.
        QObject::connect(m, &AppModel::corwellSermonsChanged, [this, add] {
            add(QStringLiteral("corwell cleared, cached:%1").arg(data->isPrepared(SermonMaterialKind::bible, BibleTranslation::revisedKoreanClassic)));
        });
        QObject::connect(m, &AppModel::corwellIsLoadingChanged, [m, add] { add(QStringLiteral("corwell loading:%1").arg(m->corwellIsLoading())); });
        QObject::connect(m, &AppModel::sermonMaterialKindChanged, [m, add] { add(QStringLiteral("kind:%1").arg(int(m->sermonMaterialKind()))); });
        QObject::connect(m, &AppModel::bibleTranslationChanged, [m, add] { add("translation:" + rawValue(m->bibleTranslation())); });
        QObject::connect(m, &AppModel::headerBibleTranslationChanged, [m, add] { add("header:" + rawValue(m->headerBibleTranslation())); });
        QObject::connect(m, &AppModel::sermonLoadingStateChanged, [m, add, this] {
            const auto& s = m->sermonLoadingState();
            QString line = s.is<SermonLoadingState::Loading>()     ? QStringLiteral("load:loading")
                           : s.is<SermonLoadingState::Ready>()     ? QStringLiteral("load:ready")
                           : s.is<SermonLoadingState::Cancelled>() ? QStringLiteral("load:cancelled")
                           : s.is<SermonLoadingState::Failed>()    ? QStringLiteral("load:failed")
                                                                   : QStringLiteral("load:idle");
            // A state reported twice in a row is logged once, except for loading: each of those
            // lines marks another load being started, and the removal test counts them. Only the
            // line directly before is compared, so the same state after some other line is logged
            // again.
            if (!log.isEmpty() && log.last() == line && line != QLatin1String("load:loading")) return;
            add(line);
        });
    }
};

// No test here creates this file. What an import yields is set on the scripted store, and the path
// only has to be a local one with the right extension.
const QUrl kPackFile = QUrl::fromLocalFile("/home/목사/내려받기/자료.quillmerepack");

TEST(VantorPackActions, ImportSucceeded) {
    PackWorld w(kOld);
    // Opens a preview so that the check for an empty preview kind at the end has something to
    // prove. The log is not cleared afterwards, so this call must not raise any of the recorded
    // signals.
    w.model->setSermonPreviewKind(SermonMaterialKind::bible);
    const BibleTranslation before = w.model->bibleTranslation(), headerBefore = w.model->headerBibleTranslation();
    w.store->next = kNew;
    waitFor(w.model->vantorPacks().importVantorPack(kPackFile));
    // Busy encloses importing, and the two end in reverse order. The new summary is in place
    // before the caches are dropped, the running load is cancelled before a fresh one starts, and
    // success is announced only after that load is ready, so the message never precedes usable
    // data.
    EXPECT_EQ(w.log, QStringList({
                         "busy:1",
                         "importing:1",
                         "message:반토르 팩 자료를 확인하고 가져오는 중입니다…",
                         "summary:새 팩 pack:1",
                         "corwell cleared, cached:0",
                         "corwell loading:0",
                         "status:미리보기를 닫았습니다.",
                         "load:cancelled",
                         "load:loading",
                         "load:ready",
                         "message:반토르 팩을 가져왔습니다. 교회력과 교리 자료는 앱을 다시 열면 사용할 수 있습니다.",
                         "status:반토르 팩을 가져왔습니다. 교회력과 교리 자료는 앱을 다시 열면 사용할 수 있습니다.",
                         "importing:0",
                         "busy:0",
                     }))
        << w.log.join('\n').toStdString();
    EXPECT_EQ(w.model->sermonPreviewKind(), std::nullopt);
    // The translations stay; the pack's become selectable.
    EXPECT_EQ(w.model->bibleTranslation(), before);
    EXPECT_EQ(w.model->headerBibleTranslation(), headerBefore);
}

TEST(VantorPackActions, ImportWhileTheCorwellKindIsSelectedPreparesTheSermonsBeforeTheMessage) {
    PackWorld w(kOld);
    w.model->setSermonMaterialKind(SermonMaterialKind::corwell);
    w.store->next = kNew;
    w.log.clear();
    waitFor(w.model->vantorPacks().importVantorPack(kPackFile));
    // indexOf gives -1 for a line that is not in the log. The ASSERT stops on a missing Corwell
    // load, and a missing final message makes done -1, which fails the last comparison.
    const auto prepared = w.log.indexOf("corwell loading:1");
    const auto done = w.log.indexOf("message:반토르 팩을 가져왔습니다. 교회력과 교리 자료는 앱을 다시 열면 사용할 수 있습니다.");
    ASSERT_GE(prepared, 0) << w.log.join('\n').toStdString();
    EXPECT_LT(w.log.indexOf("load:ready"), prepared);
    EXPECT_LT(prepared, done);
    // The scripted store has no collection file: the load's own failure text.
    EXPECT_EQ(w.model->corwellLoadingMessage(), "내장된 코웰 설교 자료를 찾지 못했습니다. 앱을 다시 설치해 주세요.");
}

TEST(VantorPackActions, ImportFailed) {
    PackWorld w(kOld);
    w.store->importError = VantorPackImportError::invalid("파일 크기나 파일 형식을 확인해 주세요.");
    waitFor(w.model->vantorPacks().importVantorPack(kPackFile));
    // The detail from the error is appended to a fixed sentence, and the result goes to both the
    // message and the status. There is no summary, cache or load line: a failed import leaves the
    // installed pack and the prepared data in use.
    EXPECT_EQ(w.log, QStringList({
                         "busy:1",
                         "importing:1",
                         "message:반토르 팩 자료를 확인하고 가져오는 중입니다…",
                         "message:반토르 팩을 가져오지 못했습니다. 파일 크기나 파일 형식을 확인해 주세요.",
                         "status:반토르 팩을 가져오지 못했습니다. 파일 크기나 파일 형식을 확인해 주세요.",
                         "importing:0",
                         "busy:0",
                     }));
    EXPECT_EQ(w.model->vantorPackSummary(), kOld);
}

TEST(VantorPackActions, RemovalSucceededWithTheCorwellKindSelected) {
    PackWorld w(kOld);
    // Each of these choices is one that removal has to undo. They start loads of their own, so the
    // test waits for the data and clears the log before the action under test.
    w.model->setSermonMaterialKind(SermonMaterialKind::corwell);
    w.model->selectBibleTranslation(BibleTranslation::niv);
    w.model->selectHeaderBibleTranslation(BibleTranslation::kjv);
    waitFor(w.model->beginInitialSermonDataLoad());
    w.log.clear();
    waitFor(w.model->vantorPacks().removeVantorPack());
    // The kind and both translations are reset before the last load begins. Three loading lines
    // meet a single ready line, because the first two loads are superseded by the next one before
    // they finish.
    EXPECT_EQ(w.log, QStringList({
                         "busy:1",
                         "removing:1",
                         "summary:none pack:0",
                         "corwell cleared, cached:0",
                         "corwell loading:0",
                         "status:미리보기를 닫았습니다.",
                         "load:cancelled",
                         "kind:0",
                         "translation:개역한글",
                         "load:loading",
                         "status:성경 번역본을 개역한글로 선택했습니다.",
                         "header:개역한글",
                         "load:loading",
                         "load:loading",
                         "load:ready",
                         "message:반토르팩을 제거했습니다. 기본 자료는 계속 사용할 수 있습니다.",
                         "status:반토르팩을 제거했습니다. 기본 자료는 계속 사용할 수 있습니다.",
                         "removing:0",
                         "busy:0",
                     }))
        << w.log.join('\n').toStdString();
    // The header fallback is also written to the settings. Start-up behaves differently: it falls
    // back in memory and leaves the stored key as it was.
    EXPECT_EQ(w.app.stored("headerBibleTranslation"), PlistValue("개역한글"));
}

TEST(VantorPackActions, RemovalOutcomes) {
    struct Row {
        const char* what;
        std::function<void(FakePackStore&)> script;
        QString text;
        bool packStays;
    };
    // The pack counts as removed once its active record is gone. Files left behind change only the
    // wording, while a failure to delete that record keeps the pack in use and passes the store's
    // own text on.
    const std::vector<Row> rows{
        {"every folder deleted", [](FakePackStore&) {}, "반토르팩을 제거했습니다. 기본 자료는 계속 사용할 수 있습니다.", false},
        {"some files left", [](FakePackStore& s) { s.removeResult = false; },
         "반토르팩 사용을 해제했습니다. 일부 자료 파일을 정리하지 못했습니다.", false},
        {"active.plist not deleted",
         [](FakePackStore& s) { s.removeError = VantorPackImportError::passedOn("설치 정보를 삭제하지 못했습니다. 읽기 전용 저장소입니다."); },
         "반토르팩을 제거하지 못했습니다. 설치 정보를 삭제하지 못했습니다. 읽기 전용 저장소입니다.", true},
    };
    for (const Row& row : rows) {
        PackWorld w(kOld);
        row.script(*w.store);
        waitFor(w.model->vantorPacks().removeVantorPack());
        EXPECT_EQ(w.model->status(), row.text) << row.what;
        EXPECT_EQ(w.model->vantorPackMessage(), row.text) << row.what;
        EXPECT_EQ(w.model->hasVantorPack(), row.packStays) << row.what;
        // The busy state must end on the failure path too; otherwise later pack actions would be
        // refused.
        EXPECT_FALSE(w.model->isBusy()) << row.what;
    }
}

TEST(VantorPackActions, ReReadThatFindsThePackGone) {
    PackWorld w(kOld);
    w.model->selectBibleTranslation(BibleTranslation::nlt);
    waitFor(w.model->beginInitialSermonDataLoad());
    w.log.clear();
    // Only what the next reload will find is changed. The model still holds the summary it started
    // with, so the re-read has a difference to discover.
    w.store->onDisk = std::nullopt;  // removed outside the application
    waitFor(w.model->vantorPacks().refreshVantorPackFromDisk());
    // The reset is the one a removal goes through, but without the removing flag and without any
    // message, since the user did not ask for it. There is no kind line either, because the
    // Corwell kind was not selected.
    EXPECT_EQ(w.log, QStringList({
                         "busy:1",
                         "summary:none pack:0",
                         "corwell cleared, cached:0",
                         "corwell loading:0",
                         "status:미리보기를 닫았습니다.",
                         "load:cancelled",
                         "translation:개역한글",
                         "load:loading",
                         "status:성경 번역본을 개역한글로 선택했습니다.",
                         "header:개역한글",
                         "load:loading",
                         "load:loading",
                         "load:ready",
                         "busy:0",
                     }))
        << w.log.join('\n').toStdString();
    EXPECT_EQ(w.model->vantorPackMessage(), std::nullopt);
    EXPECT_FALSE(w.model->vantorPacks().isRefreshing());
}

TEST(VantorPackActions, ReReadThatFindsTheSamePackChangesNothing) {
    PackWorld w(kOld);
    w.model->setSermonPreviewKind(SermonMaterialKind::hymn);
    w.store->onDisk = kOld;
    waitFor(w.model->vantorPacks().refreshVantorPackFromDisk());
    // An empty log also means that busy was never raised: a re-read takes the busy state only when
    // it has a change to apply.
    EXPECT_EQ(w.log, QStringList());
    // Shows that the store really was read, so the empty log does not come from a re-read that
    // returned early.
    EXPECT_EQ(w.store->reloads, 1);
    EXPECT_EQ(w.model->sermonPreviewKind(), SermonMaterialKind::hymn);
    EXPECT_TRUE(w.data->isPrepared(SermonMaterialKind::bible, BibleTranslation::revisedKoreanClassic));
}

TEST(VantorPackActions, ReReadThatLosesToAnImportFinishedMeanwhile) {
    PackWorld w(kOld);
    w.store->onDisk = std::nullopt;
    // The closed gate holds the reload inside the store, and the wait below makes sure it has got
    // there. Its answer, that no pack exists, is thus outdated by the time it arrives.
    w.store->reloadGate.close();
    auto reread = w.model->vantorPacks().refreshVantorPackFromDisk();
    ASSERT_TRUE(pumpUntil([&] { return w.store->reloadGate.arrived() == 1; }));
    // A second re-read while the first reads is dropped.
    waitFor(w.model->vantorPacks().refreshVantorPackFromDisk());
    w.store->next = kNew;
    // The import is accepted while the re-read is pending, which works because a re-read does not
    // make the model busy while it reads.
    waitFor(w.model->vantorPacks().importVantorPack(kPackFile));
    ASSERT_EQ(w.model->vantorPackSummary(), kNew);
    w.log.clear();
    // Lets the outdated answer through. It has to be discarded: applying it would take the summary
    // from kNew back to none and reset the translations.
    w.store->reloadGate.open();
    waitFor(std::move(reread));
    EXPECT_EQ(w.log, QStringList());
    EXPECT_EQ(w.model->vantorPackSummary(), kNew);
    // The count stays at one, so the second re-read was dropped before it reached the store and
    // was not queued for later.
    EXPECT_EQ(w.store->reloads, 1);
    EXPECT_FALSE(w.model->vantorPacks().isRefreshing());
}

TEST(VantorPackActions, BusyModelAndAnImportDuringAnImport) {
    PackWorld w(kOld);
    // Stands for some other work in progress. An import is then refused with a text in both
    // places, because the user has just chosen a file and needs an answer.
    w.model->setIsBusy(true);
    waitFor(w.model->vantorPacks().importVantorPack(kPackFile));
    EXPECT_EQ(w.model->status(), "현재 작업이 끝난 뒤 반토르 팩을 가져와 주세요.");
    EXPECT_EQ(w.model->vantorPackMessage(), "현재 작업이 끝난 뒤 반토르 팩을 가져와 주세요.");
    // A busy model: removal and re-read do nothing, without a message.
    w.log.clear();
    waitFor(w.model->vantorPacks().removeVantorPack());
    waitFor(w.model->vantorPacks().refreshVantorPackFromDisk());
    EXPECT_EQ(w.log, QStringList());
    // The sum covers the refused import as well: none of the three calls reached the store.
    EXPECT_EQ(w.store->imports + w.store->removals + w.store->reloads, 0);
    w.model->setIsBusy(false);

    // While an import runs only its message changes; a second import is ignored silently.
    w.store->next = kNew;
    w.store->importGate.close();
    auto first = w.model->vantorPacks().importVantorPack(kPackFile);
    // Without this wait the second import could be issued before the first has reached the store,
    // and the test would not show what happens during a running import.
    ASSERT_TRUE(pumpUntil([&] { return w.store->importGate.arrived() == 1; }));
    w.log.clear();
    waitFor(w.model->vantorPacks().importVantorPack(kPackFile));
    waitFor(w.model->vantorPacks().removeVantorPack());
    EXPECT_EQ(w.log, QStringList());
    // The model is busy now as well, yet the progress text stays. An import in progress is told
    // apart from other work, so its message is not overwritten by the request to wait.
    EXPECT_EQ(w.model->vantorPackMessage(), "반토르 팩 자료를 확인하고 가져오는 중입니다…");
    w.store->importGate.open();
    waitFor(std::move(first));
    // Counted after the first import has finished, which shows that the second import and the
    // removal were ignored, not postponed.
    EXPECT_EQ(w.store->imports, 1);
    EXPECT_EQ(w.store->removals, 0);
    EXPECT_EQ(w.model->vantorPackSummary(), kNew);
}

TEST(VantorPackActions, OnlyAPackFileIsTaken) {
    const QString wrong = "반토르 팩 파일(.quillmerepack)을 선택해 주세요.";
    // The extension is compared without regard to case. A file named just quillmerepack has no
    // extension and is refused, and so is a web address with the right ending, because it is not a
    // local file.
    const std::vector<std::pair<QUrl, bool>> rows{
        {QUrl::fromLocalFile("/tmp/자료.QuillmerePACK"), true},
        {QUrl::fromLocalFile("/tmp/자료.quillmerepack"), true},
        {QUrl::fromLocalFile("/tmp/자료.zip"), false},
        {QUrl::fromLocalFile("/tmp/quillmerepack"), false},
        {QUrl("https://example.org/자료.quillmerepack"), false},
    };
    for (const auto& [url, taken] : rows) {
        PackWorld w;
        // Set for the refused rows too, so a file let through by mistake would import successfully
        // and show up in the count.
        w.store->next = kNew;
        waitFor(w.model->vantorPacks().importVantorPack(url));
        EXPECT_EQ(w.store->imports, taken ? 1 : 0) << url.toString().toStdString();
        if (!taken) {
            EXPECT_EQ(w.model->status(), wrong);
            EXPECT_EQ(w.model->vantorPackMessage(), wrong);
        }
    }
}

}  // namespace
}  // namespace qm
