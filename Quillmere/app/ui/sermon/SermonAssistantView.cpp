#include "app/ui/sermon/SermonAssistantView.h"

#include "app/AppModel.h"
#include "app/ui/shell/GUIPerformanceRenderProbe.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMEmptyState.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/components/QMSectionHeading.h"
#include "app/ui/sermon/PreparationEditingFolderGroup.h"
#include <QFrame>
#include <QGuiApplication>
#include <QWindow>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

QString sermonMaterialTitle(SermonMaterialKind kind) {
    switch (kind) {
    case SermonMaterialKind::bible: return QStringLiteral("성경구절");
    case SermonMaterialKind::responsiveReading: return QStringLiteral("교독문");
    case SermonMaterialKind::hymn: return QStringLiteral("찬송가");
    case SermonMaterialKind::corwell: return QStringLiteral("코웰 설교");
    }
    return {};
}

static QString kindIcon(SermonMaterialKind kind) {
    switch (kind) {
    case SermonMaterialKind::bible: return QStringLiteral("book.closed");
    case SermonMaterialKind::responsiveReading: return QStringLiteral("person.2");
    case SermonMaterialKind::hymn: return QStringLiteral("music.note.list");
    case SermonMaterialKind::corwell: return QStringLiteral("text.book.closed");
    }
    return {};
}

static QString kindCaseName(SermonMaterialKind kind) {
    switch (kind) {
    case SermonMaterialKind::bible: return QStringLiteral("bible");
    case SermonMaterialKind::responsiveReading: return QStringLiteral("responsiveReading");
    case SermonMaterialKind::hymn: return QStringLiteral("hymn");
    case SermonMaterialKind::corwell: return QStringLiteral("corwell");
    }
    return {};
}

std::vector<SermonMaterialKind> visibleSermonMaterialKinds(const AppModel& model) {
    std::vector<SermonMaterialKind> kinds{SermonMaterialKind::bible, SermonMaterialKind::responsiveReading,
                                          SermonMaterialKind::hymn};
    if (model.hasVantorPack() && !model.corwellSeparateTab()) kinds.push_back(SermonMaterialKind::corwell);
    return kinds;
}

namespace {

// A sidebar row: the whole rounded rectangle takes the click; tinted when selected.
class SidebarTab : public QPushButton {
public:
    SidebarTab(const QString& title, const QString& icon, QWidget* parent = nullptr) : QPushButton(parent) {
        setText(title);
        setIcon(symbol(icon, palette().color(QPalette::WindowText)));
        setCheckable(true);
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setFont(QMDesign::font(TextStyle::body));
        setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:10px;border:none;border-radius:7px;}"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setSelectedTab(bool on) {
        setChecked(on);
        const QColor c = withAlpha(accent(palette()), 0.16);
        setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:10px;border:none;border-radius:7px;background:%1;}")
                          .arg(on ? c.name(QColor::HexArgb) : QStringLiteral("transparent")));
        setAccessibleDescription(on ? QStringLiteral("선택됨") : QString());
    }
};

}  // namespace

