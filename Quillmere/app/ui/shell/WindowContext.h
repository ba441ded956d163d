#pragma once
// What a main window is given: the shared model, the run, the notification hub, the AI
// request clock, the uptime clock, and the actions of areas that plug into the window.
// An action left empty is not available yet: its control is disabled or the call does
// nothing; a screen factory left empty gives the section's empty state.
#include "app/GUIPerformanceRecorder.h"
#include "app/ui/shell/MainSection.h"
#include "editing-engine/LocalEditingToolRunner.h"
#include <QUrl>
#include <functional>
#include <memory>

class QWidget;

namespace qm {

class AppModel;
class AppRuntime;
class MidnightTimer;
class ScrivelChurchCalendarViewModel;
class SystemEvents;
class NotificationHub;
class AIRequestActivity;
class Clock;
class WindowLayering;

struct WindowActions {
    std::function<void()> beginInitialSermonDataLoad;
    std::function<void()> refreshVantorPackFromDisk;
    std::function<void(const QUrl&)> importVantorPack;
    std::function<void()> refreshHeaderBibleVerseTranslation;
    std::function<void()> copyPendingAIResult;
    std::function<void()> openAccessibilitySettings;
    // Asked before the application quits from its menu or by closing its main window (never
    // for a termination signal): false keeps it running. Quits without asking when not given.
    std::function<bool()> confirmQuit;
    std::shared_ptr<LocalEditingToolRunner> localEditingToolRunner;
    // Ends an interface timing measurement (the process's recorder in the application).
    std::function<void(const QUuid& renderID, GUIPerformanceOutcome outcome)> finishMeasurement;

    // The header's church-calendar view model (the band then shows the calendar); throws or
    // answers null when the calendar cannot be loaded, and the plain band stays.
    std::function<std::unique_ptr<ScrivelChurchCalendarViewModel>()> makeChurchCalendarModel;
    // The calendar header's wait for midnight; a real timer when not given.
    std::function<std::unique_ptr<MidnightTimer>()> makeMidnightTimer;
    // The screen of a section, the settings content and the AI result comparison.
    std::function<QWidget*(MainSection, QWidget* parent)> makeSectionScreen;
    std::function<QWidget*(QWidget* parent)> makeSettingsView;
    std::function<QWidget*(QWidget* parent)> makeAIResultComparison;
};

struct WindowContext {
    AppModel* model = nullptr;
    AppRuntime* runtime = nullptr;
    NotificationHub* hub = nullptr;
    AIRequestActivity* aiActivity = nullptr;
    const Clock* clock = nullptr;
    SystemEvents* systemEvents = nullptr;  // activation, wake, clock and time-zone changes
    WindowLayering* layering = nullptr;    // keeps the window above while work runs; Qt's flag alone when absent
    WindowActions actions;
};

}  // namespace qm
