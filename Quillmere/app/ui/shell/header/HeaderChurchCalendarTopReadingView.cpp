/*
 * Keeps one reading view in a slot in step with two sources, the app model's header verse and the
 * calendar view model. Change signals from either lead to redraw(), which builds a snapshot and
 * hands it to the compact view. refresh() works the other way: it asks the sources for new data,
 * and their signals then bring the redraw. While the widget is shown, a timer wait that arms
 * itself again refreshes the calendar at midnight. The generation in m_schedule and the m_waiting
 * flag decide whether a timer callback still counts.
 */
#include "app/ui/shell/header/HeaderChurchCalendarTopReadingView.h"

#include "app/AppModel.h"
#include "app/ui/shell/header/HeaderBibleTopReadingSnapshotFactory.h"
#include "app/ui/shell/header/ScrivelTopReadingCompactView.h"
#include "church-calendar/ScrivelChurchCalendarViewModel.h"
#include "platform/NotificationHub.h"
#include "platform/SystemEvents.h"
#include <QShowEvent>
#include <QVBoxLayout>

namespace qm {

// The context may supply its own midnight timer. The last translation and loading state start from
// the model's present values, so a first signal that merely repeats them is dropped.
HeaderChurchCalendarTopReadingView::HeaderChurchCalendarTopReadingView(const WindowContext& context,
                                                                       ScrivelChurchCalendarViewModel& calendar,
                                                                       QWidget* parent)
    : QWidget(parent),
      m_context(context),
      m_model(*context.model),
      m_calendar(calendar),
      m_timer(context.actions.makeMidnightTimer ? context.actions.makeMidnightTimer() : makeMidnightTimer()),
      m_lastTranslation(m_model.headerBibleTranslation()),
      m_lastLoading(m_model.sermonLoadingState()) {
    setObjectName(QStringLiteral("scrivel.header.readingSlot"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_slot = new QVBoxLayout(this);
    m_slot->setContentsMargins(0, 0, 0, 0);

    // These signals only redraw. Connecting them to refresh() would let a change that a refresh
    // sets off start another refresh.
    for (auto signal : {&AppModel::headerBibleLoadingStateChanged, &AppModel::headerBibleResolvedContentChanged,
                        &AppModel::headerBibleTextSizeChanged})
        connect(&m_model, signal, this, &HeaderChurchCalendarTopReadingView::redraw);
    connect(&calendar, &ScrivelChurchCalendarViewModel::snapshotChanged, this, &HeaderChurchCalendarTopReadingView::redraw);
    connect(&calendar, &ScrivelChurchCalendarViewModel::readingChanged, this, &HeaderChurchCalendarTopReadingView::redraw);
    connect(&calendar, &ScrivelChurchCalendarViewModel::preferencesChanged, this, &HeaderChurchCalendarTopReadingView::redraw);

    // The model signals every assignment; the slot reacts to real changes only.
    connect(&m_model, &AppModel::headerBibleTranslationChanged, this, [this] {
        if (m_model.headerBibleTranslation() == m_lastTranslation) return;
        // Stored before refresh(), so the same value signalled again during it is ignored.
        m_lastTranslation = m_model.headerBibleTranslation();
        refresh();
    });
    connect(&m_model, &AppModel::sermonLoadingStateChanged, this, [this] {
        if (m_model.sermonLoadingState() == m_lastLoading) return;
        m_lastLoading = m_model.sermonLoadingState();
        refresh();
    });
    if (SystemEvents* events = context.systemEvents) {
        for (auto signal : {&SystemEvents::applicationBecameActive, &SystemEvents::didWake, &SystemEvents::systemClockChanged,
                            &SystemEvents::systemTimeZoneChanged})
            connect(events, signal, this, [this] {
                // The running wait was measured from the earlier time, so after a wake or a clock
                // change it is measured again.
                refresh();
                restartMidnightWait();
            });
    }
    NotificationHub& hub = context.hub ? *context.hub : NotificationHub::instance();
    hub.subscribe(QStringLiteral("Quillmere.ChurchCalendarSettingsDidChange"), this, [this](const QVariantMap&) { settingsChanged(); });
    // Fills the slot before any signal has come. New data is not asked for until showEvent().
    redraw();
}

// The pending callback captures this, so it must not outlive the widget.
HeaderChurchCalendarTopReadingView::~HeaderChurchCalendarTopReadingView() { m_timer->cancel(); }

bool HeaderChurchCalendarTopReadingView::usesLectionary() const {
    return HeaderBibleTopReadingSnapshotFactory::usesLectionary(m_calendar);
}

VantorTopReadingSnapshot HeaderChurchCalendarTopReadingView::normalReadingSnapshot() const {
    return HeaderBibleTopReadingSnapshotFactory::normalReading(m_model.headerBibleLoadingState(), m_model.headerBibleResolvedContent(),
                                                               m_model.headerBibleTextSize());
}

VantorTopReadingSnapshot HeaderChurchCalendarTopReadingView::snapshot() const {
    if (!usesLectionary()) return normalReadingSnapshot();
    return HeaderBibleTopReadingSnapshotFactory::lectionaryReading(m_calendar, m_model.headerBibleTextSize());
}

// Also serves as the retry that redraw() gives the view. The calendar is refreshed in both modes,
// the model's verse only when the slot shows it.
void HeaderChurchCalendarTopReadingView::refresh() {
    const BibleTranslation translation = m_model.headerBibleTranslation();
    m_calendar.refresh(m_calendar.now(), translation);
    if (usesLectionary()) return;
    // While the sermon data loads, its end changes the loading state and comes back here.
    if (!m_model.sermonLoadingState().is<SermonLoadingState::Loading>()) m_model.refreshHeaderBibleVerseTranslation();
}

// The stored preferences are loaded first, so the calendar refresh already works with them. The
// model's verse is not asked for here.
void HeaderChurchCalendarTopReadingView::settingsChanged() {
    const BibleTranslation translation = m_model.headerBibleTranslation();
    m_calendar.setPreferences(m_calendar.preferencesStore().load());
    m_calendar.refresh(m_calendar.now(), translation);
    restartMidnightWait();
}

void HeaderChurchCalendarTopReadingView::redraw() {
    m_view = ScrivelTopReadingCompactView::show(
        m_view, snapshot(), [this] { refresh(); }, m_model, m_slot, this);
}

// Advancing the generation turns a callback of the earlier wait into a no-op even if it still
// arrives after the cancel. A hidden slot gets no new wait; showEvent() starts one.
void HeaderChurchCalendarTopReadingView::restartMidnightWait() {
    m_schedule.advance();
    m_timer->cancel();
    if (m_waiting) waitForMidnight();
}

// Each wait covers one midnight, and its callback arms the next with a length measured from the
// new time. The generation is captured by value, so a callback from before a restart differs from
// m_schedule and returns.
void HeaderChurchCalendarTopReadingView::waitForMidnight() {
    const int64_t generation = m_schedule.generation;
    m_timer->start(midnightWait(m_calendar.engine(), m_calendar.now()), [this, generation] {
        if (generation != m_schedule.generation || !m_waiting) return;  // cancelled
        m_calendar.refresh(m_calendar.now(), m_model.headerBibleTranslation());
        waitForMidnight();
    });
}

void HeaderChurchCalendarTopReadingView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored. The
    // wait is still running then, so nothing is started twice.
    if (event->spontaneous()) return;
    refresh();
    m_waiting = true;
    waitForMidnight();
}

void HeaderChurchCalendarTopReadingView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    // Cleared as well as cancelling, so that a late callback and restartMidnightWait() both see
    // that no wait is wanted.
    m_waiting = false;
    m_timer->cancel();
}

}  // namespace qm
