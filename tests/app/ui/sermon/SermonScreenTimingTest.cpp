/*
 * Checks how the sermon screen reports its drawing times: when a measurement begins, and whether
 * it ends as rendered, as cancelled or by aborting the session. TimedScreen puts a real
 * SermonAssistantView over a test model and replaces the timing actions with lambdas that append
 * their arguments to vectors. A test shows the window, drives a widget or the model, lets the
 * probes' timers run and then compares those vectors. After a result many tests wait out the
 * longest probe delay once more, so that a second, unwanted report would still be caught.
 */
#include "app/ui/shell/GUIPerformanceHymnImageMarker.h"
#include "app/ui/shell/GUIPerformanceRenderProbe.h"
#include "app/ui/sermon/SermonAssistantView.h"

#include "../../AppModelWorld.h"
#include "../EventWaits.h"
#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <algorithm>

using namespace qm;
using test::activate;
using test::passTimersDueWithin;
using test::waitUntil;

namespace {

// Handed out by the event clock action below, so a begin call that carries this value took its
// start time from that action and not from another clock.
constexpr std::uint64_t kEventTime = 777;

// The arguments of one timing.begin call, in the order the view passed them.
struct Begun {
    GUIPerformanceKind kind;
    QUuid id;
    GUIPerformanceStartBoundary boundary;
    std::optional<std::uint64_t> time;
};
using Finished = std::pair<QUuid, GUIPerformanceOutcome>;
using Aborted = std::pair<std::optional<QUuid>, GUIPerformanceOutcome>;

// The screen inside a window of its own, its recorder calls written down.
struct TimedScreen {
    // Members are destroyed in reverse order, so the window goes first with the view inside it,
    // then the model the view refers to, then the world that started the model. Keep this order.
    test::AppModelWorld world;
    std::unique_ptr<AppModel> model;
    QWidget window;
    // Owned by the window, which becomes its parent through the layout, so it is not deleted here.
    SermonAssistantView* view = nullptr;
    // What foregroundIsValid answers. It is independent of the real window state, so a test can
    // have the recorder deny the foreground while the window is active.
    bool foreground = true;
    std::vector<Begun> begun;
    std::vector<Finished> finished;
    // An abort without an id concerns the session as a whole; one with an id names the measurement
    // that led to it.
    std::vector<Aborted> aborted;
    std::vector<std::optional<QUuid>> previewIDs;

    explicit TimedScreen(bool withPack = false) {
        world.withPack = withPack;
        model = world.start();
        // The lambdas hold this, so the object must stay where it was built; its QWidget member
        // already rules out copying and moving.
        SermonScreenActions actions;
        // Answers a preview request at once with fixed text. The id the view passes becomes the
        // scroll request, which is how the drawn card can be matched with the measurement that was
        // begun; a request without an id gets a fresh one.
        actions.previewSermonMaterial = [this](SermonMaterialKind kind, std::optional<QUuid> id) {
            previewIDs.push_back(id);
            model->setSermonPreviewKind(kind);
            model->setSermonPreviewText(QStringLiteral("1 여호와는 나의 목자시니\n2 내가 부족함이 없으리로다"));
            model->setSermonPreviewScrollRequest(id.value_or(QUuid::createUuid()));
        };
        actions.timing.currentUserEventUptimeNanoseconds = [] { return std::optional(kEventTime); };
        actions.timing.begin = [this](GUIPerformanceKind k, const QUuid& id, GUIPerformanceStartBoundary b,
                                      std::optional<std::uint64_t> t) {
            begun.push_back({k, id, b, t});
            return true;
        };
        actions.timing.finish = [this](const QUuid& id, GUIPerformanceOutcome o) { finished.push_back({id, o}); };
        actions.timing.abortSession = [this](std::optional<QUuid> id, GUIPerformanceOutcome o) { aborted.push_back({id, o}); };
        actions.timing.foregroundIsValid = [this] { return foreground; };
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The actions are moved into the view and cannot be exchanged later, but the lambdas read
        // the members at call time, so setting foreground after construction still works.
        view = new SermonAssistantView(*model, std::move(actions));
        layout->addWidget(view);
        window.resize(1100, 900);
    }
    // Gives false when the window cannot be activated or the queued events are not delivered; the
    // tests assert on it, since their results depend on an active window.
    bool show() {
        window.show();
        const bool active = activate(window) && test::deliverQueued();
        aborted.clear();  // activation itself moved the keyboard from an earlier window
        return active;
    }
    QWidget* find(const QString& name) { return view->findChild<QWidget*>(name); }
    // The longest delay any of the screen's probes waits before its check.
    int probeDelay() const {
        // Stays 0 when the view holds no probe. The probes are looked up on each call, as a card
        // drawn later brings its own.
        int longest = 0;
        for (auto* probe : view->findChildren<GUIPerformanceRenderProbe*>())
            longest = std::max(longest, probe->minimumDelayMilliseconds());
        return longest;
    }
};

}  // namespace

