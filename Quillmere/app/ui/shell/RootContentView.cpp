#include "app/ui/shell/RootContentView.h"

#include "app/AppModel.h"
#include "app/ui/shell/AccessibilityCheck.h"
#include "app/ui/shell/AfterWindowPaint.h"
#include "app/ui/shell/HeaderIdentity.h"
#include "app/ui/shell/HeaderNavigation.h"
#include "app/ui/shell/header/ScrivelAppHeaderLayout.h"
#include "app/ui/shell/header/ScrivelCalendarHeaderLayout.h"
#include "app/ui/shell/header/ScrivelPlainHeaderReading.h"
#include "church-calendar/ScrivelChurchCalendarViewModel.h"
#include "platform/Clock.h"
#include "app/ui/shell/PreservedResultNotice.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMSheet.h"
#include "app/ui/shell/SectionPlaceholder.h"
#include "app/ui/shell/StatusBarView.h"
#include "platform/AppRuntime.h"
#include "platform/NotificationHub.h"
#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace qm {

RootContentView::RootContentView(const WindowContext& context, const QString& initialSection, QWidget* parent)
    : QWidget(parent),
      m_context(context),
      m_model(*context.model),
      m_section(mainSectionFromRawValue(initialSection).value_or(MainSection::templates)),
      m_corwellShown(showsCorwell()) {
    setObjectName(QStringLiteral("scrivel.root"));
    setAcceptDrops(true);
    // Low enough that the window, with its menu bar and a title bar, fits a 1366 × 768 laptop
    // screen beside a desktop panel, and a 1024 × 700 one: the screens scroll below that.
    setMinimumSize(960, 580);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // Header band without calendar: identity, no Sunday, section picker, the day's verse.
    m_headerSlot = new QVBoxLayout;
    m_navigation = new HeaderNavigation(this);
    m_plainHeader = new ScrivelAppHeaderLayout(new HeaderIdentity, nullptr, m_navigation, new ScrivelPlainHeaderReading(m_context),
                                               this);
    m_plainHeader->setObjectName(QStringLiteral("scrivel.header"));
    m_headerSlot->addWidget(m_plainHeader);
    stack->addLayout(m_headerSlot);
    stack->addWidget(makeDivider(this));

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("scrivel.section"));
    stack->addWidget(m_stack, 1);

    m_notice = new PreservedResultNotice(m_context, this);
    stack->addWidget(m_notice);
    stack->addWidget(makeDivider(this));
    m_statusBar = new StatusBarView(m_context, this);
    stack->addWidget(m_statusBar);

    m_navigation->setShowsCorwell(m_corwellShown);
    m_navigation->setSection(m_section);
    connect(m_navigation, &HeaderNavigation::sectionPicked, this, &RootContentView::setSection);
    connect(m_statusBar, &StatusBarView::settingsRequested, this, &RootContentView::showSettings);
    connect(m_notice, &PreservedResultNotice::reviewRequested, this, &RootContentView::showPreservedResult);
    connect(&m_model, &AppModel::pendingAITitleChanged, this, &RootContentView::updatePreservedNotice);
    connect(&m_model, &AppModel::vantorPackSummaryChanged, this, &RootContentView::corwellTabMaybeChanged);
    connect(&m_model, &AppModel::corwellSeparateTabChanged, this, &RootContentView::corwellTabMaybeChanged);
    connect(&m_model, &AppModel::sermonLoadingStateChanged, this,
            &RootContentView::finishInitialLoadMeasurementNobodyCanSee);
    connect(&m_model, &AppModel::requestsSettingsChanged, this, [this] {
        if (!m_model.requestsSettings()) return;
        showSettings();
        m_model.setRequestsSettings(false);
        if (const QString card = m_model.requestedSettingsCard(); !card.isEmpty() && m_settingsSheet) {
            m_model.setRequestedSettingsCard(QString());
            // The settings content scrolls itself (the shell does not know its type).
            if (auto* content = m_settingsSheet->findChild<QWidget*>(QStringLiteral("scrivel.settings")))
                QMetaObject::invokeMethod(content, "scrollToCard", Q_ARG(QString, card));
        }
    });
    if (m_context.hub)
        m_context.hub->subscribe(navigateMainSectionNotification, this,
                                 [this](const QVariantMap& payload) { handleNavigation(payload); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) handleActivation();
    });
    // Nothing is saved at quit: settings are written through. Only a preview run cleans up.
    if (m_context.runtime) {
        AppRuntime* runtime = m_context.runtime;
        connect(qApp, &QCoreApplication::aboutToQuit, this, [runtime] { runtime->cleanPreview(); });
    }

    updatePreservedNotice();
    QWidget* first = m_context.actions.makeSectionScreen ? m_context.actions.makeSectionScreen(m_section, m_stack) : nullptr;
    m_screens[m_section] = first ? first : makeSectionPlaceholder(m_section, m_stack);
    m_stack->addWidget(m_screens[m_section]);
}

bool RootContentView::showsCorwell() const { return m_model.hasVantorPack() && m_model.corwellSeparateTab(); }

