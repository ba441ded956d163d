/*
 * Builds the card's rows once and then drives them from the model. Buttons and the query field
 * write to the model or start an asynchronous action, and refresh() later carries the resulting
 * state back into the widgets. A changed query takes a second path through queryChanged(), which
 * drops the old search before its results can be mistaken for the new text. The lower part holds
 * four alternatives, and lowerArea() alone decides which of them refresh() shows.
 */
#include "app/ui/sermon/CorwellInputCard.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/corwell/CorwellSermonActions.h"
#include "app/ui/sermon/CorwellContentSearchResults.h"
#include "app/ui/sermon/CorwellNumberPicker.h"
#include "app/ui/sermon/SermonAssistantView.h"
#include "app/ui/sermon/SermonCardParts.h"
#include "app/ui/sermon/SermonTemplatePicker.h"
#include "foundation/Text.h"
#include "suite-ui/VantorActivityIndicator.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

namespace {

// Each asynchronous action runs in its own task; the button returns at once.
template <class Owner> void startCorwellCardTask(Owner& owner, Task<void> (Owner::*action)()) {
    // The owner and the action are passed as parameters, not captured: a coroutine keeps its
    // parameters in its own frame, while captures would go with the temporary lambda at the end of
    // this statement. The owner is held by pointer, so it must outlive the task.
    [](Owner* o, Task<void> (Owner::*a)()) -> Task<void> { co_await (o->*a)(); }(&owner, action);
}

// The search by meaning takes arguments, so it doesn't fit the member pointer that
// startCorwellCardTask() accepts and gets its own starter of the same shape.
void startCorwellMeaningSearch(AppModel& model) {
    [](AppModel* m) -> Task<void> { co_await m->corwell().searchCorwellByMeaning({}, false, std::nullopt); }(&model);
}

}  // namespace

// The collection is requested through a zero timer, so loading begins from the event loop after
// the constructor has returned. The timer has the card as its context and won't fire if the card
// is destroyed first.
CorwellInputCard::CorwellInputCard(AppModel& model, const SermonScreenActions& actions)
    : SermonInputCard(model, actions, SermonMaterialKind::corwell, QStringLiteral("코웰 설교 찾기와 인용"),
                      QStringLiteral("corwell-sermon-controls-anchor")) {
    label()->hide();  // the header row below carries the title and the close button
    contentLayout()->setSpacing(12);
    contentLayout()->setContentsMargins(6, 6, 6, 6);
    // Taken before the change signal is connected, so a query already in the model counts as seen
    // and its results survive the opening of the card.
    m_seenQuery = m_model.corwellSearchQuery();
    // The builders append to the same layout, so the order of these calls is the order of the rows
    // from top to bottom.
    buildHeader();
    buildSearchRows();
    buildNumberBlock();
    buildLowerArea();
    // Any change of the query, whoever makes it, cancels the search and clears its results.
    connect(&m_model, &AppModel::corwellSearchQueryChanged, this, &CorwellInputCard::queryChanged);
    // Shown: the collection is loaded (once per pack; a running load is joined).
    QTimer::singleShot(0, this, [this] { startCorwellCardTask(m_model.vantorPacks(), &VantorPackActions::prepareCorwellSermons); });
}

