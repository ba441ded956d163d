/*
 * Assembles the header band for the calendar and keeps its Sunday slot filled. The constructor
 * creates the Sunday and reading widgets, places them in one band with the identity and navigation
 * it was given, and connects the calendar's signals to updateSunday(). The reading slot looks
 * after its own updates, so this class writes only to the Sunday slot.
 */
#include "app/ui/shell/header/ScrivelCalendarHeaderLayout.h"

#include "app/ui/shell/header/HeaderChurchCalendarTopReadingView.h"
#include "app/ui/shell/header/ScrivelAppHeaderLayout.h"
#include "app/ui/shell/header/ScrivelUpcomingSundayHeader.h"
#include "church-calendar/ChurchCalendarPresentation.h"
#include "church-calendar/ScrivelChurchCalendarViewModel.h"
#include "platform/Clock.h"
#include <QVBoxLayout>

namespace qm {

ScrivelCalendarHeaderLayout::ScrivelCalendarHeaderLayout(const WindowContext& context, ScrivelChurchCalendarViewModel& calendar,
                                                         QWidget* identity, QWidget* navigation, QWidget* parent)
    : QWidget(parent), m_context(context), m_calendar(calendar) {
    setObjectName(QStringLiteral("scrivel.header.calendar"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_sunday = new ScrivelUpcomingSundayHeader(this);
    m_reading = new HeaderChurchCalendarTopReadingView(context, calendar, this);
    box->addWidget(new ScrivelAppHeaderLayout(identity, m_sunday, navigation, m_reading, this));
    connect(&calendar, &ScrivelChurchCalendarViewModel::snapshotChanged, this, &ScrivelCalendarHeaderLayout::updateSunday);
    connect(&calendar, &ScrivelChurchCalendarViewModel::preferencesChanged, this, &ScrivelCalendarHeaderLayout::updateSunday);
    // The first fill, since the signals report only later changes.
    updateSunday();
}

void ScrivelCalendarHeaderLayout::updateSunday() {
    const auto context = ChurchCalendarPresentation::upcomingSundayHeaderContext(m_calendar.snapshot(), m_calendar.preferences());
    // Without a context the slot is empty: hidden, it measures nothing.
    m_sunday->setVisible(bool(context));
    if (!context) return;
    const auto& snapshot = m_calendar.snapshot();
    ScrivelUpcomingSundayHeader::Content content;
    content.title = context->title;
    content.detail = context->detail;
    // Without a snapshot the colour and the Sunday's date stay unset, and the year comes from the
    // calendar's clock in local time, so the year list can still be titled and filled.
    if (snapshot) {
        content.color = snapshot->color;
        content.year = int(snapshot->today.year);
        content.upcomingSunday = snapshot->sunday;
    } else {
        content.year = m_calendar.now().toLocalTime().date().year();
    }
    // Needs content.year, which both branches above have set.
    content.summaries = m_calendar.sundaySummaries(content.year);
    // Equal content is skipped because setContent() deletes and rebuilds the badge.
    if (!(content == m_sunday->content())) m_sunday->setContent(content);
}

}  // namespace qm