// One id is followed the whole way: the trigger begins a measurement, the same id reaches the
// preview action, the model and the card, and comes back in a single finish call. The Bible
// preview is started both by its button and by the Return key, which must be measured alike.
TEST(SermonScreenTiming, APreviewIsTimedFromTheUserEventAndReportedOnceWhenOnScreen) {
    struct Row {
        SermonMaterialKind kind;
        const char* trigger;  // a button, or the field's Return key
        bool returnKey;
        GUIPerformanceKind measured;
    };
    const Row rows[] = {
        {SermonMaterialKind::bible, "sermon.bible.preview", false, GUIPerformanceKind::biblePreview},
        {SermonMaterialKind::bible, "sermon.bible.reference", true, GUIPerformanceKind::biblePreview},
        {SermonMaterialKind::responsiveReading, "sermon.responsiveReading.input", true,
         GUIPerformanceKind::responsiveReadingPreview},
        {SermonMaterialKind::hymn, "sermon.hymn.search", false, GUIPerformanceKind::hymnPreview},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.trigger);
        // A new screen for each row, so the vector sizes below count this row's calls alone.
        TimedScreen s;
        s.model->setSermonMaterialKind(row.kind);
        ASSERT_TRUE(s.show());
        QWidget* trigger = s.find(QString::fromLatin1(row.trigger));
        ASSERT_NE(trigger, nullptr);
        // The signal is emitted directly, so no key event or keyboard focus is needed.
        if (row.returnKey) Q_EMIT static_cast<QLineEdit*>(trigger)->returnPressed();
        else static_cast<QAbstractButton*>(trigger)->click();
        // Checked without waiting: the measurement has to begin while the click or Return is being
        // handled, or the handling itself would be left out of the time.
        ASSERT_EQ(s.begun.size(), 1u);
        EXPECT_EQ(s.begun[0].kind, row.measured);
        EXPECT_EQ(s.begun[0].boundary, GUIPerformanceStartBoundary::userEvent);
        EXPECT_EQ(s.begun[0].time, std::optional(kEventTime));
        ASSERT_EQ(s.previewIDs.size(), 1u);
        const QUuid id = s.begun[0].id;
        EXPECT_EQ(s.previewIDs[0], id);
        ASSERT_TRUE(waitUntil([&] { return !s.finished.empty(); }));
        EXPECT_EQ(s.finished, (std::vector<Finished>{{id, GUIPerformanceOutcome::rendered}}));
        // A card rebuilt for the same preview reports nothing more.
        s.model->setIsBusy(true);
        // The busy state is delivered before it is taken back, so the card can refresh for it.
        ASSERT_TRUE(test::deliverQueued());
        s.model->setIsBusy(false);
        // A probe started by the refresh would have fired by the end of this wait.
        ASSERT_TRUE(passTimersDueWithin(s.probeDelay()));
        EXPECT_EQ(s.finished.size(), 1u);
        EXPECT_TRUE(s.aborted.empty());
    }
}