void CorwellInputCard::buildHeader() {
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(symbolLabel(QStringLiteral("text.book.closed"), 18, palette().color(QPalette::WindowText)));
    header->addWidget(new QMLabel(QStringLiteral("코웰 설교 찾기와 인용"), TextStyle::headline, QMLabel::Tone::primary,
                                  nullptr, QFont::DemiBold));
    header->addStretch(1);
    m_reset = new QToolButton;
    m_reset->setAutoRaise(true);
    m_reset->setIcon(symbol(QStringLiteral("xmark"), secondary(palette())));
    m_reset->setIconSize(QSize(12, 12));
    m_reset->setToolTip(QStringLiteral("검색을 닫고 처음 설교 번호 목록으로 돌아갑니다."));
    identify(m_reset, QStringLiteral("corwell.search.reset"), QStringLiteral("처음 설교 번호 목록으로 돌아가기"));
    connect(m_reset, &QToolButton::clicked, this, [this] { m_model.corwell().resetCorwellSearch(); });
    header->addWidget(m_reset);
    contentLayout()->addLayout(header);

    m_summary = new QMLabel(QString(), TextStyle::body);
    identify(m_summary, QStringLiteral("corwell.selectedSermon.summary"), QStringLiteral("선택한 코웰 설교"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summary->setContentsMargins(12, 12, 12, 12);
    m_summary->setStyleSheet(QStringLiteral("QLabel{background:rgba(127,127,127,20);border-radius:8px;}"));
    contentLayout()->addWidget(m_summary);
}

void CorwellInputCard::buildSearchRows() {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_query = new QLineEdit;
    m_query->setPlaceholderText(QStringLiteral("설교 번호·제목 또는 찾고 싶은 내용을 문장으로 입력"));
    identify(m_query, QStringLiteral("corwell.search.query"), QStringLiteral("코웰 설교 검색어"));
    // Filled before textChanged is connected, so restoring the query isn't handled as typing.
    m_query->setText(m_model.corwellSearchQuery());
    // Any change of the text counts (typing, paste, assistive tools); the model's own write comes back equal.
    connect(m_query, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t != m_model.corwellSearchQuery()) m_model.setCorwellSearchQuery(t);
    });
    // Return searches whatever the mode; a number is handed to the number search there.
    connect(m_query, &QLineEdit::returnPressed, this,
            [this] { startCorwellCardTask(m_model.corwell(), &CorwellActions::searchCorwellSermons); });
    row->addWidget(m_query, 1);
    m_number = new QPushButton(QStringLiteral("번호"));
    identify(m_number, QStringLiteral("corwell.search.number"), QStringLiteral("번호"));
    connect(m_number, &QPushButton::clicked, this,
            [this] { startCorwellCardTask(m_model.corwell(), &CorwellActions::findCorwellSermonNumber); });
    m_content = SermonCardParts::iconButton(QStringLiteral("내용 검색"), QStringLiteral("magnifyingglass"), true,
                                            QStringLiteral("corwell.search.content"));
    connect(m_content, &QPushButton::clicked, this,
            [this] { startCorwellCardTask(m_model.corwell(), &CorwellActions::searchCorwellSermons); });
    m_meaning = SermonCardParts::iconButton(QStringLiteral("의미 검색"), QStringLiteral("sparkle.magnifyingglass"), false,
                                            QStringLiteral("corwell.search.meaning"));
    connect(m_meaning, &QPushButton::clicked, this, [this] { startCorwellMeaningSearch(m_model); });
    row->addWidget(m_number);
    row->addWidget(m_content);
    row->addWidget(m_meaning);
    contentLayout()->addLayout(row);

    auto* help = new QHBoxLayout;
    auto* helpText = new QMLabel(QStringLiteral("내용 검색은 필요할 때 설정된 AI를 사용해 실제 설교에서 인용할 문장을 찾습니다. "
                                                "예: 돈에 관해 재물을 아끼라는 설교 본문"),
                                 TextStyle::caption, QMLabel::Tone::secondary);
    helpText->setWordWrap(true);
    help->addWidget(helpText, 1);
    help->addSpacing(4);
    m_list = SermonCardParts::iconButton(QStringLiteral("설교 목록"), QStringLiteral("list.number"), false,
                                         QStringLiteral("corwell.search.list"));
    connect(m_list, &QPushButton::clicked, this, [this] {
        // The model may have become busy since the last refresh() set the button's state, so the
        // click checks again. The search is cancelled before the mode changes; the query text
        // isn't touched here, unlike a reset, which is left to the model's own action.
        if (m_model.isBusy()) return;
        m_model.corwell().cancelCorwellSearch();
        m_model.setCorwellSearchMode(CorwellSearchMode::number);
    });
    help->addWidget(m_list);
    contentLayout()->addLayout(help);

    auto* templateRow = new QHBoxLayout;
    templateRow->setSpacing(12);
    addTemplatePicker(templateRow, QStringLiteral("적용 템플릿"), QStringLiteral("sermon.template.corwell"));
    m_template->setFixedWidth(190);
    templateRow->addStretch(1);
    contentLayout()->addLayout(templateRow);
}

