/*
 * Lays out the sermon-materials screen and keeps it in step with the model. Model signals lead to
 * scheduleRefresh(), which queues a refresh() for the next turn of the event loop; refresh()
 * settles which folder is open before it updates the sidebar, preview, loading notice and input
 * card. The preview and the load probe report back on drawing, and those reports, like loss of
 * focus or hiding the screen, end measurements through optional timing callbacks. The open folder
 * is kept here and not in the model, so code that changes it has to call refresh() itself.
 */
#include "app/ui/sermon/SermonAssistantView.h"

#include "app/AppModel.h"
#include "app/ui/components/QMEmptyState.h"
#include "app/ui/components/QMSectionHeading.h"
#include "app/ui/shell/GUIPerformanceRenderProbe.h"
#include "app/ui/sermon/SermonInputCard.h"
#include "app/ui/sermon/SermonLoadingNotice.h"
#include "app/ui/sermon/SermonMaterialSidebar.h"
#include "app/ui/sermon/SermonPreviewSlot.h"
#include "app/ui/sermon/SermonTextPreviewCard.h"
#include <QFrame>
#include <QResizeEvent>
#include <algorithm>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace qm {

QString sermonMaterialTitle(SermonMaterialKind kind) {
    switch (kind) {
    case SermonMaterialKind::bible: return QStringLiteral("성경구절");
    case SermonMaterialKind::responsiveReading: return QStringLiteral("교독문");
    case SermonMaterialKind::hymn: return QStringLiteral("찬송가");
    case SermonMaterialKind::corwell: return QStringLiteral("코웰 설교");
    }
    // Reached only by a value outside the listed kinds. The switch has no default, so compilers
    // that check enum switches can point out a kind added without a title.
    return {};
}

SermonAssistantView::SermonAssistantView(AppModel& model, SermonScreenActions actions, bool standaloneCorwell,
                                         QWidget* parent)
    : QWidget(parent), m_model(model), m_actions(std::move(actions)), m_standalone(standaloneCorwell) {
    setObjectName(QStringLiteral("sermon.screen"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);

    // A standalone screen has no sidebar: m_sidebar stays null and no folder can be chosen.
    if (!m_standalone) {
        m_sidebar = new SermonMaterialSidebar;
        connect(m_sidebar, &SermonMaterialSidebar::materialKindChosen, this, [this](SermonMaterialKind kind) {
            m_selectedFolder.reset();
            // The kind is set before the status, so that a status change made below is recorded
            // under the new tab.
            m_model.setSermonMaterialKind(kind);
            // What one material's action reported does not belong on another's tab.
            if (m_statusKind && *m_statusKind != kind && !m_model.isBusy()) m_model.setStatus(QStringLiteral("준비됨"));
            // Needed even if the kind stays the same, since choosing the current kind is also the
            // way out of an open folder. If the model did signal, this call clears the pending
            // flag and the queued refresh does nothing.
            refresh();
        });
        connect(m_sidebar, &SermonMaterialSidebar::folderChosen, this, [this](QUuid id) {
            m_selectedFolder = id;
            refresh();
        });
        h->addWidget(m_sidebar);
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::VLine);
        divider->setFrameShadow(QFrame::Plain);
        h->addWidget(divider);
    }

    buildColumn();
    h->addWidget(m_scroll, 1);

    // Without a maker of the editing-tools screen, a folder shows this in place of the
    // material column.
    m_folderPlaceholder = new QMEmptyState(QStringLiteral("수정도구"), QStringLiteral("wrench.and.screwdriver"),
                                           QStringLiteral("이 폴더의 수정도구는 수정도구 화면에서 사용할 수 있습니다."));
    m_folderPlaceholder->hide();
    h->addWidget(m_folderPlaceholder, 1);

    watchModel();
    // Remembers which tab a status message belongs to. One that arrives while the screen is hidden
    // belongs to no tab, so a later switch of tabs leaves it standing.
    connect(&m_model, &AppModel::statusChanged, this, [this] {
        if (isVisible()) m_statusKind = m_model.sermonMaterialKind();
        else m_statusKind.reset();
    });
    // Takes over the request already in the model, so that building the screen does not scroll for
    // an older preview.
    m_lastScrollRequest = m_model.sermonPreviewScrollRequest();

    // Over the whole screen: reports the first drawing after the sermon data is ready.
    m_loadProbe = new GUIPerformanceRenderProbe(this);
    m_loadProbe->setObjectName(QStringLiteral("sermon.initialLoadProbe"));
    watchFocus();
    refresh();
}