QWidget* RootContentView::currentScreen() const { return m_stack->currentWidget(); }

void RootContentView::setSection(MainSection section) {
    if (section == m_section) {
        m_navigation->setSection(section);
        return;
    }
    m_section = section;
    auto it = m_screens.find(section);
    if (it == m_screens.end()) {
        QWidget* w = m_context.actions.makeSectionScreen ? m_context.actions.makeSectionScreen(section, m_stack) : nullptr;
        it = m_screens.emplace(section, w ? w : makeSectionPlaceholder(section, m_stack)).first;
        m_stack->addWidget(it->second);
    }
    m_stack->setCurrentWidget(it->second);
    scrollToTop(it->second);
    m_navigation->setSection(section);
    prepareSection(section);
}

// Opening a screen starts it at the top, also when it was left scrolled down.
void RootContentView::scrollToTop(QWidget* screen) {
    QList<QScrollArea*> areas = screen->findChildren<QScrollArea*>();
    if (auto* own = qobject_cast<QScrollArea*>(screen)) areas.prepend(own);
    for (QScrollArea* area : areas) area->verticalScrollBar()->setValue(0);
}

void RootContentView::prepareSection(MainSection shown) {
    const bool corwell = showsCorwell();
    if (shown == MainSection::sermon) {
        // The Corwell quotations have their own section; the sermon section returns to
        // the last other material.
        if (corwell && m_model.sermonMaterialKind() == SermonMaterialKind::corwell)
            m_model.setSermonMaterialKind(m_model.lastPreparationMaterialKind);
    } else if (shown == MainSection::corwell) {
        if (corwell) m_model.setSermonMaterialKind(SermonMaterialKind::corwell);
        else setSection(MainSection::sermon);
    }
}

void RootContentView::corwellTabMaybeChanged() {
    const bool shown = showsCorwell();
    if (shown == m_corwellShown) return;  // reacts to changes only
    m_corwellShown = shown;
    m_navigation->setShowsCorwell(shown);
    m_navigation->setSection(m_section);
    if (shown) {
        if (m_section == MainSection::sermon && m_model.sermonMaterialKind() == SermonMaterialKind::corwell)
            setSection(MainSection::corwell);
    } else if (m_section == MainSection::corwell) {
        setSection(MainSection::sermon);
    }
}

void RootContentView::handleNavigation(const QVariantMap& payload) {
    const QVariant object = payload.value(notificationObjectKey);
    if (object.typeId() != QMetaType::QString) return;
    const auto section = mainSectionFromRawValue(object.toString());
    if (!section) return;
    if (*section == MainSection::corwell && !showsCorwell()) return;
    setSection(*section);
}

void RootContentView::refreshTrust() {
    m_model.setIsAccessibilityTrusted(currentAccessibilityTrust(m_model));
}

void RootContentView::handleActivation() {
    refreshTrust();
    // The activation that comes with the window's first showing finds the pack as this start
    // has just read it: the re-read is for a pack changed while the window was in the back.
    if (!m_hasPainted) return;
    if (m_context.actions.refreshVantorPackFromDisk) m_context.actions.refreshVantorPackFromDisk();
}

void RootContentView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;  // the content came on screen, not the window restored
    refreshTrust();
    prepareSection(m_section);
    // The calendar and the first data load wait until the window has drawn its first frame
    // (the plain header shows meanwhile). Shown again before that paint, the one wait stands.
    if (m_afterPaint) return;
    m_afterPaint = runAfterNextWindowPaint(this, [this] {
        m_afterPaint = nullptr;
        m_hasPainted = true;
        loadHeaderChurchCalendarIfNeeded();
        beginInitialLoadOnceInFront();
    });
}

void RootContentView::beginInitialLoadOnceInFront() {
    if (!m_context.actions.beginInitialSermonDataLoad) return;
    // The window manager activates a new window a moment after it is mapped; the load (and
    // its render timing, which needs the window in front) waits for that, or a second at most.
    if (window()->isActiveWindow()) {
        m_context.actions.beginInitialSermonDataLoad();
        return;
    }
    auto activation = std::make_shared<QMetaObject::Connection>();
    auto begin = [this, activation] {
        if (!*activation) return;  // already begun
        disconnect(*activation);
        *activation = {};
        m_context.actions.beginInitialSermonDataLoad();
    };
    *activation = connect(qApp, &QGuiApplication::focusWindowChanged, this, [this, begin](QWindow* focused) {
        if (focused && focused == window()->windowHandle()) begin();
    });
    auto* fallback = new QTimer(this);
    fallback->setObjectName(QStringLiteral("scrivel.firstLoadFallback"));
    fallback->setSingleShot(true);
    connect(fallback, &QTimer::timeout, this, [begin, fallback] {
        begin();
        fallback->deleteLater();
    });
    fallback->start(1000);
}

