#pragma once
// The application: decides at start-up whether the first-run guide is shown, owns the
// main window, the guide sheet and the request to open the settings once the sheet has
// closed, and hands files opened with the application to the pack import.
#include "app/ui/corwell/CorwellSermonPreviewWindow.h"
#include "app/ui/shell/FirstRunGuide.h"
#include "app/ui/shell/WindowContext.h"
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

namespace qm {

class MainWindow;

inline constexpr const char* firstRunGuideCompletedKey = "firstRunGuide.completed";

class QuillmereApp : public QObject {
    Q_OBJECT
public:
    explicit QuillmereApp(const WindowContext& context, QObject* parent = nullptr);
    ~QuillmereApp() override;

    static QStringList guideTitles();

    // Shows the main window, and over it the guide when start-up decided so.
    void show();
    // Brings the main window to the front, as when a later start hands files over.
    void raiseMainWindow();
    MainWindow* mainWindow() const { return m_window; }
    bool showFirstRunGuide() const { return m_showFirstRunGuide; }
    void setShowFirstRunGuide(bool show);
    FirstRunGuide* guide() const { return m_guide; }
    // What the sheet's finish does: marks the guide completed, remembers whether to open
    // the settings, and closes the sheet.
    void finishGuide(bool openSettings);
    // Every file handed in is given to the import, which checks it.
    void openFiles(const QList<QUrl>& urls);
    // The one Corwell preview window: made when first opened (and again after it closed),
    // brought forward when it is open.
    void openCorwellPreview();
    CorwellSermonPreviewWindow* corwellPreview() const { return m_corwellPreview; }

private:
    void guideClosed();
    WindowContext m_context;
    MainWindow* m_window;
    QPointer<FirstRunGuide> m_guide;
    QPointer<CorwellSermonPreviewWindow> m_corwellPreview;
    bool m_showFirstRunGuide = false;
    bool m_openSettingsAfterGuide = false;
};

}  // namespace qm
