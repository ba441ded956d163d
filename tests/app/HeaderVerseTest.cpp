// The header verse: its states, the translations on offer, and the header refresh and the
// sermon-data load, which call each other, never restarting each other without end.
#include "AppModelWorld.h"
#include "FakePackStore.h"
#include "sermon-data/SermonDataService.h"

#include <QTimer>

namespace qm {
namespace {

using namespace test;

// A pack lookup that holds the loader on its way to a pack file until the gate opens, so a
// load can be caught half way.
class HoldingPack : public PackResourceLookup {
public:
    std::optional<QString> resourcePath(const QString&) const override {
        gate.pass();
        return std::nullopt;
    }
    std::optional<QString> baseResourcePath(const QString&) const override { return std::nullopt; }
    mutable Gate gate;
};

const VantorPackStore::InstalledSummary kPack{"0A1B2C3D-0000-4000-8000-000000000001", "팩",
                                              QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC), 659, 1000};

const QString kVerse = QStringLiteral(
    "데살로니가전서 5장 16절 본문 자리\n데살로니가전서 5장 17절 본문 자리\n데살로니가전서 5장 18절 본문 자리");

struct HeaderVerseWorld {
    AppModelWorld app;
    std::shared_ptr<FakePackStore> store = std::make_shared<FakePackStore>(app.support + "/VantorPacks");
    std::shared_ptr<HoldingPack> pack = std::make_shared<HoldingPack>();
    std::shared_ptr<SermonDataService> data =
        std::make_shared<SermonDataService>(ResourceBundle(QStringLiteral("built"), {QStringLiteral(QM_RESOURCES_BUILD_DIR)}), pack);
    std::unique_ptr<AppModel> model;
    int loads = 0;
    QUuid lastLoad;

