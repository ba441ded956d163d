// The usage record: what a mark stores, byte for byte; records read back cleaned; an
// unreadable record never overwritten; a write failing at each step losing nothing.
#include "templates/LibraryUsageStore.h"
#include "platform/testing/MemoryUserDefaults.h"
#include <gtest/gtest.h>

namespace qm {
namespace {

using Kind = LibraryUsageStore::CollectionKind;
const QString kKey = QString::fromLatin1(LibraryUsageStore::key);

QByteArray record(const char* recentTools, const char* favoriteTools = "", const char* recentTemplates = "",
                  const char* favoriteTemplates = "") {
    return QByteArray("{\"version\":1,\"favoriteTemplateIDs\":[") + favoriteTemplates + "],\"recentTemplateIDs\":[" +
           recentTemplates + "],\"favoriteToolIDs\":[" + favoriteTools + "],\"recentToolIDs\":[" + recentTools + "]}";
}

// A store in memory whose writes can be made to fail at each step.
class FlakyDefaults final : public UserDefaults {
public:
    enum class Failure { none, dropsTheWrite, storesOtherBytes };
    Failure failure = Failure::none;
    int flushes = 0;

    QString domainName() const override { return m_inner->domainName(); }
    std::optional<PlistValue> value(const QString& key) const override { return m_inner->value(key); }
    void set(const QString& key, const PlistValue& value) override {
        if (failure == Failure::dropsTheWrite) return;
        if (failure == Failure::storesOtherBytes) return m_inner->set(key, PlistValue::data(value.toData().left(5)));
        m_inner->set(key, value);
    }
    void remove(const QString& key) override { m_inner->remove(key); }
    Domain dictionary() const override { return m_inner->dictionary(); }
    void replaceDomain(const Domain& d) override { m_inner->replaceDomain(d); }
    void flush() override { ++flushes; }
    void removeDomain() override { m_inner->removeDomain(); }

private:
    std::unique_ptr<UserDefaults> m_inner = makeMemoryUserDefaults();
};

ScrivelWriteResult result(ScrivelWriteState state) { return {state, QStringLiteral("메시지"), std::nullopt}; }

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
    for (const char* id : {"local:a", "local:b", "local:a", "local:c", "local:d"})
        EXPECT_TRUE(store.markUsed(QString::fromLatin1(id), Kind::tools));
    EXPECT_EQ(store.recentToolIDs(), (QStringList{"local:d", "local:c", "local:a"}));
    EXPECT_TRUE(store.markUsed(QStringLiteral("4f2c0c2e-0000-4000-8000-000000000001"), Kind::templates));
    EXPECT_EQ(store.recentTemplateIDs(), QStringList{"4f2c0c2e-0000-4000-8000-000000000001"});
    EXPECT_EQ(defaults.dataValue(kKey), record("\"local:d\",\"local:c\",\"local:a\"", "",
                                              "\"4f2c0c2e-0000-4000-8000-000000000001\""));
}

TEST(LibraryUsageStore, AStoredRecordIsReadCleanedAndNotWrittenBack) {
    FlakyDefaults defaults;
    const QByteArray stored = R"({"recentToolIDs":["local:a","local:a","local:b","local:c"],"favoriteToolIDs":["ai:번역","local:b","ai:번역"],
        "recentTemplateIDs":[],"favoriteTemplateIDs":["x"],"version":7,"extra":true})";
    defaults.set(kKey, PlistValue::data(stored));
    LibraryUsageStore store(std::make_unique<UserDefaultsLibraryUsagePersistence>(defaults, kKey), 2);
    EXPECT_EQ(store.recentToolIDs(), (QStringList{"local:a", "local:b"}));
    EXPECT_EQ(store.favoriteToolIDs(), (QSet<QString>{QStringLiteral("ai:번역"), QStringLiteral("local:b")}));
    EXPECT_EQ(defaults.dataValue(kKey), stored);
    // The next write keeps the favourites, sorted by code point.
    EXPECT_TRUE(store.markUsed(QStringLiteral("local:c"), Kind::tools));
    EXPECT_EQ(defaults.dataValue(kKey), QByteArray(record("\"local:c\",\"local:a\"", "\"ai:번역\",\"local:b\"", "", "\"x\"")));
}

TEST(LibraryUsageStore, AnUnreadableRecordIsKeptAndChangesAreRefused) {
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
        EXPECT_EQ(defaults.value(kKey), value);
    }
}

TEST(LibraryUsageStore, AWriteFailingAtEachStepLosesNothing) {
    for (const auto failure : {FlakyDefaults::Failure::dropsTheWrite, FlakyDefaults::Failure::storesOtherBytes}) {
        FlakyDefaults defaults;
        auto store = LibraryUsageStore::overDefaults(defaults);
        ASSERT_TRUE(store->markUsed(QStringLiteral("local:a"), Kind::tools));
        defaults.failure = failure;
        EXPECT_FALSE(store->markUsed(QStringLiteral("local:b"), Kind::tools));
        EXPECT_EQ(store->persistenceError(), QStringLiteral("즐겨찾기와 최근 사용 기록을 저장하지 못했습니다."));
        EXPECT_EQ(store->recentToolIDs(), QStringList{"local:a"});   // what was shown stays
        EXPECT_EQ(defaults.flushes, 1);                               // no flush after a bad read-back
        defaults.failure = FlakyDefaults::Failure::none;
        EXPECT_TRUE(store->markUsed(QStringLiteral("local:b"), Kind::tools));
        EXPECT_FALSE(store->persistenceError());
        EXPECT_EQ(defaults.dataValue(kKey), record("\"local:b\",\"local:a\""));
    }
}

}  // namespace
}  // namespace qm
