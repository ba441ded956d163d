/*
 * Shows the model's selected sermon in a window of its own and keeps it in step with the model.
 * Change signals do not redraw directly: they go through scheduleRefresh, which gathers them into
 * one refresh on the next turn of the event loop. That refresh picks the sermon page or the empty
 * page, then updates the actions, the heading and its height, the reader and the status line. The
 * reader decides from the document id and the focus whether to scroll, so repeated refreshes keep
 * the user's place.
 */
#include "app/ui/corwell/CorwellSermonPreviewWindow.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/corwell/CorwellSermonActions.h"
#include "app/ui/corwell/CorwellSermonHeading.h"
#include "app/ui/corwell/CorwellSermonTextScrollView.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace qm {

using namespace QMDesign;

namespace {

QFrame* corwellPreviewDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain frame line is drawn in the foreground colour, which this style sets to a palette
    // role instead of a fixed colour.
    line->setStyleSheet(QStringLiteral("color: palette(mid);"));
    return line;
}

}  // namespace

CorwellSermonPreviewWindow::CorwellSermonPreviewWindow(AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("corwell-sermon-preview"));
    setWindowTitle(QStringLiteral("코웰 설교 미리보기"));
    setMinimumSize(720, 660);
    resize(840, 860);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(22, 22, 22, 22);
    header->setSpacing(8);
    header->addWidget(symbolLabel(QStringLiteral("book"), 22, palette().color(QPalette::WindowText)));
    header->addWidget(new QMLabel(QStringLiteral("코웰 설교 미리보기"), TextStyle::title2, QMLabel::Tone::primary, nullptr,
                                  QFont::Bold));
    header->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("닫기"));
    identify(close, QStringLiteral("corwell.preview.close"), QStringLiteral("닫기"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    header->addWidget(close);
    v->addLayout(header);
    v->addWidget(corwellPreviewDivider());

    m_content = new QStackedWidget;
    m_sermonPage = new QWidget;
    auto* page = new QVBoxLayout(m_sermonPage);
    page->setContentsMargins(22, 22, 22, 22);
    page->setSpacing(12);
    // This is already the preview, so the actions get an empty callback and no preview button.
    m_actions = new CorwellSermonActions(m_model, {}, false);
    page->addWidget(m_actions);
    auto* headingScroll = m_headingScroll = new QScrollArea;
    headingScroll->setFrameShape(QFrame::NoFrame);
    headingScroll->setWidgetResizable(true);
    headingScroll->setMaximumHeight(220);
    headingScroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    headingScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    headingScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_heading = new CorwellSermonHeading(m_model);
    headingScroll->setWidget(m_heading);
    page->addWidget(headingScroll);
    page->addWidget(corwellPreviewDivider());
    page->addWidget(new QMLabel(QStringLiteral("설교문"), TextStyle::headline));
    auto* readerFrame = new QFrame;
    readerFrame->setObjectName(QStringLiteral("corwell.preview.readerFrame"));
    // The dots in the object name are escaped, since a style sheet would otherwise read them as
    // class selectors and the rule would not match. The name keeps the border off the widgets
    // inside the frame.
    readerFrame->setStyleSheet(QStringLiteral("#corwell\\.preview\\.readerFrame{border:1px solid palette(midlight);border-radius:6px;}"));
    auto* frameLayout = new QVBoxLayout(readerFrame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    m_reader = new CorwellSermonTextScrollView;
    m_reader->setObjectName(QStringLiteral("corwell.preview.reader"));
    frameLayout->addWidget(m_reader);
    readerFrame->setMinimumHeight(240);
    // The stretch gives the reader the spare height when the window grows.
    page->addWidget(readerFrame, 1);
    auto* note = new QMLabel(QStringLiteral("전체 복사는 제목부터 성경본문·해설·설교 전체 내용·출처까지 포함합니다."),
                             TextStyle::caption, QMLabel::Tone::secondary);
    note->setWordWrap(true);
    page->addWidget(note);
    m_content->addWidget(m_sermonPage);
    m_empty = new QMLabel(QStringLiteral("예배 준비 도우미에서 코웰 설교를 선택해 주세요."), TextStyle::body,
                          QMLabel::Tone::secondary);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setObjectName(QStringLiteral("corwell.preview.empty"));
    m_content->addWidget(m_empty);
    v->addWidget(m_content, 1);
    v->addWidget(corwellPreviewDivider());

    m_status = new QMLabel(QString(), TextStyle::caption, QMLabel::Tone::secondary);
    m_status->setObjectName(QStringLiteral("corwell.preview.status"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setWordWrap(true);
    m_status->setContentsMargins(22, 12, 22, 12);
    v->addWidget(m_status);

    // A generic lambda, because the signals may have different member pointer types. The slot
    // takes no arguments, so whatever a signal carries is dropped and refresh reads the model
    // instead.
    const auto watch = [this](auto signal) {
        connect(&m_model, signal, this, &CorwellSermonPreviewWindow::scheduleRefresh);
    };
    watch(&AppModel::statusChanged);
    watch(&AppModel::isBusyChanged);
    watch(&AppModel::vantorPackSummaryChanged);
    watch(&AppModel::corwellSermonsChanged);
    watch(&AppModel::selectedCorwellSermonNumberChanged);
    watch(&AppModel::selectedCorwellPageNumberChanged);
    watch(&AppModel::corwellReadingFocusChanged);
    watch(&AppModel::corwellCitationIncludesTitleChanged);
    watch(&AppModel::corwellCitationTitleLanguageChanged);
    watch(&AppModel::corwellCitationIncludesScriptureChanged);
    watch(&AppModel::corwellCitationIncludesPageChanged);
    // Called directly rather than scheduled, so the window has its content as soon as it is
    // constructed.
    refresh();
}

// The heading takes the height its lines need, up to 220; beyond that it scrolls.
void CorwellSermonPreviewWindow::fitHeading() {
    const int width = m_headingScroll->viewport()->width();
    // Wrapped labels need more height as the width shrinks, so the height is asked for at the
    // viewport's width; the size hint serves when the layout has no such dependency.
    const int needed = m_heading->hasHeightForWidth() ? m_heading->heightForWidth(width) : m_heading->sizeHint().height();
    // Two pixels are added before the cap: a need of 100 gives 102, and a need of 219 gives 220
    // rather than 221. The fixed height replaces the limits set at construction.
    m_headingScroll->setFixedHeight(std::min(220, needed + 2));
}

void CorwellSermonPreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // On the empty page the heading is not on view; refresh fits it when a sermon appears.
    if (showsSermon()) fitHeading();
}

bool CorwellSermonPreviewWindow::showsSermon() const { return m_content->currentWidget() == m_sermonPage; }

void CorwellSermonPreviewWindow::scheduleRefresh() {
    // Only the first signal of a burst starts a timer. If choosing a sermon changes number, page
    // and focus in one go, the three signals lead to one refresh, run after control returns to the
    // event loop.
    if (m_refreshPending) return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        // A direct call to refresh in the meantime has cleared the flag, and the waiting timer
        // then has nothing left to do. With this window as its context the timer does not fire
        // after the window is destroyed.
        if (m_refreshPending) refresh();
    });
}

void CorwellSermonPreviewWindow::refresh() {
    // Cleared before the work, so a change signalled during the refresh can schedule another one
    // instead of being lost.
    m_refreshPending = false;
    // A selection without a data pack counts as none. The pointer belongs to the model and is
    // fetched anew on each refresh, not stored.
    const CorwellSermon* sermon = m_model.hasVantorPack() ? m_model.corwell().selectedCorwellSermon() : nullptr;
    m_content->setCurrentWidget(sermon ? m_sermonPage : static_cast<QWidget*>(m_empty));
    if (!sermon) m_reader->forget();  // a sermon shown later is a new document
    if (sermon) {
        m_actions->refresh();
        m_heading->setSermon(*sermon);
        // Must follow setSermon, because the height depends on the text just set.
        fitHeading();
        // The id tells the reader which document this is: sermon 12 gives "12-all". The same id on
        // a later refresh keeps the scroll position, while another number starts at the top.
        m_reader->display(sermon->fullText, QString::number(sermon->number) + QStringLiteral("-all"),
                          m_model.corwellReadingFocus());
    }
    // Outside the sermon branch, so the status line is also kept current on the empty page.
    if (m_status->text() != m_model.status()) m_status->setText(m_model.status());
}

}  // namespace qm
