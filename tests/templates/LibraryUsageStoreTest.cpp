// The usage record: what a mark stores, byte for byte; records read back cleaned; an
// unreadable record never overwritten; a write failing at each step losing nothing.
#include "templates/LibraryUsageStore.h"
#include "platform/testing/MemoryUserDefaults.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

namespace qm {
namespace {

using Kind = LibraryUsageStore::CollectionKind;
const QString kKey = QString::fromLatin1(LibraryUsageStore::key);

// Builds the exact bytes a store is expected to write. The arguments are list contents already
// quoted and joined with commas, and an empty string gives an empty list. Their order is not the
// order in the JSON: recent tools come first here but last in the record, so check the position
// when adding an argument.
QByteArray record(const char* recentTools, const char* favoriteTools = "", const char* recentTemplates = "",
                  const char* favoriteTemplates = "") {
    return QByteArray("{\"version\":1,\"favoriteTemplateIDs\":[") + favoriteTemplates + "],\"recentTemplateIDs\":[" +
           recentTemplates + "],\"favoriteToolIDs\":[" + favoriteTools + "],\"recentToolIDs\":[" + recentTools + "]}";
}

// A store in memory whose writes can be made to fail at each step.
class FlakyDefaults final : public UserDefaults {
public:
    // dropsTheWrite leaves the old value in place, while storesOtherBytes replaces it with a
    // damaged one. Both happen without a sign to the caller, since set returns nothing, so a store
    // can notice them by reading the value back.
    enum class Failure { none,
                         dropsTheWrite,
                         storesOtherBytes };
    Failure failure = Failure::none;
    bool diskFails = false;  // the value is held, but flush cannot put it on disk
    // Counts the calls to flush, failed ones included, so a test can tell a change that stopped
    // before the flush from one that got as far as it.
    int flushes = 0;