void SermonAssistantView::buildColumn() {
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
    // Takes no height but marks where scrollToPreview() stops: below the heading and one layout
    // spacing above the preview.
    m_anchor->setFixedHeight(0);
    cv->addWidget(m_anchor);
    m_preview = new SermonPreviewSlot(m_model, m_actions,
                                      [this](const QUuid& id, bool counted) { reportDisplayPass(id, counted); });
    cv->addWidget(m_preview);
    m_loading = new SermonLoadingNotice(m_model, m_actions);
    cv->addWidget(m_loading);
    // Holds the card that refreshInputCard() swaps, so a new card takes the same place in the
    // column.
    m_inputSlot = new QWidget;
    auto* slot = new QVBoxLayout(m_inputSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    cv->addWidget(m_inputSlot);
    cv->addStretch(1);
    m_scroll->setWidget(m_column);
}

void SermonAssistantView::watchModel() {
    // A generic lambda, since the signals differ in type; Qt lets a slot without parameters take
    // signals that carry some. A model property drawn on this screen needs a line below, or its
    // change shows only when something else causes a refresh.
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
    // A range button only sets this start in the model; the refresh queued here is what moves the
    // mark to it.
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
    watch(&AppModel::corwellSermonTemplateIDChanged);
    watch(&AppModel::corwellSearchModeChanged);
    watch(&AppModel::corwellSearchQueryChanged);
    watch(&AppModel::selectedCorwellQuickRangeStartChanged);
    watch(&AppModel::corwellSearchCompletedQueryChanged);
    watch(&AppModel::corwellSearchNoticeChanged);
    watch(&AppModel::corwellSermonsChanged);
    watch(&AppModel::corwellSearchResultsChanged);
    watch(&AppModel::selectedCorwellSermonNumberChanged);
    watch(&AppModel::selectedCorwellPageNumberChanged);
    watch(&AppModel::corwellIsLoadingChanged);
    watch(&AppModel::corwellLoadingMessageChanged);
    watch(&AppModel::corwellCitationIncludesTitleChanged);
    watch(&AppModel::corwellCitationTitleLanguageChanged);
    watch(&AppModel::corwellCitationIncludesScriptureChanged);
    watch(&AppModel::corwellCitationIncludesPageChanged);
}

// Any window of the application losing the keyboard, or the application going to the
// background, ends the timing session.
void SermonAssistantView::watchFocus() {
    // Seeded with the present state, so that the first change of focus is judged correctly.
    m_hadFocusWindow = QGuiApplication::focusWindow() != nullptr;
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        // What counts is whether a window had the focus before, not whether one has it now: moving
        // from window A to window B ends the session, going from none to A does not.
        const bool resigned = m_hadFocusWindow;
        m_hadFocusWindow = now != nullptr;
        if (resigned) abortTimingForFocusLoss();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) abortTimingForFocusLoss();
    });
}

void SermonAssistantView::scheduleRefresh() {
    // Changes that arrive before the queued refresh has run share it, so ten signals in one turn
    // redraw once.
    if (m_refreshPending) return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        // A direct refresh() may have run in the meantime and cleared the flag; its redraw already
        // covers the change.
        if (m_refreshPending) refresh();
    });
}

void SermonAssistantView::refreshFolderScreen(bool folderOpen) {
    // One screen per folder: opening another folder builds a fresh one.
    if (m_folderScreen && (!folderOpen || m_folderScreenID != *m_selectedFolder)) {
        // deleteLater() leaves the old screen alive until control is back in the event loop;
        // hiding it keeps it from sharing the row with its successor.
        m_folderScreen->hide();
        m_folderScreen->deleteLater();
        m_folderScreen = nullptr;
    }
    if (folderOpen && !m_folderScreen && m_actions.makeEditingToolsScreen) {
        m_folderScreenID = *m_selectedFolder;
        m_folderScreen = m_actions.makeEditingToolsScreen(m_folderScreenID, this);
        // The maker may return null, and then the placeholder shows instead. The new screen goes
        // in just before the placeholder with the same stretch; the cast relies on the QHBoxLayout
        // set in the constructor.
        if (m_folderScreen) static_cast<QHBoxLayout*>(layout())->insertWidget(layout()->indexOf(m_folderPlaceholder), m_folderScreen, 1);
    }
    if (m_folderScreen) m_folderScreen->show();
    m_folderPlaceholder->setVisible(folderOpen && !m_folderScreen);
}

void SermonAssistantView::refresh() {
    // Cleared first, so that a model change made during this refresh can queue another one.
    m_refreshPending = false;
    // A folder that left the preparation list closes.
    if (m_selectedFolder) {
        bool present = false;
        for (const auto& f : m_model.preparationEditingFolders()) present |= f.id == *m_selectedFolder;
        if (!present) m_selectedFolder.reset();
    }
    // Worked out after the check above, because refreshFolderScreen() dereferences the folder
    // whenever this is true.
    const bool folderOpen = m_selectedFolder.has_value() && !m_standalone;
    m_scroll->setVisible(!folderOpen);
    refreshFolderScreen(folderOpen);
    if (m_sidebar)
        m_sidebar->refresh(m_model.visibleSermonMaterialKinds(), m_model.preparationEditingFolders(),
                           m_model.sermonMaterialKind(), m_selectedFolder);
    m_loadProbe->update(readyInitialLoadRenderID(), 0, std::nullopt, std::nullopt,
                        [this](const QUuid& id, bool counted) { reportInitialLoadPass(id, counted); });
    m_heading->titleLabel()->setText(sermonMaterialTitle(m_model.sermonMaterialKind()));
    m_preview->refresh();
    m_loading->refresh();
    refreshInputCard();
    // Follows the preview's refresh, which may have put up a card that has no room set yet.
    fitPreview();
    // Comparing with the last request handled makes a request scroll once, however many refreshes
    // follow it.
    if (m_model.sermonPreviewScrollRequest() != m_lastScrollRequest) {
        m_lastScrollRequest = m_model.sermonPreviewScrollRequest();
        // After the new preview is laid out.
        QTimer::singleShot(0, this, &SermonAssistantView::scrollToPreview);
    }
}

