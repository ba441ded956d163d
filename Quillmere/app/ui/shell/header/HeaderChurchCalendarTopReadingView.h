#pragma once
// The header's reading slot once the church calendar is loaded: the coming Sunday's
// lectionary verse when the user follows the lectionary, else the day's verse. It refreshes
// the calendar (and, outside the lectionary, the verse) when it comes on screen, when the
// header translation or the sermon data's loading state changes, when the application comes
// to the front, after a wake, a clock or a time-zone change, and after a calendar-settings
// change; and at every midnight in Seoul, by one wait per generation.
#include "suite-ui/VantorTopReadingSnapshot.h"
#include "app/ui/shell/WindowContext.h"
#include "church-calendar/ChurchCalendarMidnightSchedule.h"
#include "sermon-assistant/SermonLoadingState.h"
#include "sermon-data/BibleTranslation.h"
#include <QWidget>
#include <memory>

class QVBoxLayout;

namespace qm {

class ScrivelChurchCalendarViewModel;
class ScrivelTopReadingCompactView;

class HeaderChurchCalendarTopReadingView : public QWidget {
    Q_OBJECT
public:
    HeaderChurchCalendarTopReadingView(const WindowContext& context, ScrivelChurchCalendarViewModel& calendar,
                                       QWidget* parent = nullptr);
    ~HeaderChurchCalendarTopReadingView() override;

    bool usesLectionary() const;
    VantorTopReadingSnapshot normalReadingSnapshot() const;
    VantorTopReadingSnapshot snapshot() const;
    void refresh();

    const ChurchCalendarMidnightSchedule& midnightSchedule() const { return m_schedule; }
    ScrivelTopReadingCompactView* view() const { return m_view; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void redraw();
    void restartMidnightWait();  // a new generation
    void waitForMidnight();
    void settingsChanged();

    WindowContext m_context;
    AppModel& m_model;
    ScrivelChurchCalendarViewModel& m_calendar;
    ChurchCalendarMidnightSchedule m_schedule;
    std::unique_ptr<MidnightTimer> m_timer;
    BibleTranslation m_lastTranslation;
    SermonLoadingState m_lastLoading;
    QVBoxLayout* m_slot;
    ScrivelTopReadingCompactView* m_view = nullptr;
    bool m_waiting = false;
};

}  // namespace qm