    QString domainName() const override { return m_inner->domainName(); }
    std::optional<PlistValue> value(const QString& key) const override { return m_inner->value(key); }
    void set(const QString& key, const PlistValue& value) override {
        if (failure == Failure::dropsTheWrite) return;
        // Keeps the first five bytes, so a record starting with {"version" is held as {"ver, which
        // is no longer valid JSON. A store opened on it later has to treat it as unreadable.
        if (failure == Failure::storesOtherBytes) return m_inner->set(key, PlistValue::data(value.toData().left(5)));
        m_inner->set(key, value);
    }
    void remove(const QString& key) override { m_inner->remove(key); }
    Domain dictionary() const override { return m_inner->dictionary(); }
    void replaceDomain(const Domain& d) override { m_inner->replaceDomain(d); }
    // Answers from diskFails alone and does not pass the call on. The value set before a failed
    // flush therefore stays readable through value(), as when memory holds it but the disk does
    // not.
    bool flush() override {
        ++flushes;
        return !diskFails;
    }
    Domain readBackDomain() const override { return m_inner->readBackDomain(); }
    void removeDomain() override { m_inner->removeDomain(); }

private:
    std::unique_ptr<UserDefaults> m_inner = makeMemoryUserDefaults();
};

// A write result whose state is the part that varies; the message is filler that the tests here do
// not check.
ScrivelWriteResult result(ScrivelWriteState state) { return {state, QStringLiteral("메시지"), std::nullopt}; }

// The two unconfirmed results come first, on an empty store, so the missing value after them
// proves that they wrote nothing, not even an empty record. The single flush at the end belongs to
// the confirmed mark.
TEST(LibraryUsageStore, OnlyAConfirmedWriteRecordsALocalTool) {
    FlakyDefaults defaults;
    auto store = LibraryUsageStore::overDefaults(defaults);
    EXPECT_FALSE(store->markUsed(LocalEditingTool::trimLines, result(ScrivelWriteState::sentUnconfirmed)));
    EXPECT_FALSE(store->markUsed(LocalEditingTool::trimLines, result(ScrivelWriteState::failed)));
    EXPECT_FALSE(defaults.value(kKey));
    EXPECT_TRUE(store->markUsed(LocalEditingTool::trimLines, result(ScrivelWriteState::confirmed)));
    EXPECT_EQ(store->recentToolIDs(), QStringList{QStringLiteral("local:trimLines")});
    EXPECT_EQ(defaults.dataValue(kKey), record("\"local:trimLines\""));
    EXPECT_EQ(defaults.flushes, 1);
    EXPECT_FALSE(store->persistenceError());
}

TEST(LibraryUsageStore, RecentListsMoveToTheFrontWithoutDuplicatesUpToTheLimit) {
    FlakyDefaults defaults;
    LibraryUsageStore store(std::make_unique<UserDefaultsLibraryUsagePersistence>(defaults, kKey), 3);
    // With a limit of 3 the list goes a; b,a; a,b; c,a,b; d,c,a. The second a moves to the front
    // instead of being added again, and d pushes out b, which by then is the oldest.
    for (const char* id : {"local:a", "local:b", "local:a", "local:c", "local:d"})
        EXPECT_TRUE(store.markUsed(QString::fromLatin1(id), Kind::tools));
    EXPECT_EQ(store.recentToolIDs(), (QStringList{"local:d", "local:c", "local:a"}));
    // Marking a template leaves the three tool ids alone: the two kinds have lists of their own,
    // though they are stored in one record.
    EXPECT_TRUE(store.markUsed(QStringLiteral("4f2c0c2e-0000-4000-8000-000000000001"), Kind::templates));
    EXPECT_EQ(store.recentTemplateIDs(), QStringList{"4f2c0c2e-0000-4000-8000-000000000001"});
    EXPECT_EQ(defaults.dataValue(kKey), record("\"local:d\",\"local:c\",\"local:a\"", "",
                                               "\"4f2c0c2e-0000-4000-8000-000000000001\""));
}

TEST(LibraryUsageStore, AStoredRecordIsReadCleanedAndNotWrittenBack) {
    FlakyDefaults defaults;
    // This record differs from what the store writes in several ways: key order, a line break,
    // version 7, an unknown field and repeated ids. All of these are accepted, in contrast to the
    // wrong types and missing lists in the next test.
    const QByteArray stored = R"({"recentToolIDs":["local:a","local:a","local:b","local:c"],"favoriteToolIDs":["ai:번역","local:b","ai:번역"],
        "recentTemplateIDs":[],"favoriteTemplateIDs":["x"],"version":7,"extra":true})";
    defaults.set(kKey, PlistValue::data(stored));
    LibraryUsageStore store(std::make_unique<UserDefaultsLibraryUsagePersistence>(defaults, kKey), 2);
    // The limit of 2 applies after repeats are removed: a,a,b,c becomes a,b,c and is then cut to
    // a,b.
    EXPECT_EQ(store.recentToolIDs(), (QStringList{"local:a", "local:b"}));
    EXPECT_EQ(store.favoriteToolIDs(), (QSet<QString>{QStringLiteral("ai:번역"), QStringLiteral("local:b")}));
    EXPECT_EQ(defaults.dataValue(kKey), stored);
    // The next write keeps the favourites, sorted by code point.
    EXPECT_TRUE(store.markUsed(QStringLiteral("local:c"), Kind::tools));
    // The write replaces the whole record: the version is 1 again, the unknown field is gone and
    // local:b has dropped out of the recent list. The favourites survive because they were loaded,
    // including the template x that this test does not otherwise touch.
    EXPECT_EQ(defaults.dataValue(kKey), QByteArray(record("\"local:c\",\"local:a\"", "\"ai:번역\",\"local:b\"", "", "\"x\"")));
}

TEST(LibraryUsageStore, AnUnreadableRecordIsKeptAndChangesAreRefused) {
    // In order: a value of the wrong type, broken JSON, a record without recentToolIDs, a number
    // inside a list, and a version given as text. One bad part makes the whole record unreadable;
    // the good lists beside it are not taken over.
    const std::vector<PlistValue> unreadable{
        PlistValue(QStringLiteral("a text, not bytes")),
        PlistValue::data("{not json"),
        PlistValue::data(R"({"version":1,"favoriteTemplateIDs":[],"recentTemplateIDs":[],"favoriteToolIDs":[]})"),
        PlistValue::data(R"({"version":1,"favoriteTemplateIDs":[],"recentTemplateIDs":[],"favoriteToolIDs":[],"recentToolIDs":[3]})"),
        PlistValue::data(R"({"version":"1","favoriteTemplateIDs":[],"recentTemplateIDs":[],"favoriteToolIDs":[],"recentToolIDs":[]})"),
    };
    for (const PlistValue& value : unreadable) {
        FlakyDefaults defaults;
        defaults.set(kKey, value);
        auto store = LibraryUsageStore::overDefaults(defaults);
        EXPECT_EQ(store->persistenceError(), QStringLiteral("즐겨찾기와 최근 사용 기록을 읽지 못했습니다. 기존 기록은 그대로 두었습니다."));
        EXPECT_FALSE(store->markUsed(LocalEditingTool::trimLines, result(ScrivelWriteState::confirmed)));
        EXPECT_TRUE(store->recentToolIDs().isEmpty());
        // Compares the plist value itself and not just its bytes, so the first case also shows
        // that the text was not turned into data.
        EXPECT_EQ(defaults.value(kKey), value);
    }
}

