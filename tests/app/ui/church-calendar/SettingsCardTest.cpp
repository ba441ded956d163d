// The church-calendar settings card: what a fresh installation shows, every control writing
// at once, the important list's first edit and its restore.
#include "../shell/header/HeaderWorld.h"
#include "app/ui/church-calendar/ChurchCalendarSettingsView.h"
#include "church-calendar-engine/CCImportantObservance.h"
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPromise>
#include <QToolButton>

using namespace qm;
using namespace qm::test;

namespace {

// Puts the settings card over a preferences store kept in memory, so a test can operate a control
// and read back what was written. The store works on defaults and announces its saves on hub,
// where each posting raises saves; that counts writes even when no value changed. make builds the
// view over the store, so preferences that should be there from the start have to be saved before
// it is called. The members are declared in the order they depend on one another, and the view is
// destroyed first.
struct Card {
    std::unique_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    NotificationHub hub;
    int saves = 0;
    ChurchCalendarPreferencesStore store = ChurchCalendarPreferencesStore::overDefaults(*defaults, &hub);
    std::unique_ptr<ChurchCalendarSettingsView> view;

    Card() {
        // Connected before a view exists, so a card that wrote while being built would be counted
        // too. A save made directly through the store also counts.
        QObject::connect(&hub, &NotificationHub::posted, [this](const QString&, const QVariantMap&) { ++saves; });
    }
    // Without a function the card has no calendar to ask and keeps the built-in list. A second
    // call destroys the earlier view, and with it the reference returned for it.
    ChurchCalendarSettingsView& make(std::function<QFuture<QList<CCObservance>>()> observances = {}) {
        view = std::make_unique<ChurchCalendarSettingsView>(store, std::move(observances));
        return *view;
    }
};

// Has to be an id of the built-in list: the step from 25 entries to 24 rests on it.
const QString someID = QStringLiteral("easter");

}  // namespace

TEST(ChurchCalendarSettingsCard, FreshInstallation) {
    Card c;
    auto& v = c.make();
    EXPECT_TRUE(v.enabledToggle()->isChecked());
    EXPECT_TRUE(v.displayModeButton(ChurchCalendarDisplayMode::importantOnly)->isChecked());
    EXPECT_TRUE(v.bibleModeButton(ChurchCalendarBibleMode::existingBible)->isChecked());
    EXPECT_FALSE(v.readingKindPicker()->isEnabled());
    EXPECT_EQ(v.readingKindPicker()->currentText(), u(u8"복음서"));
    EXPECT_FALSE(v.importantGroupHeader()->isChecked());  // the list starts closed
    EXPECT_EQ(v.observances(), CCImportantObservance::defaults());
    for (const CCObservance& o : CCImportantObservance::defaults()) EXPECT_TRUE(v.importantCheckbox(o.id)->isChecked()) << o.id.toStdString();
    EXPECT_EQ(c.saves, 0);
    // The picker's options in order.
    QStringList kinds;
    // The order matters beyond the display, since the next test picks 시편 by its index 2.
    for (int i = 0; i < v.readingKindPicker()->count(); ++i) kinds << v.readingKindPicker()->itemText(i);
    EXPECT_EQ(kinds, (QStringList{u(u8"모두"), u(u8"구약·사도행전"), u(u8"시편"), u(u8"서신서"), u(u8"복음서")}));
}

TEST(ChurchCalendarSettingsCard, EveryControlWritesAtOnce) {
    Card c;
    auto& v = c.make();
    v.displayModeButton(ChurchCalendarDisplayMode::all)->click();
    EXPECT_EQ(c.store.load().displayMode, ChurchCalendarDisplayMode::all);
    EXPECT_FALSE(v.importantGroup()->parentWidget()->isEnabled());
    v.displayModeButton(ChurchCalendarDisplayMode::all)->click();  // unchanged: written again
    EXPECT_EQ(c.saves, 2);
    v.displayModeButton(ChurchCalendarDisplayMode::importantOnly)->click();
    EXPECT_TRUE(v.importantGroup()->parentWidget()->isEnabled());

    v.bibleModeButton(ChurchCalendarBibleMode::lectionary)->click();
    EXPECT_TRUE(v.readingKindPicker()->isEnabled());
    v.readingKindPicker()->setCurrentIndex(2);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand; the card writes in answer to it.
    emit v.readingKindPicker()->activated(2);
    EXPECT_EQ(c.store.load().readingKind, ChurchCalendarReadingKind::psalm);
    // Back to the day's verse: the picker keeps its value while disabled.
    v.bibleModeButton(ChurchCalendarBibleMode::existingBible)->click();
    EXPECT_FALSE(v.readingKindPicker()->isEnabled());
    EXPECT_EQ(v.readingKindPicker()->currentText(), u(u8"시편"));

    // Off leaves every other control usable.
    v.enabledToggle()->click();
    EXPECT_FALSE(c.store.load().isEnabled);
    EXPECT_TRUE(v.displayModeButton(ChurchCalendarDisplayMode::all)->isEnabled());
    EXPECT_TRUE(v.bibleModeButton(ChurchCalendarBibleMode::lectionary)->isEnabled());
    // One save for each step: three clicks on display modes, lectionary, the picker, existingBible
    // and the toggle. A card that also wrote on setCurrentIndex would give 8.
    EXPECT_EQ(c.saves, 7);
}