SermonAssistantView::SermonAssistantView(AppModel& model, SermonScreenActions actions, bool standaloneCorwell,
                                         QWidget* parent)
    : QWidget(parent), m_model(model), m_actions(std::move(actions)), m_standalone(standaloneCorwell) {
    setObjectName(QStringLiteral("sermon.screen"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);

    if (!m_standalone) {
        m_sidebar = new QWidget;
        m_sidebar->setObjectName(QStringLiteral("sermon.sidebar"));
        m_sidebar->setFixedWidth(216);
        m_sidebar->setAutoFillBackground(true);
        QPalette sp = m_sidebar->palette();
        sp.setColor(QPalette::Window, surface(palette()));
        m_sidebar->setPalette(sp);
        auto* sv = new QVBoxLayout(m_sidebar);
        sv->setContentsMargins(0, 0, 0, 0);
        sv->setSpacing(8);
        auto* caption = new QMLabel(QStringLiteral("설교 자료"), TextStyle::headline);
        caption->setContentsMargins(12, 12, 12, 0);
        sv->addWidget(caption);
        auto* tabScroll = new QScrollArea;
        tabScroll->setFrameShape(QFrame::NoFrame);
        tabScroll->setWidgetResizable(true);
        tabScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* tabHost = new QWidget;
        m_tabs = new QVBoxLayout(tabHost);
        m_tabs->setContentsMargins(8, 0, 8, 0);
        m_tabs->setSpacing(5);
        m_tabs->addStretch(1);
        tabScroll->setWidget(tabHost);
        sv->addWidget(tabScroll, 1);
        h->addWidget(m_sidebar);
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::VLine);
        divider->setFrameShadow(QFrame::Plain);
        h->addWidget(divider);
    }

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("sermon.materialColumn"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_column = new QWidget;
    auto* cv = new QVBoxLayout(m_column);
    cv->setContentsMargins(22, 22, 22, 22);
    cv->setSpacing(18);
    m_heading = new QMSectionHeading(QString(), QStringLiteral("자료와 적용할 서식을 선택하고 내용을 확인하세요."));
    cv->addWidget(m_heading);
    m_anchor = new QWidget;
    m_anchor->setObjectName(QStringLiteral("sermon-preview-anchor"));
    m_anchor->setFixedHeight(0);
    cv->addWidget(m_anchor);
    m_previewSlot = new QVBoxLayout;
    m_previewSlot->setContentsMargins(0, 0, 0, 0);
    cv->addLayout(m_previewSlot);

    m_loading = new QWidget;
    m_loading->setObjectName(QStringLiteral("sermon.loadingNotice"));
    auto* lh = new QHBoxLayout(m_loading);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->setSpacing(8);
    m_progress = new QProgressBar;
    m_progress->setFixedWidth(120);
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_loadingText = new QMLabel(QString(), TextStyle::callout, QMLabel::Tone::secondary);
    m_loadingButton = new QPushButton;
    m_loadingButton->setObjectName(QStringLiteral("sermon.loadingNotice.action"));
    lh->addWidget(m_progress);
    lh->addWidget(m_loadingText);
    lh->addStretch(1);
    lh->addWidget(m_loadingButton);
    connect(m_loadingButton, &QPushButton::clicked, this, [this] {
        if (m_model.sermonLoadingState().is<SermonLoadingState::Loading>()) {
            if (m_actions.cancelInitialSermonDataLoad) m_actions.cancelInitialSermonDataLoad();
        } else if (m_actions.beginInitialSermonDataLoad) {
            m_actions.beginInitialSermonDataLoad();
        }
    });
    cv->addWidget(m_loading);
    m_inputSlot = new QVBoxLayout;
    m_inputSlot->setContentsMargins(0, 0, 0, 0);
    cv->addLayout(m_inputSlot);
    cv->addStretch(1);
    m_scroll->setWidget(m_column);
    h->addWidget(m_scroll, 1);

    // The editing tools of a preparation folder belong to another screen; until it plugs
    // in, a folder shows an honest empty state in place of the material column.
    m_folderPlaceholder = new QMEmptyState(QStringLiteral("수정도구"), QStringLiteral("wrench.and.screwdriver"),
                                           QStringLiteral("이 폴더의 수정도구는 수정도구 화면에서 사용할 수 있습니다."));
    m_folderPlaceholder->hide();
    h->addWidget(m_folderPlaceholder, 1);

    const auto watch = [this](auto signal) { connect(&m_model, signal, this, &SermonAssistantView::scheduleRefresh); };
    watch(&AppModel::sermonMaterialKindChanged);
    watch(&AppModel::sermonLoadingStateChanged);
    watch(&AppModel::bibleReferenceInputChanged);
    watch(&AppModel::responsiveReadingInputChanged);
    watch(&AppModel::hymnInputChanged);
    watch(&AppModel::bibleTranslationChanged);
    watch(&AppModel::isBusyChanged);
    watch(&AppModel::sermonPreviewTextChanged);
    watch(&AppModel::sermonPreviewKindChanged);
    watch(&AppModel::sermonPreviewBibleContentQualityNoticesChanged);
    watch(&AppModel::hymnImagePreviewChanged);
    watch(&AppModel::sermonPreviewScrollRequestChanged);
    watch(&AppModel::foldersChanged);
    watch(&AppModel::bibleSermonTemplateIDChanged);
    watch(&AppModel::responsiveReadingSermonTemplateIDChanged);
    watch(&AppModel::hymnSermonTemplateIDChanged);
    watch(&AppModel::vantorPackSummaryChanged);
    watch(&AppModel::corwellSeparateTabChanged);
    watch(&AppModel::editingToolLayoutChanged);
    watch(&AppModel::preparationEditingFolderIDsChanged);
    watch(&AppModel::selectedResponsiveReadingQuickRangeStartChanged);
    watch(&AppModel::selectedHymnCategoryStartChanged);
    watch(&AppModel::selectedHymnTopicStartChanged);
    watch(&AppModel::bibleQuickBooksChanged);
    watch(&AppModel::selectedBibleQuickTestamentChanged);
    watch(&AppModel::selectedBibleQuickCategoryChanged);
    watch(&AppModel::selectedBibleQuickBookIDChanged);
    watch(&AppModel::selectedBibleQuickChaptersChanged);
    watch(&AppModel::selectedBibleQuickVerseRangesChanged);
    watch(&AppModel::hebrewPreviewAlignmentChanged);
    watch(&AppModel::hebrewPreviewVerseNumberPositionChanged);
    watch(&AppModel::sermonPreviewBibleVerseNumberRangesChanged);
    watch(&AppModel::sermonInitialLoadRenderRequestChanged);
    m_lastScrollRequest = m_model.sermonPreviewScrollRequest();

    // Over the whole screen: reports the first drawing after the sermon data is ready.
    m_loadProbe = new GUIPerformanceRenderProbe(this);
    m_loadProbe->setObjectName(QStringLiteral("sermon.initialLoadProbe"));

    // Any window of the application losing the keyboard, or the application going to the
    // background, ends the timing session.
    m_hadFocusWindow = QGuiApplication::focusWindow() != nullptr;
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        const bool resigned = m_hadFocusWindow;
        m_hadFocusWindow = now != nullptr;
        if (resigned) abortTimingForFocusLoss();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) abortTimingForFocusLoss();
    });
    refresh();
}