    explicit HeaderVerseWorld(bool withPack) {
        if (withPack) store->installed = kPack;
        AppServices services = app.services();
        services.vantorPackStore = store;
        services.sermonDataService = data;
        model = std::make_unique<AppModel>(std::move(services));
        AppModel* m = model.get();
        QObject::connect(m, &AppModel::sermonLoadingStateChanged, [this, m] {
            if (const auto* l = m->sermonLoadingState().as<SermonLoadingState::Loading>(); l && l->id != lastLoad) {
                lastLoad = l->id;
                ++loads;
            }
        });
    }
    // Lets queued work run for a while: a load that restarted itself would show up here.
    static void settle(int ms = 400) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    HeaderBibleLoadingState::Case state() const { return model->headerBibleLoadingState().kind(); }
};

TEST(HeaderVerse, ARefreshBeforeTheDataIsLoadedStartsTheLoadAndTheVerseFollows) {
    HeaderVerseWorld w(false);
    EXPECT_EQ(w.state(), HeaderBibleLoadingState::Case::preparing);
    w.model->refreshHeaderBibleVerseTranslation();
    EXPECT_EQ(w.state(), HeaderBibleLoadingState::Case::preparing);
    EXPECT_EQ(w.loads, 1);
    ASSERT_TRUE(pumpUntil([&] { return w.state() == HeaderBibleLoadingState::Case::ready; }));
    EXPECT_EQ(w.model->headerBibleVerse(), (HeaderBibleVerse{"데살로니가전서 5:16-18", kVerse}));
    EXPECT_EQ(w.model->headerBibleResolvedContent(),
              (HeaderBibleResolvedContent{{"데살로니가전서 5:16-18", kVerse}, BibleTranslation::revisedKoreanClassic}));
    HeaderVerseWorld::settle();
    EXPECT_EQ(w.loads, 1);
}

TEST(HeaderVerse, TranslationsOnOffer) {
    HeaderVerseWorld plain(false);
    waitFor(plain.model->beginInitialSermonDataLoad());
    plain.app.store("headerBibleTranslation", PlistValue("untouched"));
    plain.model->selectHeaderBibleTranslation(BibleTranslation::kjv);  // not offered without a pack
    EXPECT_EQ(plain.model->headerBibleTranslation(), BibleTranslation::revisedKoreanClassic);
    EXPECT_EQ(plain.app.stored("headerBibleTranslation"), PlistValue("untouched"));
    plain.model->selectHeaderBibleTranslation(BibleTranslation::revisedKoreanClassic);
    EXPECT_EQ(plain.app.stored("headerBibleTranslation"), PlistValue("개역한글"));
    EXPECT_EQ(plain.state(), HeaderBibleLoadingState::Case::ready);

    HeaderVerseWorld packed(true);
    EXPECT_EQ(packed.model->offeredHeaderBibleTranslations().size(), 13u);
    // Choosing the same translation twice reloads the verse twice.
    waitFor(packed.model->beginInitialSermonDataLoad());
    int changes = 0;
    QObject::connect(packed.model.get(), &AppModel::headerBibleResolvedContentChanged, [&] { ++changes; });
    packed.model->selectHeaderBibleTranslation(BibleTranslation::revisedKoreanClassic);
    packed.model->selectHeaderBibleTranslation(BibleTranslation::revisedKoreanClassic);
    EXPECT_EQ(changes, 2);
}

TEST(HeaderVerse, AVerseTheTranslationCannotGiveFailsAndTheOldTextStays) {
    HeaderVerseWorld w(true);
    w.model->selectHeaderBibleTranslation(BibleTranslation::niv);  // no such file here: its load fails
    ASSERT_TRUE(pumpUntil([&] { return w.state() == HeaderBibleLoadingState::Case::failed; }));
    EXPECT_EQ(w.model->headerBibleLoadingState().failureMessage(), "BibleNIV.json 자료 파일을 앱에서 찾지 못했습니다.");
    EXPECT_EQ(w.model->headerBibleVerse(), HeaderBibleVerse::builtIn());
    EXPECT_EQ(w.model->headerBibleResolvedContent(), std::nullopt);
}

// The header refresh starts a load when its translation is not loaded, and the load calls
// the refresh when it ends. A header translation other than the sermon translation, a load
// that fails, and a load cancelled half way: each settles after a counted number of loads.
TEST(HeaderVerse, TheRefreshAndTheLoadNeverRestartEachOtherWithoutEnd) {
    {
        // Header NIV (its file is missing: the load stores a failure), sermon text 개역한글.
        HeaderVerseWorld w(true);
        w.model->selectHeaderBibleTranslation(BibleTranslation::niv);
        ASSERT_TRUE(pumpUntil([&] { return w.state() == HeaderBibleLoadingState::Case::failed; }));
        HeaderVerseWorld::settle();
        EXPECT_EQ(w.loads, 1);
        EXPECT_EQ(w.state(), HeaderBibleLoadingState::Case::failed);
    }
    {
        // A load held half way, then superseded by a refresh: the superseded one calls back nothing.
        HeaderVerseWorld w(true);
        w.pack->gate.close();
        w.model->setHeaderBibleTranslation(BibleTranslation::niv);
        auto first = w.model->beginInitialSermonDataLoad();
        ASSERT_TRUE(pumpUntil([&] { return w.pack->gate.arrived() >= 1; }));
        w.model->refreshHeaderBibleVerseTranslation();  // NIV not loaded yet: a second load
        EXPECT_EQ(w.loads, 2);
        w.pack->gate.open();
        waitFor(std::move(first));
        ASSERT_TRUE(pumpUntil([&] { return w.state() == HeaderBibleLoadingState::Case::failed; }));
        HeaderVerseWorld::settle();
        EXPECT_EQ(w.loads, 2);
    }
    {
        // A load cancelled half way (as a pack change does): it ends without calling back, the
        // header waits, and the next load fills it in.
        HeaderVerseWorld w(true);
        w.pack->gate.close();
        w.model->setHeaderBibleTranslation(BibleTranslation::niv);
        auto first = w.model->beginInitialSermonDataLoad();
        ASSERT_TRUE(pumpUntil([&] { return w.pack->gate.arrived() >= 1; }));
        w.model->cancelInitialSermonDataLoad();
        w.pack->gate.open();
        waitFor(std::move(first));
        HeaderVerseWorld::settle();
        EXPECT_EQ(w.loads, 1);
        EXPECT_EQ(w.state(), HeaderBibleLoadingState::Case::preparing);
        waitFor(w.model->beginInitialSermonDataLoad());
        EXPECT_EQ(w.state(), HeaderBibleLoadingState::Case::failed);
        HeaderVerseWorld::settle();
        EXPECT_EQ(w.loads, 2);
    }
}

}  // namespace
}  // namespace qm
