#include "app/ui/shell/QuillmereApp.h"

#include "host-automation/HostName.h"

#include "app/AppModel.h"
#include "app/ui/components/QMAccessibleActions.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMPressableToggle.h"
#include "app/ui/components/QMSheet.h"
#include "app/ui/corwell/CorwellSermonPreviewWindow.h"
#include "app/ui/shell/FirstRunGuide.h"
#include "app/ui/shell/MainWindow.h"
#include "platform/AppRuntime.h"
#include <QTimer>

namespace qm {

QuillmereApp::QuillmereApp(const WindowContext& context, QObject* parent) : QObject(parent), m_context(context) {
    QMDesign::publishOpenPopups();  // menus and pop-overs are windows a screen reader can walk to
    QMDesign::boundScrollAreaChildren();
    QMDesign::keepUnnamedScrollAreasOutOfTabOrder();
    QMDesign::labelNamedComboBoxes();
    QMDesign::checkBoxesActAsClicks();
    m_window = new MainWindow(m_context, QStringLiteral("템플릿"));
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    connect(m_window, &MainWindow::firstRunGuideRequested, this, [this] { setShowFirstRunGuide(true); });
    // Never shown by itself in an isolated run; otherwise until it has been finished once.
    const bool isolated = m_context.runtime && m_context.runtime->isIsolated();
    const bool completed = m_context.model->defaults().boolValue(QLatin1String(firstRunGuideCompletedKey)).value_or(false);
    m_showFirstRunGuide = !isolated && !completed;
}

QuillmereApp::~QuillmereApp() {
    delete m_corwellPreview;
    delete m_window;
}

void QuillmereApp::openCorwellPreview() {
    if (!m_corwellPreview) {
        // A window of its own; closed, it is deleted, so its reader starts afresh next time.
        m_corwellPreview = new CorwellSermonPreviewWindow(*m_context.model);
        m_corwellPreview->setAttribute(Qt::WA_DeleteOnClose);
        // Its own sizes, as far as the screen has room for them.
        m_corwellPreview->setMinimumSize(QMDesign::fittedToScreen(m_corwellPreview->minimumSize(), m_window));
        m_corwellPreview->resize(QMDesign::fittedToScreen(m_corwellPreview->size(), m_window));
    }
    m_corwellPreview->show();
    m_corwellPreview->raise();
    m_corwellPreview->activateWindow();
}

void QuillmereApp::raiseMainWindow() {
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void QuillmereApp::show() {
    m_window->show();
    if (m_showFirstRunGuide) setShowFirstRunGuide(true);
}

QStringList QuillmereApp::guideTitles() {
    return {QStringLiteral("%1 연결하기").arg(hostName(korean::Particle::with)), QStringLiteral("복사본으로 시작하기"), QStringLiteral("필요할 때 AI 연결하기")};
}

void QuillmereApp::setShowFirstRunGuide(bool show) {
    m_showFirstRunGuide = show;
    if (show && !m_guide) {
        m_guide = new FirstRunGuide(
            m_context, guideTitles(), [this](bool openSettings) { finishGuide(openSettings); },
            m_window);
        m_guide->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_guide, &QDialog::finished, this, &QuillmereApp::guideClosed);
        QMDesign::presentSheet(m_guide);
    } else if (!show && m_guide) {
        m_guide->done(QDialog::Accepted);
    }
}

void QuillmereApp::finishGuide(bool openSettings) {
    m_context.model->defaults().set(QLatin1String(firstRunGuideCompletedKey), PlistValue(true));
    m_openSettingsAfterGuide = openSettings;
    setShowFirstRunGuide(false);
}

// However the sheet was closed.
void QuillmereApp::guideClosed() {
    m_showFirstRunGuide = false;
    if (!m_openSettingsAfterGuide) return;
    m_openSettingsAfterGuide = false;
    // Once the sheet is off screen, so the settings sheet takes its place.
    QTimer::singleShot(0, this, [this] {
        m_context.model->setRequestedSettingsCard(QStringLiteral("AI 연결과 모델"));
        m_context.model->setRequestsSettings(true);
    });
}

void QuillmereApp::openFiles(const QList<QUrl>& urls) {
    auto import = m_context.actions.importVantorPack;
    if (!import) return;
    for (const QUrl& url : urls) QTimer::singleShot(0, this, [import, url] { import(url); });
}

}  // namespace qm