void SermonAssistantView::scheduleRefresh() {
    if (m_refreshPending) return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refreshPending) refresh();
    });
}

void SermonAssistantView::refresh() {
    m_refreshPending = false;
    // A folder that left the preparation list closes.
    if (m_selectedFolder) {
        bool present = false;
        for (const auto& f : m_model.preparationEditingFolders()) present |= f.id == *m_selectedFolder;
        if (!present) m_selectedFolder.reset();
    }
    const bool folderOpen = m_selectedFolder.has_value() && !m_standalone;
    m_scroll->setVisible(!folderOpen);
    m_folderPlaceholder->setVisible(folderOpen);
    refreshSidebar();
    m_loadProbe->update(readyInitialLoadRenderID(), 0, std::nullopt, std::nullopt,
                        [this](const QUuid& id, bool counted) { reportInitialLoadPass(id, counted); });
    m_heading->titleLabel()->setText(sermonMaterialTitle(m_model.sermonMaterialKind()));
    refreshPreview();
    refreshLoadingNotice();
    if (m_inputKind != m_model.sermonMaterialKind() || m_inputPackState != m_model.hasVantorPack()) rebuildInputArea();
    refreshInputArea();
    if (m_model.sermonPreviewScrollRequest() != m_lastScrollRequest) {
        m_lastScrollRequest = m_model.sermonPreviewScrollRequest();
        // After the new preview is laid out.
        QTimer::singleShot(0, this, &SermonAssistantView::scrollToPreview);
    }
}

void SermonAssistantView::refreshSidebar() {
    if (!m_sidebar) return;
    const auto kinds = visibleSermonMaterialKinds(m_model);
    const auto folders = m_model.preparationEditingFolders();
    QString key;
    for (auto k : kinds) key += kindCaseName(k) + QLatin1Char(',');
    for (const auto& f : folders) key += f.id.toString() + f.name + f.icon + QLatin1Char(',');
    if (key != m_sidebarKey) {
        m_sidebarKey = key;
        while (m_tabs->count() > 1) {
            QLayoutItem* item = m_tabs->takeAt(0);
            if (item->widget()) item->widget()->deleteLater();
            delete item;
        }
        int at = 0;
        for (auto kind : kinds) {
            auto* tab = new SidebarTab(sermonMaterialTitle(kind), kindIcon(kind));
            identify(tab, QStringLiteral("sermon.material.") + kindCaseName(kind), sermonMaterialTitle(kind));
            tab->setProperty("kind", int(kind));
            connect(tab, &QPushButton::clicked, this, [this, kind] {
                m_selectedFolder.reset();
                m_model.setSermonMaterialKind(kind);
                refresh();
            });
            m_tabs->insertWidget(at++, tab);
        }
        if (!folders.empty()) {
            auto* group = new PreparationEditingFolderGroup(folders);
            connect(group, &PreparationEditingFolderGroup::folderChosen, this, [this](QUuid id) {
                m_selectedFolder = id;
                refresh();
            });
            m_tabs->insertWidget(at++, group);
        }
    }
    for (int i = 0; i < m_tabs->count(); ++i) {
        QWidget* w = m_tabs->itemAt(i)->widget();
        if (auto* tab = dynamic_cast<SidebarTab*>(w))
            tab->setSelectedTab(!m_selectedFolder && tab->property("kind").toInt() == int(m_model.sermonMaterialKind()));
        else if (auto* group = qobject_cast<PreparationEditingFolderGroup*>(w))
            group->setSelectedFolderID(m_selectedFolder);
    }
}

