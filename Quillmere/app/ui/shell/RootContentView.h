#pragma once
// The content of every main window: header band, the selected section's screen, the
// preserved-result notice and the status bar. It owns the section and the window's two
// sheets, keeps the section consistent with the Corwell tab, answers the navigation
// notification, refreshes trust and data pack on activation and accepts a dropped pack.
#include "app/ui/shell/WindowContext.h"
#include <QDialog>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>
#include <map>
#include <memory>

class QDialog;
class QStackedWidget;
class QVBoxLayout;

namespace qm {

class HeaderNavigation;
class PreservedResultNotice;
class ScrivelChurchCalendarViewModel;
class StatusBarView;

class RootContentView : public QWidget {
    Q_OBJECT
public:
    // Any title other than a section's gives the templates.
    RootContentView(const WindowContext& context, const QString& initialSection, QWidget* parent = nullptr);
    ~RootContentView() override;

    MainSection section() const { return m_section; }
    // The one way the section changes; runs the section's preparation after a change.
    void setSection(MainSection section);
    bool showsCorwell() const;

    void showSettings();
    void showPreservedResult();
    QDialog* settingsSheet() const { return m_settingsSheet; }
    QDialog* preservedResultSheet() const { return m_resultSheet; }
    bool hasCalendarHeader() const { return m_calendarHeader != nullptr; }
    ScrivelChurchCalendarViewModel* headerChurchCalendarModel() const { return m_calendarModel.get(); }
    QWidget* header() const { return m_calendarHeader ? m_calendarHeader : m_plainHeader; }

    // Exactly one URL whose extension, ignoring case, is "quillmerepack"; the import runs
    // afterwards, on the event loop.
    bool acceptDroppedUrls(const QList<QUrl>& urls);
    void handleActivation();
    void handleNavigation(const QVariantMap& payload);

    StatusBarView* statusBar() const { return m_statusBar; }
    HeaderNavigation* navigation() const { return m_navigation; }
    QWidget* currentScreen() const;

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void prepareSection(MainSection shown);
    static void scrollToTop(QWidget* screen);
    void corwellTabMaybeChanged();
    void loadHeaderChurchCalendarIfNeeded();
    void updatePreservedNotice();
    void refreshTrust();
    void beginInitialLoadOnceInFront();
    void finishInitialLoadMeasurementNobodyCanSee();

    WindowContext m_context;
    AppModel& m_model;
    MainSection m_section;
    bool m_corwellShown;
    QVBoxLayout* m_headerSlot;
    QWidget* m_plainHeader;
    QWidget* m_calendarHeader = nullptr;
    std::unique_ptr<ScrivelChurchCalendarViewModel> m_calendarModel;
    HeaderNavigation* m_navigation;
    QStackedWidget* m_stack;
    std::map<MainSection, QWidget*> m_screens;
    PreservedResultNotice* m_notice;
    StatusBarView* m_statusBar;
    QPointer<QDialog> m_settingsSheet;
    QPointer<QDialog> m_resultSheet;
    QPointer<QObject> m_afterPaint;  // the appearance work waiting for the window's paint
    bool m_hasPainted = false;       // the window's first frame is on screen
};

}  // namespace qm