// The text preview may fill what the column shows below its heading: a new preview is
// scrolled to the top of the column, so the passage is seen whole there, and a longer one
// scrolls in its own box while the form below it is reached by scrolling the column.
void SermonAssistantView::fitPreview() {
    auto* card = qobject_cast<SermonTextPreviewCard*>(m_preview->card());
    if (!card) return;
    const int spacing = static_cast<QVBoxLayout*>(m_column->layout())->spacing();
    // One spacing is kept above the card, between anchor and preview, and one below it: a viewport
    // 600 high with a spacing of 18 gives the card 564.
    card->setRoom(m_scroll->viewport()->height() - 2 * spacing);
}

void SermonAssistantView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitPreview();
}

// The card of the model's kind; made anew when the kind or the data pack changes.
void SermonAssistantView::refreshInputCard() {
    // The null test comes first, so kind() is not called before a card exists; the constructor's
    // refresh() makes the first one.
    if (!m_inputCard || m_inputCard->kind() != m_model.sermonMaterialKind() ||
        m_inputPackState != m_model.hasVantorPack()) {
        if (m_inputCard) {
            // Layouts skip hidden widgets, so the old card gives up its space at once. Its delayed
            // deletion also lets a handler of its own that led here finish.
            m_inputCard->hide();
            m_inputCard->deleteLater();
        }
        m_inputPackState = m_model.hasVantorPack();
        m_inputCard = SermonInputCard::make(m_model, m_actions);
        m_inputSlot->layout()->addWidget(m_inputCard);
    }
    m_inputCard->refresh();
}

void SermonAssistantView::scrollToPreview() {
    QWidget* target = m_model.sermonMaterialKind() == SermonMaterialKind::corwell ? m_inputCard : m_anchor;
    if (!target) return;
    // Measured in the column's own coordinates, so the present scroll position does not affect the
    // result.
    const int y = target->mapTo(m_column, QPoint(0, 0)).y();
    QScrollBar* bar = m_scroll->verticalScrollBar();
    auto* anim = new QPropertyAnimation(bar, "value", bar);
    anim->setDuration(250);
    anim->setEasingCurve(QEasingCurve::InOutQuad);
    // No start value is set, so the animation runs from where the bar stands. A target past the
    // end is cut: 900 with a maximum of 700 scrolls to 700.
    anim->setEndValue(std::min(y, bar->maximum()));
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

std::optional<QUuid> SermonAssistantView::readyInitialLoadRenderID() const {
    if (!m_model.sermonLoadingState().is<SermonLoadingState::Ready>()) return std::nullopt;
    return m_model.sermonInitialLoadRenderRequest();
}

// A probe's report: a pass drawn in front ends the measurement as rendered; otherwise the
// timing session ends, since what follows would not be comparable.
void SermonAssistantView::reportDisplayPass(const QUuid& renderID, bool counted) {
    const auto& timing = m_actions.timing;
    // An uncounted pass aborts without naming a render id, while a counted one that is not in
    // front names its own. If foregroundIsValid is not set, a counted pass is treated as not in
    // front.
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

// Another section takes the window: what this screen was about to draw can no longer be
// seen, so its measurements end as cancelled instead of running into the time-out.
void SermonAssistantView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;  // the window itself went away: focus loss covers that
    if (const auto id = readyInitialLoadRenderID()) {
        // The probe is emptied before the measurement ends, so it cannot report a drawing for a
        // load already finished as cancelled.
        m_loadProbe->update(std::nullopt, 0, std::nullopt, std::nullopt, {});
        if (m_actions.timing.finish) m_actions.timing.finish(*id, GUIPerformanceOutcome::cancelled);
        // Without this, the next refresh() would hand the cancelled id back to the probe.
        m_model.setSermonInitialLoadRenderRequest(std::nullopt);
    }
    m_preview->cancelPendingMeasurement();
}

// Names no render id, since a loss of focus is not tied to one drawing.
void SermonAssistantView::abortTimingForFocusLoss() {
    if (m_actions.timing.abortSession) m_actions.timing.abortSession(std::nullopt, GUIPerformanceOutcome::focusLost);
}

}  // namespace qm