// The same drawing pass ends in two ways. With a valid foreground the measurement finishes as
// rendered; otherwise the session is aborted as focusLost, and nothing is finished.
TEST(SermonScreenTiming, ACountedPassEndsTheMeasurementOrTheSessionByTheRecordersForegroundCheck) {
    struct Row {
        bool initialLoad;
        bool foreground;
    };
    for (const Row row : {Row{false, true}, Row{false, false}, Row{true, true}, Row{true, false}}) {
        SCOPED_TRACE(std::string(row.initialLoad ? "initial load" : "preview") + (row.foreground ? " in front" : " behind"));
        TimedScreen s;
        s.foreground = row.foreground;
        ASSERT_TRUE(s.show());
        const QUuid id = QUuid::createUuid();
        if (row.initialLoad) {
            s.model->setSermonInitialLoadRenderRequest(id);
            // The render request alone must not count as drawn: the full probe delay passes during
            // loading and neither list may grow until the state is ready.
            s.model->setSermonLoadingState(SermonLoadingState::loading(id, 0.5));
            ASSERT_TRUE(passTimersDueWithin(s.probeDelay()));
            EXPECT_TRUE(s.finished.empty() && s.aborted.empty()) << "reported before the data was ready";
            s.model->setSermonLoadingState(SermonLoadingState::ready());
        } else {
            s.model->setSermonPreviewKind(SermonMaterialKind::bible);
            s.model->setSermonPreviewText(QStringLiteral("태초에 하나님이 천지를 창조하시니라"));
            s.model->setSermonPreviewScrollRequest(id);
        }
        // Waits for either ending, so a wrong one fails in the comparisons below and shows its
        // values instead of timing out.
        ASSERT_TRUE(waitUntil([&] { return !s.finished.empty() || !s.aborted.empty(); }));
        ASSERT_TRUE(passTimersDueWithin(s.probeDelay()));
        if (row.foreground) {
            EXPECT_EQ(s.finished, (std::vector<Finished>{{id, GUIPerformanceOutcome::rendered}}));
            EXPECT_TRUE(s.aborted.empty());
        } else {
            EXPECT_TRUE(s.finished.empty());
            // Unlike the aborts caused by a window change, this one carries the id of the
            // measurement.
            EXPECT_EQ(s.aborted, (std::vector<Aborted>{{id, GUIPerformanceOutcome::focusLost}}));
        }
        // The request is cleared for both foreground values, so the same load is not measured
        // again.
        if (row.initialLoad) { EXPECT_FALSE(s.model->sermonInitialLoadRenderRequest()); }
    }
}

// Here foreground stays true and it is the other active window that stops the measurement, so the
// abort carries no id.
TEST(SermonScreenTiming, ADisplayPassWhileAnotherWindowIsKeyEndsTheSessionAndStillClearsTheLoadRequest) {
    TimedScreen s;
    ASSERT_TRUE(s.show());
    QWidget other;
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(activate(other));
    // Activating the other window aborts by itself; clearing here leaves just the abort of the
    // display pass.
    s.aborted.clear();
    const QUuid id = QUuid::createUuid();
    s.model->setSermonInitialLoadRenderRequest(id);
    s.model->setSermonLoadingState(SermonLoadingState::ready());
    // The cleared request is the sign that the pass ran, as no finish call will come.
    ASSERT_TRUE(waitUntil([&] { return !s.model->sermonInitialLoadRenderRequest(); }));
    EXPECT_TRUE(s.finished.empty());
    EXPECT_EQ(s.aborted, (std::vector<Aborted>{{std::nullopt, GUIPerformanceOutcome::focusLost}}));
}

// The user switches to another section before the screen drew what it was waiting for:
// that measurement can no longer be seen, so it ends as cancelled, never as a session abort
// by the time-out.
TEST(SermonScreenTiming, LeavingTheScreenBeforeTheDrawingCancelsWhatItWaitedFor) {
    for (bool initialLoad : {false, true}) {
        SCOPED_TRACE(initialLoad ? "initial load" : "preview");
        TimedScreen s;
        auto* other = new QWidget;
        // Shares the layout with the view, so hiding one and showing the other resembles a change
        // of section inside the same active window.
        s.window.layout()->addWidget(other);
        other->hide();
        ASSERT_TRUE(s.show());
        const QUuid id = QUuid::createUuid();
        if (initialLoad) {
            s.model->setSermonInitialLoadRenderRequest(id);
            s.model->setSermonLoadingState(SermonLoadingState::ready());
            // Refreshes directly instead of waiting for events, so the screen can be hidden before
            // the probe's delay is over.
            s.view->refresh();
        } else {
            s.model->setSermonPreviewKind(SermonMaterialKind::bible);
            s.model->setSermonPreviewText(QStringLiteral("태초에 하나님이 천지를 창조하시니라"));
            s.model->setSermonPreviewScrollRequest(id);
            s.view->refresh();  // the card and its probe are there; its delay has not passed
        }
        s.view->hide();
        other->show();
        // Compared without waiting: the cancellation is reported while the view is being hidden.
        EXPECT_EQ(s.finished, (std::vector<Finished>{{id, GUIPerformanceOutcome::cancelled}}));
        ASSERT_TRUE(passTimersDueWithin(s.probeDelay()));  // past the probe's delay: nothing else is reported
        EXPECT_EQ(s.finished.size(), 1u);
        EXPECT_TRUE(s.aborted.empty());
        if (initialLoad) { EXPECT_FALSE(s.model->sermonInitialLoadRenderRequest()); }
    }
}