void CorwellInputCard::buildNumberBlock() {
    m_numberBlock = new QWidget;
    auto* v = new QVBoxLayout(m_numberBlock);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    m_sermonActions = new CorwellSermonActions(m_model, m_actions.openCorwellPreview, true);
    v->addWidget(m_sermonActions);
    m_titleLine = new QMLabel(QString(), TextStyle::headline, QMLabel::Tone::primary, nullptr, QFont::DemiBold);
    m_titleLine->setObjectName(QStringLiteral("corwell.selectedSermon.title"));
    m_titleLine->setWordWrap(true);
    m_titleLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_previewHint = new QMLabel(QStringLiteral("미리보기를 누르면 설교 전체 내용을 볼 수 있습니다."), TextStyle::caption,
                                QMLabel::Tone::secondary);
    v->addWidget(m_titleLine);
    v->addWidget(m_previewHint);
    contentLayout()->addWidget(m_numberBlock);
}

// Creates the progress row, the error row, the results and the number grid side by side in the
// layout. They stay alive while hidden, so switching between them loses no widgets.
void CorwellInputCard::buildLowerArea() {
    m_progressRow = new QWidget;
    m_progressRow->setObjectName(QStringLiteral("corwell.progress"));
    auto* progress = new QHBoxLayout(m_progressRow);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(8);
    m_spinner = new VantorActivityIndicator(16);
    m_spinner->setAccessibleName(QString());  // the progress text beside it speaks for it
    m_progressText = new QMLabel(QString(), TextStyle::callout, QMLabel::Tone::secondary);
    m_progressText->setWordWrap(true);
    m_cancel = new QPushButton(QStringLiteral("취소"));
    identify(m_cancel, QStringLiteral("corwell.progress.cancel"), QStringLiteral("검색 취소"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_model.corwell().cancelCorwellSearch(); });
    progress->addWidget(m_spinner);
    progress->addWidget(m_progressText, 1);
    progress->addWidget(m_cancel);
    contentLayout()->addWidget(m_progressRow);

    m_errorRow = new QWidget;
    m_errorRow->setObjectName(QStringLiteral("corwell.error"));
    auto* error = new QHBoxLayout(m_errorRow);
    error->setContentsMargins(0, 0, 0, 0);
    m_errorText = new QMLabel(QString(), TextStyle::callout, QMLabel::Tone::secondary);
    m_errorText->setWordWrap(true);
    auto* retryButton = new QPushButton(QStringLiteral("다시 시도"));
    identify(retryButton, QStringLiteral("corwell.error.retry"), QStringLiteral("다시 시도"));
    connect(retryButton, &QPushButton::clicked, this, &CorwellInputCard::retry);
    error->addWidget(m_errorText, 1);
    error->addWidget(retryButton);
    contentLayout()->addWidget(m_errorRow);

    // The results receive the same preview callback as the sermon actions above, so both open the
    // preview in the same way.
    m_results = new CorwellContentSearchResults(m_model, m_actions.openCorwellPreview);
    contentLayout()->addWidget(m_results);
    m_picker = new CorwellNumberPicker(m_model);
    contentLayout()->addWidget(m_picker);
}

void CorwellInputCard::queryChanged() {
    const QString query = m_model.corwellSearchQuery();
    // Without this test, publishing the same text again would cancel a running search. With "12"
    // seen, another "12" returns here, while "123" or "12 " goes on, since the comparison is
    // exact.
    if (query == m_seenQuery) return;  // the model publishes every assignment
    // Stored before the model is touched, so a repeated signal for this query during the calls
    // below returns early.
    m_seenQuery = query;
    m_model.corwell().cancelCorwellSearch();
    m_model.setCorwellSearchResults({});
    m_model.setCorwellSearchCompletedQuery(std::nullopt);
}

