// The calendar preferences: what a stored record loads as, that loading never writes, the
// bytes and the one notification of every save, the engine settings, and a failing write.
#include "CalendarTestWorld.h"
#include "church-calendar-engine/CCImportantObservance.h"
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::test;

namespace {
using Mode = ChurchCalendarDisplayMode;
using Bible = ChurchCalendarBibleMode;
using Kind = ChurchCalendarReadingKind;
}  // namespace

// A record is taken whole or not at all: one missing or malformed field makes load() return the
// complete defaults, never a mix of stored and default values.
TEST(ChurchCalendarPreferences, LoadRows) {
    const ChurchCalendarPreferences defaults{true, Mode::importantOnly, true, {}, Bible::existingBible, Kind::gospel};
    const QByteArray full =
        R"({"isEnabled":false,"displayMode":"all","usesDefaultImportantList":false,)"
        R"("importantCommemorationIDs":["easter","christmas","easter"],"bibleMode":"lectionary","readingKind":"psalm","extra":1})";
    // The stored list names "easter" twice and the loaded one holds it once. Each field here
    // differs from the defaults, so a field that was not decoded would show.
    const ChurchCalendarPreferences decoded{false, Mode::all, false, {"easter", "christmas"}, Bible::lectionary, Kind::psalm};
    struct Row {
        const char* name;
        std::optional<QByteArray> stored;
        ChurchCalendarPreferences expected;
    };
    // The damaged records carry non-default values in their sound fields, so a partial decode
    // could not pass for the defaults. Matching is strict: "Psalm" is not "psalm", and the number
    // 1 is not accepted as true.
    const std::vector<Row> rows{
        {"nothing stored", std::nullopt, defaults},
        {"empty object", QByteArray("{}"), defaults},
        {"ids missing", R"({"isEnabled":false,"displayMode":"all","usesDefaultImportantList":false,"bibleMode":"lectionary","readingKind":"psalm"})", defaults},
        {"unknown reading kind", R"({"isEnabled":false,"displayMode":"all","usesDefaultImportantList":false,"importantCommemorationIDs":[],"bibleMode":"lectionary","readingKind":"Psalm"})", defaults},
        {"number for a boolean", R"({"isEnabled":1,"displayMode":"all","usesDefaultImportantList":false,"importantCommemorationIDs":[],"bibleMode":"lectionary","readingKind":"psalm"})", defaults},
        {"number among the ids", R"({"isEnabled":false,"displayMode":"all","usesDefaultImportantList":false,"importantCommemorationIDs":[1],"bibleMode":"lectionary","readingKind":"psalm"})", defaults},
        {"not JSON", QByteArray("isEnabled=false"), defaults},
        {"complete record, extra key ignored, repeats collapse", full, decoded},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new world for each row keeps one row's record from being read by the next.
        PreferencesWorld w;
        if (r.stored) w.storeRaw(*r.stored);
        EXPECT_EQ(w.store.load(), r.expected);
    }
    // A string where the record's bytes belong reads as nothing stored.
    PreferencesWorld w;
    // These are the bytes that decoded properly in the last row, so only the stored type, string
    // instead of data, can lead to the defaults.
    w.defaults->set(QLatin1String(churchCalendarPreferencesKey), PlistValue(QString::fromLatin1(full)));
    EXPECT_EQ(w.store.load(), defaults);
}

TEST(ChurchCalendarPreferences, LoadNeverWrites) {
    PreferencesWorld w;
    // An empty object loads as the defaults but is not a complete record, so a load that
    // normalised or repaired what it found would show up as a write or as changed bytes.
    w.storeRaw("{}");
    // Counting starts after the record is placed, so that write is not included.
    SignalCount writes(w.defaults.get(), &UserDefaults::valueChanged);
    w.store.load();
    w.store.load();
    EXPECT_EQ(writes.count, 0);
    EXPECT_EQ(w.defaults->dataValue(QLatin1String(churchCalendarPreferencesKey)), QByteArray("{}"));
    EXPECT_EQ(w.posted.size(), 0);
}

TEST(ChurchCalendarPreferences, EverySaveWritesAndPostsOnce) {
    PreferencesWorld w;
    // The ids are given out of alphabetical order on purpose; the stored bytes below list "easter"
    // before "lent".
    const ChurchCalendarPreferences p{true, Mode::importantOnly, false, {"lent", "easter"}, Bible::lectionary, Kind::all};
    w.store.save(p);
    ASSERT_EQ(w.posted.size(), 1);
    // The notification name and the storage key are spelled out here instead of using the
    // constants, so changing either constant fails the test. A changed key would leave records
    // already stored under the old one unread.
    EXPECT_EQ(w.posted[0], QStringLiteral("Quillmere.ChurchCalendarSettingsDidChange"));
    // The JSON is compact, with its keys and the ids both in alphabetical order, so the stored
    // bytes do not depend on the order in which the ids were given.
    EXPECT_EQ(w.defaults->dataValue(QStringLiteral("Quillmere.churchCalendar.preferences.v1")),
              QByteArray(R"({"bibleMode":"lectionary","displayMode":"importantOnly","importantCommemorationIDs":["easter","lent"],)"
                         R"("isEnabled":true,"readingKind":"all","usesDefaultImportantList":false})"));
    EXPECT_EQ(w.store.load(), p);
    // The same value again: written again, posted again.
    SignalCount writes(w.defaults.get(), &UserDefaults::valueChanged);
    w.store.save(p);
    EXPECT_EQ(writes.count, 1);
    EXPECT_EQ(w.posted.size(), 2);
}