TEST(LibraryUsageStore, AWriteFailingAtEachStepLosesNothing) {
    for (const auto failure : {FlakyDefaults::Failure::dropsTheWrite, FlakyDefaults::Failure::storesOtherBytes}) {
        FlakyDefaults defaults;
        auto store = LibraryUsageStore::overDefaults(defaults);
        // A good mark before the fault gives the store something to lose, and accounts for the one
        // flush expected further down.
        ASSERT_TRUE(store->markUsed(QStringLiteral("local:a"), Kind::tools));
        defaults.failure = failure;
        EXPECT_FALSE(store->markUsed(QStringLiteral("local:b"), Kind::tools));
        EXPECT_EQ(store->persistenceError(), QStringLiteral("즐겨찾기와 최근 사용 기록을 저장하지 못했습니다."));
        EXPECT_EQ(store->recentToolIDs(), QStringList{"local:a"});  // what was shown stays
        EXPECT_EQ(defaults.flushes, 1);                             // no flush after a bad read-back
        defaults.failure = FlakyDefaults::Failure::none;
        // After storesOtherBytes the defaults hold five broken bytes at this point. The mark still
        // succeeds and its record still contains local:a, so an open store builds the new record
        // from its own lists and not from what is stored.
        EXPECT_TRUE(store->markUsed(QStringLiteral("local:b"), Kind::tools));
        EXPECT_FALSE(store->persistenceError());
        EXPECT_EQ(defaults.dataValue(kKey), record("\"local:b\",\"local:a\""));
    }
}

TEST(LibraryUsageStore, ARecordThatCannotReachTheDiskIsReportedAndNotShown) {
    FlakyDefaults defaults;
    auto store = LibraryUsageStore::overDefaults(defaults);
    ASSERT_TRUE(store->toggle(QStringLiteral("local:trimLines"), Kind::tools));
    // From here set still takes the value and the read-back matches, so the flush is the one step
    // left that can refuse the change.
    defaults.diskFails = true;
    EXPECT_FALSE(store->toggle(QStringLiteral("ai:번역"), Kind::tools));
    EXPECT_EQ(store->persistenceError(), QStringLiteral("즐겨찾기와 최근 사용 기록을 저장하지 못했습니다."));
    EXPECT_EQ(store->favoriteToolIDs(), QSet<QString>{QStringLiteral("local:trimLines")});
    defaults.diskFails = false;
    // This repeats the toggle that failed and must add the id. Had the failed attempt stayed in
    // the store's set, the second toggle would have removed it again.
    EXPECT_TRUE(store->toggle(QStringLiteral("ai:번역"), Kind::tools));
    EXPECT_EQ(store->favoriteToolIDs(), (QSet<QString>{QStringLiteral("local:trimLines"), QStringLiteral("ai:번역")}));
    // What the next start reads.
    EXPECT_EQ(LibraryUsageStore::overDefaults(defaults)->favoriteToolIDs(),
              (QSet<QString>{QStringLiteral("local:trimLines"), QStringLiteral("ai:번역")}));
}

