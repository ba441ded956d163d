#pragma once
// The header band with the church calendar: identity, the coming Sunday (while the calendar
// is switched on), the section picker and the calendar's reading slot. The Sunday slot
// follows every new snapshot and every change of the preferences.
#include "app/ui/shell/WindowContext.h"
#include <QWidget>

namespace qm {

class HeaderChurchCalendarTopReadingView;
class ScrivelChurchCalendarViewModel;
class ScrivelUpcomingSundayHeader;

class ScrivelCalendarHeaderLayout : public QWidget {
    Q_OBJECT
public:
    // The band takes the identity and the navigation (the window keeps one picker).
    ScrivelCalendarHeaderLayout(const WindowContext& context, ScrivelChurchCalendarViewModel& calendar, QWidget* identity,
                                QWidget* navigation, QWidget* parent = nullptr);
    ScrivelUpcomingSundayHeader* sunday() const { return m_sunday; }
    HeaderChurchCalendarTopReadingView* reading() const { return m_reading; }

private:
    void updateSunday();
    const WindowContext m_context;
    ScrivelChurchCalendarViewModel& m_calendar;
    ScrivelUpcomingSundayHeader* m_sunday;
    HeaderChurchCalendarTopReadingView* m_reading;
};

}  // namespace qm