// The notification arrives before save() returns, on the saving thread.
TEST(ChurchCalendarPreferences, NotificationIsPostedSynchronouslyAfterTheWrite) {
    PreferencesWorld w;
    std::optional<ChurchCalendarPreferences> seen;
    // The subscriber reads the store back from inside the notification. Were the post to come
    // before the write, it would load the defaults, where isEnabled is true.
    w.hub.subscribe(QLatin1String(scrivelChurchCalendarSettingsDidChange), &w.hub, [&](const QVariantMap&) { seen = w.store.load(); });
    ChurchCalendarPreferences p;
    p.isEnabled = false;
    w.store.save(p);
    // No event loop runs between save() and this check, so a queued delivery would leave this
    // empty.
    ASSERT_TRUE(seen);
    EXPECT_FALSE(seen->isEnabled);
}

TEST(ChurchCalendarPreferences, EngineSettings) {
    struct Row {
        Kind kind;
        CCReadingKind engine;
    };
    // The engine setting holds a single reading, so "all" has to map to one of them, the gospel;
    // the other kinds map one to one.
    for (const Row& r : {Row{Kind::all, CCReadingKind::gospel}, Row{Kind::oldTestamentOrActs, CCReadingKind::first},
                         Row{Kind::psalm, CCReadingKind::psalm}, Row{Kind::epistle, CCReadingKind::epistle},
                         Row{Kind::gospel, CCReadingKind::gospel}}) {
        ChurchCalendarPreferences p;
        p.readingKind = r.kind;
        EXPECT_EQ(p.ccSettings().readingKind, r.engine) << rawValue(r.kind).toStdString();
    }
    // The own list is filled while the default list is in force, which shows that the flag decides
    // and not whether the own list is empty.
    ChurchCalendarPreferences p{false, Mode::all, true, {"mine"}, Bible::lectionary, Kind::psalm};
    CCSettings s = p.ccSettings();
    EXPECT_FALSE(s.isEnabled);
    EXPECT_EQ(s.displayMode, CCDisplayMode::all);
    EXPECT_EQ(s.verseMode, CCVerseMode::lectionary);
    // The default list in force: the 25 built-in ids, whatever the own list holds.
    EXPECT_EQ(s.importantIDs.size(), 25);
    EXPECT_TRUE(s.importantIDs.contains(QStringLiteral("easter")));
    EXPECT_FALSE(s.importantIDs.contains(QStringLiteral("mine")));
    EXPECT_EQ(s.importantIDs, CCImportantObservance::defaultIDs());
    // Only the flag changes for the list: "mine" was kept in the preferences all along and now
    // replaces the built-in ids entirely.
    p.usesDefaultImportantList = false;
    p.displayMode = Mode::importantOnly;
    p.bibleMode = Bible::existingBible;
    s = p.ccSettings();
    EXPECT_EQ(s.importantIDs, QSet<QString>{QStringLiteral("mine")});
    EXPECT_EQ(s.displayMode, CCDisplayMode::important);
    EXPECT_EQ(s.verseMode, CCVerseMode::existing);
}

namespace {

// Keeps a record and refuses writes once told to, as a full disk would.
class FailingPersistence : public ChurchCalendarPreferencesPersisting {
public:
    std::optional<QByteArray> data(const QString& key) const override {
        auto it = m_values.find(key);
        return it == m_values.end() ? std::nullopt : std::optional<QByteArray>(it->second);
    }
    void setData(const std::optional<QByteArray>& bytes, const QString& key) override {
        // Throwing before the map is touched is what keeps the earlier bytes readable after a
        // refused write.
        if (failing) throw std::runtime_error("disk full");
        // No bytes means the entry is removed, so a later data() call returns nullopt, not an
        // empty array.
        if (bytes) m_values[key] = *bytes;
        else m_values.erase(key);
    }
    bool failing = false;

private:
    std::map<QString, QByteArray> m_values;
};

}  // namespace

// The store has one write step; failing it keeps the earlier record and announces nothing.
TEST(ChurchCalendarPreferences, AFailedWriteLosesNothing) {
    // The test and the store share this object, so the test can switch failures on and off after
    // the store is built.
    auto persistence = std::make_shared<FailingPersistence>();
    NotificationHub hub;
    SignalCount posted(&hub, &NotificationHub::posted);
    ChurchCalendarPreferencesStore store(persistence, &hub);
    ChurchCalendarPreferences first;
    first.readingKind = Kind::psalm;
    store.save(first);
    persistence->failing = true;
    ChurchCalendarPreferences second;
    second.isEnabled = false;
    // The exception must not leave save(); if it did, the test would end here as failed.
    store.save(second);
    // Loading gives the first record, so the refused value is not kept in memory as if it had been
    // saved.
    EXPECT_EQ(store.load(), first);
    // The one post belongs to the first save; subscribers hear nothing of a value that was not
    // stored.
    EXPECT_EQ(posted.count, 1);
    persistence->failing = false;
    // One failure does not disable the store: once writes work again, the same value can be saved.
    store.save(second);
    EXPECT_EQ(store.load(), second);
}