TEST(LibraryUsageStore, FavouritesToggleAndAConfirmedAIRunIsRecorded) {
    FlakyDefaults defaults;
    auto store = LibraryUsageStore::overDefaults(defaults);
    EXPECT_TRUE(store->toggle(QStringLiteral("local:trimLines"), Kind::tools));
    EXPECT_TRUE(store->toggle(QStringLiteral("ai:윤문"), Kind::tools));
    EXPECT_TRUE(store->toggle(QStringLiteral("4f2c0c2e-0000-4000-8000-000000000001"), Kind::templates));
    // The favourites come out sorted, ai:윤문 before local:trimLines, although they were toggled the
    // other way round. A set has no order of its own, so sorting is what makes the bytes
    // predictable.
    EXPECT_EQ(defaults.dataValue(kKey), record("", "\"ai:윤문\",\"local:trimLines\"", "",
                                               "\"4f2c0c2e-0000-4000-8000-000000000001\""));
    EXPECT_TRUE(store->toggle(QStringLiteral("local:trimLines"), Kind::tools));
    EXPECT_EQ(store->favoriteToolIDs(), QSet<QString>{QStringLiteral("ai:윤문")});
    EXPECT_FALSE(store->markUsed(AIToolKind::polish, result(ScrivelWriteState::sentUnconfirmed)));
    EXPECT_TRUE(store->markUsed(AIToolKind::polish, result(ScrivelWriteState::confirmed)));
    // A confirmed run of polish is recorded under ai:윤문, the same id the favourites use. Being in
    // one list does not affect the other: the id now stands in both.
    EXPECT_EQ(defaults.dataValue(kKey), record("\"ai:윤문\"", "\"ai:윤문\"", "",
                                               "\"4f2c0c2e-0000-4000-8000-000000000001\""));
}

TEST(LibraryUsageStore, PruneKeepsValidIdsInOrderAndWritesOnlyWhenSomethingGoes) {
    FlakyDefaults defaults;
    // Each of the first three lists holds one id that can go; the favourite template t1 is there
    // to show that a valid id stays.
    const QByteArray stored = record("\"local:c\",\"local:gone\",\"local:a\"", "\"ai:없음\",\"local:a\"", "\"t-gone\",\"t1\"", "\"t1\"");
    defaults.set(kKey, PlistValue::data(stored));
    auto store = LibraryUsageStore::overDefaults(defaults);
    const QSet<QString> tools{QStringLiteral("local:a"), QStringLiteral("local:c")};

    // Without a template set the template lists stay as they are.
    EXPECT_TRUE(store->prune(std::nullopt, tools));
    // Tools outside the given set leave both tool lists, and c,a keep their order. The template
    // t-gone is still there because no template set was given.
    EXPECT_EQ(defaults.dataValue(kKey), record("\"local:c\",\"local:a\"", "\"local:a\"", "\"t-gone\",\"t1\"", "\"t1\""));
    EXPECT_EQ(defaults.flushes, 1);

    // Nothing left to remove: no write, and an earlier message is not cleared.
    defaults.failure = FlakyDefaults::Failure::dropsTheWrite;
    // This failed toggle is here to leave an error message behind, so the prune after it can show
    // that it does not touch the message.
    EXPECT_FALSE(store->toggle(QStringLiteral("local:c"), Kind::tools));
    defaults.failure = FlakyDefaults::Failure::none;
    // Returns true although nothing is written: having nothing to remove counts as success. The
    // flush count stays at 1 and the message stays, since no write took place that could show
    // saving works again.
    EXPECT_TRUE(store->prune(std::nullopt, tools));
    EXPECT_EQ(defaults.flushes, 1);
    EXPECT_EQ(store->persistenceError(), QStringLiteral("즐겨찾기와 최근 사용 기록을 저장하지 못했습니다."));

    // An empty tool set means that no tool is valid, so both tool lists are emptied. That differs
    // from nullopt for the templates, which means leave them alone; passing an empty set for lists
    // not yet known would wipe them.
    EXPECT_TRUE(store->prune(QSet<QString>{QStringLiteral("t1")}, {}));
    EXPECT_EQ(defaults.dataValue(kKey), record("", "", "\"t1\"", "\"t1\""));
}