TEST(ChurchCalendarSettingsCard, ImportantListEditsAndRestore) {
    Card c;
    auto& v = c.make();
    // Clearing one while the built-in list is in use: the 24 others become the own list.
    v.importantCheckbox(someID)->click();
    ChurchCalendarPreferences stored = c.store.load();
    EXPECT_FALSE(stored.usesDefaultImportantList);
    QSet<QString> expected = CCImportantObservance::defaultIDs();
    expected.remove(someID);
    EXPECT_EQ(stored.importantCommemorationIDs, expected);
    EXPECT_EQ(stored.importantCommemorationIDs.size(), 24);
    // Ticking it again: all 25, still the own list.
    v.importantCheckbox(someID)->click();
    stored = c.store.load();
    EXPECT_FALSE(stored.usesDefaultImportantList);
    // The ids equal the defaults again, yet the flag stays off: ticking boxes does not lead back
    // to the built-in list, the restore button does.
    EXPECT_EQ(stored.importantCommemorationIDs, CCImportantObservance::defaultIDs());

    // Restore reads what is stored (not the card's copy) and changes only the list.
    ChurchCalendarPreferences elsewhere = stored;
    // Saved past the card, whose own copy still has the calendar enabled and the existing Bible
    // chosen. A restore that wrote that copy would undo both of these changes.
    elsewhere.isEnabled = false;
    elsewhere.bibleMode = ChurchCalendarBibleMode::lectionary;
    elsewhere.importantCommemorationIDs = {QStringLiteral("mine")};
    c.store.save(elsewhere);
    v.restoreButton()->click();
    stored = c.store.load();
    EXPECT_TRUE(stored.usesDefaultImportantList);
    EXPECT_EQ(stored.importantCommemorationIDs, CCImportantObservance::defaultIDs());
    EXPECT_FALSE(stored.isEnabled);
    EXPECT_EQ(stored.bibleMode, ChurchCalendarBibleMode::lectionary);
    // The card also takes over what it found in the store, so its toggle now shows the value saved
    // elsewhere.
    EXPECT_EQ(v.preferences(), stored);
    EXPECT_FALSE(v.enabledToggle()->isChecked());
}

// The calendar's own list replaces the built-in one when it is there; ids it does not offer
// stay stored and important.
TEST(ChurchCalendarSettingsCard, ObservancesFromTheCalendar) {
    Card c;
    ChurchCalendarPreferences own;
    own.usesDefaultImportantList = false;
    own.importantCommemorationIDs = {QStringLiteral("all-saints"), QStringLiteral("gone")};
    c.store.save(own);
    QPromise<QList<CCObservance>> promise;
    auto& v = c.make([&] { return promise.future(); });
    // The future is not finished yet, so the card shows the 25 built-in entries while it waits.
    EXPECT_EQ(v.observances().size(), 25);
    const QList<CCObservance> year = builtInCalendar().availableObservances();
    promise.start();
    promise.addResult(year);
    promise.finish();
    // The result reaches the card through the event loop. A list of another length ends the loop
    // early, and the limit of five rounds makes a missing result fail the test instead of hanging
    // it.
    for (int i = 0; i < 5 && v.observances().size() == 25; ++i) QApplication::processEvents();
    EXPECT_EQ(v.observances(), year);
    // The pointer is used on the next line, so a missing checkbox has to stop the test here.
    ASSERT_TRUE(v.importantCheckbox(QStringLiteral("all-saints")));
    EXPECT_TRUE(v.importantCheckbox(QStringLiteral("all-saints"))->isChecked());
    EXPECT_FALSE(v.importantCheckbox(QStringLiteral("gone")));
    v.importantCheckbox(QStringLiteral("all-saints"))->click();
    // Only the cleared id goes. A card that collected its ticked boxes would lose gone, which has
    // no checkbox.
    EXPECT_EQ(c.store.load().importantCommemorationIDs, QSet<QString>{QStringLiteral("gone")});
}