TEST(SermonScreenTiming, AHymnPreviewIsReportedOnceItsScoreImageIsDrawn) {
    QTemporaryDir dir;
    QImage score(60, 80, QImage::Format_RGB32);
    score.fill(Qt::white);
    // The image must be on disk before the model is given its path, because the report waits for
    // the score to be drawn.
    ASSERT_TRUE(score.save(dir.filePath(QStringLiteral("001.png"))));
    TimedScreen s(/*withPack=*/true);
    s.model->setSermonMaterialKind(SermonMaterialKind::hymn);
    ASSERT_TRUE(s.show());
    const QUuid id = QUuid::createUuid();
    // The identity is the standardised path, however the resource spelt it.
    s.model->setHymnImagePreview(HymnImageResource{1, QStringLiteral("만복의 근원 하나님"), dir.path() + QStringLiteral("/./001.png")});
    s.model->setSermonPreviewKind(SermonMaterialKind::hymn);
    s.model->setSermonPreviewText(QStringLiteral("만복의 근원 하나님\n온 백성 찬송 드리고"));
    s.model->setSermonPreviewScrollRequest(id);
    ASSERT_TRUE(waitUntil([&] { return !s.finished.empty(); }));
    EXPECT_EQ(s.finished, (std::vector<Finished>{{id, GUIPerformanceOutcome::rendered}}));
    auto* marker = s.view->findChild<GUIPerformanceHymnImageMarker*>(QStringLiteral("sermon.preview.imageMarker"));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->renderID(), id);
    // The resource path has an extra "/./" before 001.png and the marker's identity does not, so
    // comparing the two as raw strings would fail to match the same image.
    EXPECT_EQ(marker->imageIdentity(), dir.filePath(QStringLiteral("001.png")));
    EXPECT_TRUE(marker->hasDrawn());
}

TEST(SermonScreenTiming, AnyWindowLosingTheKeyboardOrTheApplicationGoingBackEndsTheSession) {
    TimedScreen s;
    ASSERT_TRUE(s.show());
    QWidget other;
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(activate(other));
    EXPECT_FALSE(s.aborted.empty());
    // One change of window may abort more than once, so the number is left open and each entry is
    // checked instead.
    for (const auto& a : s.aborted) EXPECT_EQ(a, (Aborted{std::nullopt, GUIPerformanceOutcome::focusLost}));
    s.aborted.clear();
    // Emitted by hand, so the check does not depend on the desktop. Going inactive adds one abort;
    // becoming active again adds none, and the size stays 1.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(s.aborted, (std::vector<Aborted>{{std::nullopt, GUIPerformanceOutcome::focusLost}}));
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(s.aborted.size(), 1u);
}

TEST(SermonScreenTiming, TheTimingViewsChangeNothingThePointerReaches) {
    TimedScreen s;
    ASSERT_TRUE(s.show());
    s.model->setSermonPreviewKind(SermonMaterialKind::bible);
    s.model->setSermonPreviewText(QStringLiteral("태초에 하나님이 천지를 창조하시니라"));
    s.model->setSermonPreviewScrollRequest(QUuid::createUuid());
    ASSERT_TRUE(waitUntil([&] { return !s.finished.empty(); }));  // the card is drawn and reported
    for (const char* name : {"sermon.bible.preview", "sermon.preview.close", "sermon.material.hymn"}) {
        QWidget* target = s.find(QString::fromLatin1(name));
        ASSERT_NE(target, nullptr) << name;
        // childAt answers with the innermost child at that point, so a timing view that took the
        // pointer above a button would be returned in its place.
        const QPoint centre = target->mapTo(&s.window, target->rect().center());
        EXPECT_EQ(s.window.childAt(centre), target) << name;
    }
}