TEST(LibraryUsageStore, ALockedStoreRefusesEveryChangeUntilAResetSucceeds) {
    FlakyDefaults defaults;
    const PlistValue unreadable = PlistValue::data("{not json");
    defaults.set(kKey, unreadable);
    auto store = LibraryUsageStore::overDefaults(defaults);
    EXPECT_FALSE(store->toggle(QStringLiteral("local:a"), Kind::tools));
    // Nothing could be pruned from the empty lists of a locked store, yet the answer is false, so
    // the lock is checked before the question whether anything has to go.
    EXPECT_FALSE(store->prune(std::nullopt, {}));
    EXPECT_FALSE(store->markUsed(AIToolKind::polish, result(ScrivelWriteState::confirmed)));
    EXPECT_EQ(defaults.value(kKey), unreadable);
    EXPECT_EQ(defaults.flushes, 0);

    defaults.failure = FlakyDefaults::Failure::dropsTheWrite;
    // A reset has to pass the same write and read-back as other changes. When it fails, the
    // message changes from the reading error to the saving error, but the lock remains.
    EXPECT_FALSE(store->resetAfterPersistenceError());
    EXPECT_EQ(store->persistenceError(), QStringLiteral("즐겨찾기와 최근 사용 기록을 저장하지 못했습니다."));
    EXPECT_FALSE(store->toggle(QStringLiteral("local:a"), Kind::tools));  // still locked

    defaults.failure = FlakyDefaults::Failure::none;
    EXPECT_TRUE(store->resetAfterPersistenceError());
    EXPECT_FALSE(store->persistenceError());
    // The reset writes an empty record with version 1 and does not delete the key, so the next
    // start finds a readable record.
    EXPECT_EQ(defaults.dataValue(kKey), record(""));
    EXPECT_TRUE(store->toggle(QStringLiteral("local:a"), Kind::tools));
    EXPECT_EQ(defaults.dataValue(kKey), record("", "\"local:a\""));
}

// Each change the workspace makes, cut short at the write or at the read-back: the record
// on disk and what the screen shows are still the last good ones.
TEST(LibraryUsageStore, AToggleAPruneOrAResetFailingAtEachStepLosesNothing) {
    // Every list is filled, so a failed change that cleared or altered any of them would show in
    // the checks below.
    const QByteArray good = record("\"local:a\",\"local:b\"", "\"local:a\"", "\"t1\"", "\"t1\"");
    // Each change would really alter the good record: the toggle adds local:b, the prune drops
    // local:a and both template lists, and the reset empties everything. A change with nothing to
    // do would return true without a write and prove nothing.
    const struct {
        const char* name;
        std::function<bool(LibraryUsageStore&)> change;
    } changes[] = {
        {"toggle", [](LibraryUsageStore& s) { return s.toggle(QStringLiteral("local:b"), Kind::tools); }},
        {"prune", [](LibraryUsageStore& s) { return s.prune(QSet<QString>{}, {QStringLiteral("local:b")}); }},
        {"reset", [](LibraryUsageStore& s) { return s.resetAfterPersistenceError(); }},
    };
    for (const auto& change : changes)
        for (const auto failure : {FlakyDefaults::Failure::dropsTheWrite, FlakyDefaults::Failure::storesOtherBytes}) {
            SCOPED_TRACE(change.name);
            FlakyDefaults defaults;
            // Set directly and not through a store, so no flush has happened yet and the count of
            // 0 further down speaks for the failed change alone.
            defaults.set(kKey, PlistValue::data(good));
            auto store = LibraryUsageStore::overDefaults(defaults);
            defaults.failure = failure;
            EXPECT_FALSE(change.change(*store));
            EXPECT_EQ(store->persistenceError(), QStringLiteral("즐겨찾기와 최근 사용 기록을 저장하지 못했습니다."));
            EXPECT_EQ(store->recentToolIDs(), (QStringList{"local:a", "local:b"}));
            EXPECT_EQ(store->favoriteToolIDs(), QSet<QString>{QStringLiteral("local:a")});
            EXPECT_EQ(store->recentTemplateIDs(), QStringList{"t1"});
            EXPECT_EQ(defaults.flushes, 0);
            // The next start reads the last good record (or, after a half-written value, refuses
            // to overwrite it and says so).
            defaults.failure = FlakyDefaults::Failure::none;
            if (failure == FlakyDefaults::Failure::dropsTheWrite) {
                EXPECT_EQ(defaults.dataValue(kKey), good);
            } else {
                // A second store is needed to see what is on record: the first one still holds the
                // good lists in memory, while this one has to load the five broken bytes and
                // locks.
                auto next = LibraryUsageStore::overDefaults(defaults);
                EXPECT_TRUE(next->persistenceError());
                EXPECT_FALSE(next->toggle(QStringLiteral("local:z"), Kind::tools));
            }
            // The same change succeeds once writing works again.
            EXPECT_TRUE(change.change(*store));
            EXPECT_FALSE(store->persistenceError());
        }
}