// Repeats whatever could have failed in the current mode. The two searches run again with the
// query now in the model; number mode has no search of this kind behind it, so there the loading
// of the collection is repeated.
void CorwellInputCard::retry() {
    switch (m_model.corwellSearchMode()) {
    case CorwellSearchMode::meaning: startCorwellMeaningSearch(m_model); break;
    case CorwellSearchMode::content: startCorwellCardTask(m_model.corwell(), &CorwellActions::searchCorwellSermons); break;
    case CorwellSearchMode::number: startCorwellCardTask(m_model.vantorPacks(), &VantorPackActions::prepareCorwellSermons); break;
    }
}

// The order of the tests matters because one message serves two purposes. While loading is on, the
// message is progress text and the answer is "progress"; the same message with loading off means
// "error". With neither, the search mode chooses between the grid and the results.
QString CorwellInputCard::lowerArea() const {
    if (m_model.corwellIsLoading()) return QStringLiteral("progress");
    if (m_model.corwellLoadingMessage()) return QStringLiteral("error");
    return m_model.corwellSearchMode() == CorwellSearchMode::number ? QStringLiteral("grid") : QStringLiteral("results");
}

void CorwellInputCard::refresh() {
    SermonInputCard::refresh();
    const bool busy = m_model.isBusy();
    // Null when there is no pack or no selection. The parts below that describe the sermon test
    // this pointer before they read from it, and it isn't kept after this call.
    const CorwellSermon* sermon = m_model.hasVantorPack() ? m_model.corwell().selectedCorwellSermon() : nullptr;
    m_reset->setEnabled(!busy);
    m_summary->setVisible(sermon);
    if (sermon && m_summary->text() != sermon->readingHeader()) m_summary->setText(sermon->readingHeader());
    // Written only on a real difference, because QLineEdit::setText() moves the cursor to the end.
    // While the user types, the model already holds the same text and the cursor stays where it
    // is.
    if (m_query->text() != m_model.corwellSearchQuery()) m_query->setText(m_model.corwellSearchQuery());
    // Trimmed for this test alone; the model keeps the query as typed. A query of three spaces
    // turns off the content and meaning buttons, while the number button depends only on the busy
    // state.
    const bool blank = text::trimmedWhitespaceAndNewlines(m_model.corwellSearchQuery()).isEmpty();
    m_number->setEnabled(!busy);
    m_content->setEnabled(!busy && !blank);
    m_meaning->setEnabled(!busy && !blank);
    m_list->setEnabled(!busy);

    const bool numberMode = m_model.corwellSearchMode() == CorwellSearchMode::number;
    m_numberBlock->setVisible(numberMode);
    // The sermon actions are refreshed only while their block is shown; returning to number mode
    // passes through here and brings them up to date.
    if (numberMode) {
        m_sermonActions->refresh();
        m_titleLine->setVisible(sermon);
        m_previewHint->setVisible(sermon);
        if (sermon)
            m_titleLine->setText(QStringLiteral("[") + QString::number(sermon->number) + QStringLiteral("번] : ") +
                                 sermon->koreanTitle);
    }

    // Asked once, so visibility and the contents filled in below follow the same answer and
    // exactly one of the four areas is shown.
    const QString area = lowerArea();
    m_progressRow->setVisible(area == QLatin1String("progress"));
    m_errorRow->setVisible(area == QLatin1String("error"));
    m_results->setVisible(area == QLatin1String("results"));
    m_picker->setVisible(area == QLatin1String("grid"));
    if (area == QLatin1String("progress")) {
        m_progressText->setText(m_model.corwellLoadingMessage().value_or(QStringLiteral("코웰 설교를 준비하고 있습니다…")));
        // Loading can also run without a search task, as when the collection is being prepared.
        // Then there is no search to cancel and the button is hidden.
        m_cancel->setVisible(m_model.corwellSearchTask != nullptr);
    } else if (area == QLatin1String("error")) {
        // lowerArea() answers "error" only when a message is present, so the optional holds a
        // value here.
        m_errorText->setText(*m_model.corwellLoadingMessage());
    } else if (area == QLatin1String("results")) {
        // Hidden results aren't refreshed. They catch up on the first refresh() after they become
        // the visible area, and the same goes for the picker below.
        m_results->refresh();
    } else {
        m_picker->refresh();
    }
}

}  // namespace qm