// The first drawing of the ready sermon data is measured on the sermon screen. When the
// load is ready while another section is shown, nothing can draw it: the measurement ends
// as cancelled rather than running into the time-out, which would end all timing.
void RootContentView::finishInitialLoadMeasurementNobodyCanSee() {
    if (m_section == MainSection::sermon || !m_model.sermonLoadingState().is<SermonLoadingState::Ready>()) return;
    const std::optional<QUuid> id = m_model.sermonInitialLoadRenderRequest();
    if (!id) return;
    if (m_context.actions.finishMeasurement) m_context.actions.finishMeasurement(*id, GUIPerformanceOutcome::cancelled);
    m_model.setSermonInitialLoadRenderRequest(std::nullopt);
}

RootContentView::~RootContentView() {
    // The band observes the calendar model: it goes first.
    delete m_calendarHeader;
    m_calendarHeader = nullptr;
}

void RootContentView::loadHeaderChurchCalendarIfNeeded() {
    if (m_calendarModel || !m_context.actions.makeChurchCalendarModel) return;
    std::unique_ptr<ScrivelChurchCalendarViewModel> model;
    try {
        model = m_context.actions.makeChurchCalendarModel();
    } catch (...) {
        model.reset();  // no calendar, no message: the plain header stays
    }
    if (!model) return;
    m_calendarModel = std::move(model);
    // The one section picker moves to the calendar band; the plain band is not needed again
    // (its verse would otherwise stay in the accessibility tree, hidden).
    m_calendarHeader = new ScrivelCalendarHeaderLayout(m_context, *m_calendarModel, new HeaderIdentity, m_navigation, this);
    delete m_plainHeader;
    m_plainHeader = nullptr;
    m_headerSlot->addWidget(m_calendarHeader);
    const QDateTime now = m_context.clock ? m_context.clock->now() : QDateTime::currentDateTimeUtc();
    m_calendarModel->refresh(now, m_model.headerBibleTranslation());
}

void RootContentView::updatePreservedNotice() { m_notice->setVisible(!m_model.pendingAITitle().isEmpty()); }

void RootContentView::showSettings() {
    // One settings window: asked again, it comes to the front.
    if (m_settingsSheet) {
        m_settingsSheet->raise();
        m_settingsSheet->activateWindow();
        return;
    }
    QWidget* content = m_context.actions.makeSettingsView ? m_context.actions.makeSettingsView(nullptr) : nullptr;
    if (!content) {
        content = makeScreenPlaceholder(QStringLiteral("설정"), QStringLiteral("gearshape"), nullptr);
        m_settingsSheet = makeSheet(window(), content, QStringLiteral("설정"), QStringLiteral("scrivel.settings.sheet"));
        QMDesign::presentSheet(m_settingsSheet);
        return;
    }
    // The settings content brings its own close button and keeps its fixed size, as much of
    // it as the screen has room for (its cards scroll).
    content->setFixedSize(QMDesign::fittedToScreen(content->size(), window()));
    auto* settings = new QDialog(window());
    settings->setObjectName(QStringLiteral("scrivel.settings.sheet"));
    settings->setWindowTitle(QStringLiteral("설정"));
    settings->setAccessibleName(QStringLiteral("설정"));
    settings->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(settings);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(settings);
    layout->addWidget(content);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_settingsSheet = settings;
    QMDesign::presentSheet(settings);
}

void RootContentView::showPreservedResult() {
    if (m_resultSheet) return;
    QWidget* content = m_context.actions.makeAIResultComparison ? m_context.actions.makeAIResultComparison(nullptr) : nullptr;
    if (!content) {
        content = makeScreenPlaceholder(QStringLiteral("AI 결과 보기"), QStringLiteral("doc.text.magnifyingglass"), nullptr);
        m_resultSheet = makeSheet(window(), content, QStringLiteral("AI 결과 보기"), QStringLiteral("scrivel.aiResult.sheet"));
        QMDesign::presentSheet(m_resultSheet);
        return;
    }
    // The comparison brings its own buttons (its "닫기" and Escape close the sheet) and sets
    // its own size, which changes with what it shows, within the room the screen has.
    content->setProperty("screenRoom", QMDesign::windowRoom(window()));
    auto* sheet = new QDialog(window());
    sheet->setObjectName(QStringLiteral("scrivel.aiResult.sheet"));
    sheet->setWindowTitle(QStringLiteral("AI 결과 보기"));
    sheet->setAccessibleName(QStringLiteral("AI 결과 보기"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(sheet);
    layout->addWidget(content);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_resultSheet = sheet;
    QMDesign::presentSheet(sheet);
}

bool RootContentView::acceptDroppedUrls(const QList<QUrl>& urls) {
    if (urls.size() != 1) return false;
    const QUrl url = urls.first();
    if (QFileInfo(url.path()).suffix().toLower() != QLatin1String("quillmerepack")) return false;
    auto import = m_context.actions.importVantorPack;
    if (!import) return false;  // nothing here can take a pack yet
    // Accepted at once; the import runs afterwards and reports in the status line.
    QTimer::singleShot(0, this, [import, url] { import(url); });
    return true;
}

void RootContentView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void RootContentView::dropEvent(QDropEvent* event) {
    if (acceptDroppedUrls(event->mimeData()->urls())) event->acceptProposedAction();
    else event->ignore();
}

}  // namespace qm