// The in-memory store made to fail at the read-back, at the flush, or holding text instead of
// bytes; then the plist file store itself.
TEST(LibraryUsageStore, EveryChangeStandsOnlyOnceReadBackAndFlushed) {
    const struct {
        const char* name;
        std::function<void(MemoryUserDefaultsFaults&)> fault;
    } rows[] = {
        {"the read-back differs",
         [](MemoryUserDefaultsFaults& f) {
             // The hook stands between the stored value and the reader. The added space leaves the
             // JSON just as valid, so a check that merely parsed the read-back would pass; the
             // bytes themselves must match.
             f.readBack = [](const QString&, const std::optional<PlistValue>& stored) -> std::optional<PlistValue> {
                 if (!stored) return stored;
                 return PlistValue::data(stored->toData() + " ");
             };
         }},
        {"the read-back is missing",
         [](MemoryUserDefaultsFaults& f) {
             f.readBack = [](const QString&, const std::optional<PlistValue>&) { return std::optional<PlistValue>(); };
         }},
        {"the flush fails", [](MemoryUserDefaultsFaults& f) { f.flushFails = true; }},
    };
    const QString template1 = QStringLiteral("4f2c0c2e-0000-4000-8000-000000000001");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The test keeps its own pointer to the faults, so it can switch them on after two good
        // writes and clear them later while the store stays open.
        const auto faults = std::make_shared<MemoryUserDefaultsFaults>();
        const auto defaults = makeMemoryUserDefaults(QStringLiteral("usage"), faults);
        auto store = LibraryUsageStore::overDefaults(*defaults);
        ASSERT_TRUE(store->toggle(template1, Kind::templates));
        ASSERT_TRUE(store->markUsed(template1, Kind::templates));
        row.fault(*faults);
        // This toggle would remove template1 and the prune below would empty both template lists,
        // so finding the id still in both shows that neither change was kept.
        EXPECT_FALSE(store->toggle(template1, Kind::templates));
        EXPECT_FALSE(store->markUsed(QStringLiteral("local:a"), Kind::tools));
        EXPECT_FALSE(store->prune(QSet<QString>{}, {}));
        EXPECT_EQ(store->persistenceError(), QStringLiteral("즐겨찾기와 최근 사용 기록을 저장하지 못했습니다."));
        EXPECT_EQ(store->favoriteTemplateIDs(), QSet<QString>{template1});
        EXPECT_EQ(store->recentTemplateIDs(), QStringList{template1});
        EXPECT_TRUE(store->recentToolIDs().isEmpty());
        *faults = {};
        EXPECT_TRUE(store->markUsed(QStringLiteral("local:a"), Kind::tools));
        EXPECT_FALSE(store->persistenceError());
    }
}

TEST(LibraryUsageStore, AValueStoredAsTextLocksUntilTheReset) {
    const auto defaults = makeMemoryUserDefaults(QStringLiteral("usage"));
    // The text is a perfectly valid record, so it is the stored type and not the content that
    // locks the store.
    defaults->set(kKey, PlistValue(QString::fromUtf8(record(""))));
    auto store = LibraryUsageStore::overDefaults(*defaults);
    EXPECT_EQ(store->persistenceError(), QStringLiteral("즐겨찾기와 최근 사용 기록을 읽지 못했습니다. 기존 기록은 그대로 두었습니다."));
    EXPECT_FALSE(store->markUsed(QStringLiteral("t1"), Kind::templates));
    EXPECT_FALSE(store->toggle(QStringLiteral("t1"), Kind::templates));
    EXPECT_EQ(defaults->stringValue(kKey), QString::fromUtf8(record("")));
    EXPECT_TRUE(store->resetAfterPersistenceError());
    // The reset replaces the text with bytes under the same key. Until then the value could still
    // be read as a string, which shows that the refused changes left it alone.
    EXPECT_EQ(defaults->dataValue(kKey), record(""));
    EXPECT_TRUE(store->markUsed(QStringLiteral("t1"), Kind::templates));
}