void SermonAssistantView::refreshLoadingNotice() {
    const SermonLoadingState& state = m_model.sermonLoadingState();
    if (const auto* loading = state.as<SermonLoadingState::Loading>()) {
        m_loading->show();
        m_progress->show();
        m_progress->setValue(int(std::clamp(loading->progress, 0.0, 1.0) * 1000));
        m_loadingText->setText(QStringLiteral("설교 자료를 준비하고 있습니다…"));
        m_loadingButton->setText(QStringLiteral("취소"));
    } else if (state.is<SermonLoadingState::Failed>() || state.is<SermonLoadingState::Cancelled>()) {
        m_loading->show();
        m_progress->hide();
        m_loadingText->setText(state.statusMessage().value_or(QString()));
        m_loadingButton->setText(QStringLiteral("다시 시도"));
    } else {
        m_loading->hide();
    }
}

void SermonAssistantView::scrollToPreview() {
    QWidget* target = m_model.sermonMaterialKind() == SermonMaterialKind::corwell ? m_inputCard : m_anchor;
    if (!target) return;
    const int y = target->mapTo(m_column, QPoint(0, 0)).y();
    QScrollBar* bar = m_scroll->verticalScrollBar();
    auto* anim = new QPropertyAnimation(bar, "value", bar);
    anim->setDuration(250);
    anim->setEasingCurve(QEasingCurve::InOutQuad);
    anim->setEndValue(std::min(y, bar->maximum()));
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void SermonAssistantView::runPreview(SermonMaterialKind kind) {
    const QUuid id = beginUserEventMeasurement(kind);
    if (m_actions.previewSermonMaterial) m_actions.previewSermonMaterial(kind, id);
}

void SermonAssistantView::previewResponsiveReadingQuickNumberFromUserEvent(int64_t number) {
    const QUuid id = beginUserEventMeasurement(SermonMaterialKind::responsiveReading);
    if (m_actions.quickPick) m_actions.quickPick->selectResponsiveReadingQuickNumber(number, id);
}

void SermonAssistantView::previewHymnQuickNumberFromUserEvent(int64_t number) {
    const QUuid id = beginUserEventMeasurement(SermonMaterialKind::hymn);
    if (m_actions.quickPick) m_actions.quickPick->selectHymnQuickNumber(number, id);
}

// A new render id whose measurement starts at the input event being handled (the recorder
// falls back to now when there is none).
QUuid SermonAssistantView::beginUserEventMeasurement(SermonMaterialKind kind) {
    const auto& timing = m_actions.timing;
    const std::optional<std::uint64_t> time =
        timing.currentUserEventUptimeNanoseconds ? timing.currentUserEventUptimeNanoseconds() : std::nullopt;
    const QUuid id = QUuid::createUuid();
    if (timing.begin) timing.begin(previewPerformanceKind(kind), id, GUIPerformanceStartBoundary::userEvent, time);
    return id;
}

std::optional<QUuid> SermonAssistantView::readyInitialLoadRenderID() const {
    if (!m_model.sermonLoadingState().is<SermonLoadingState::Ready>()) return std::nullopt;
    return m_model.sermonInitialLoadRenderRequest();
}

// A probe's report: a pass drawn in front ends the measurement as rendered; otherwise the
// timing session ends, since what follows would not be comparable.
void SermonAssistantView::reportDisplayPass(const QUuid& renderID, bool counted) {
    const auto& timing = m_actions.timing;
    if (!counted) {
        if (timing.abortSession) timing.abortSession(std::nullopt, GUIPerformanceOutcome::focusLost);
    } else if (timing.foregroundIsValid && timing.foregroundIsValid()) {
        if (timing.finish) timing.finish(renderID, GUIPerformanceOutcome::rendered);
    } else if (timing.abortSession) {
        timing.abortSession(renderID, GUIPerformanceOutcome::focusLost);
    }
}

void SermonAssistantView::reportInitialLoadPass(const QUuid& renderID, bool counted) {
    reportDisplayPass(renderID, counted);
    // One report per load.
    if (m_model.sermonInitialLoadRenderRequest() == renderID) m_model.setSermonInitialLoadRenderRequest(std::nullopt);
}

void SermonAssistantView::abortTimingForFocusLoss() {
    if (m_actions.timing.abortSession) m_actions.timing.abortSession(std::nullopt, GUIPerformanceOutcome::focusLost);
}

}  // namespace qm