// The same padded form as a UUID without braces. The padding makes text order equal number order:
// 3, 9 and 12 sort in that order, while unpadded 12 would come before 3.
QString templateID(int n) { return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')); }

TEST(LibraryUsageStore, OverThePlistFileTheThirteenthMarkDropsTheOldest) {
    QTemporaryDir folder;
    {
        // The inner block ends this store and its defaults before the file is opened again, so the
        // second half reads from the folder and not from objects still alive.
        const auto defaults = openFileUserDefaults(QStringLiteral("kr.quillmere.usage-test"), folder.path());
        auto store = LibraryUsageStore::overDefaults(*defaults);
        // The default limit is 12, so the thirteenth mark pushes out number 1 and leaves 13 down
        // to 2.
        for (int n = 1; n <= 13; ++n) ASSERT_TRUE(store->markUsed(templateID(n), Kind::templates));
        ASSERT_EQ(store->recentTemplateIDs().size(), 12);
        EXPECT_EQ(store->recentTemplateIDs().front(), templateID(13));
        EXPECT_EQ(store->recentTemplateIDs().back(), templateID(2));
        // Toggling twice gives back the set it started from; the stored favourites are sorted.
        for (const int n : {9, 3, 12}) ASSERT_TRUE(store->toggle(templateID(n), Kind::templates));
        ASSERT_TRUE(store->toggle(templateID(3), Kind::templates));
        ASSERT_TRUE(store->toggle(templateID(3), Kind::templates));
        EXPECT_EQ(store->favoriteTemplateIDs(), (QSet<QString>{templateID(3), templateID(9), templateID(12)}));
    }
    // A new run reads the file.
    const auto defaults = openFileUserDefaults(QStringLiteral("kr.quillmere.usage-test"), folder.path());
    QStringList recent;
    // Rebuilds the expected list newest first, from 13 down to 2, with each id in quotes as
    // record() needs it.
    for (int n = 13; n >= 2; --n) recent << QStringLiteral("\"") + templateID(n) + u'"';
    // A missing value becomes an empty text and so fails the comparison without reading an empty
    // optional.
    EXPECT_EQ(defaults->dataValue(kKey).value_or(QByteArray()).toStdString(),
              QByteArray(record("", "", recent.join(u',').toUtf8().constData(),
                                "\"00000000-0000-4000-8000-000000000003\",\"00000000-0000-4000-8000-000000000009\","
                                "\"00000000-0000-4000-8000-000000000012\""))
                  .toStdString());
    auto store = LibraryUsageStore::overDefaults(*defaults);
    EXPECT_EQ(store->recentTemplateIDs().front(), templateID(13));
}

TEST(LibraryUsageStore, TwentyIdsWithRepeatsLoadAsTheFirstTwelveDistinct) {
    const auto defaults = makeMemoryUserDefaults(QStringLiteral("usage"));
    // Repeats must go before the list is cut. The first twelve entries hold just nine distinct
    // ids, t1 to t9, so cutting first would lose t10, t11 and t12.
    const QByteArray bytes = R"({"version":7,"favoriteTemplateIDs":[],"recentTemplateIDs":)"
                             R"(["t1","t2","t1","t3","t2","t4","t5","t6","t5","t7","t8","t9","t10","t11","t12","t13","t14","t1","t15","t16"],)"
                             R"("favoriteToolIDs":[],"recentToolIDs":[]})";
    defaults->set(kKey, PlistValue::data(bytes));
    auto store = LibraryUsageStore::overDefaults(*defaults);
    EXPECT_FALSE(store->persistenceError());
    EXPECT_EQ(store->recentTemplateIDs(),
              (QStringList{"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10", "t11", "t12"}));
    EXPECT_EQ(defaults->dataValue(kKey), bytes);  // not written back
}

// A limit of 0 or -5 acts as 1: the second mark replaces the first, and the newest id is kept
// instead of none.
TEST(LibraryUsageStore, ALimitBelowOneHoldsOne) {
    for (const int limit : {0, -5}) {
        const auto defaults = makeMemoryUserDefaults(QStringLiteral("usage"));
        LibraryUsageStore store(std::make_unique<UserDefaultsLibraryUsagePersistence>(*defaults, kKey), limit);
        ASSERT_TRUE(store.markUsed(QStringLiteral("t1"), Kind::templates));
        ASSERT_TRUE(store.markUsed(QStringLiteral("t2"), Kind::templates));
        EXPECT_EQ(store.recentTemplateIDs(), QStringList{QStringLiteral("t2")});
    }
}

}  // namespace
}  // namespace qm
