/*
 * Shows the state of the chosen AI provider and starts connection checks. refresh() derives the
 * title, symbol, message and button state from the model, once at the end of construction and then
 * on each connected model signal, so the click handlers change the model and leave the widgets
 * alone. Showing the strip starts a key lookup under a cancellation token, which hiding, showing
 * again or destruction cancels.
 */
#include "app/ui/editing-tools/AIConnectionNotice.h"

#include "host-automation/HostName.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "suite-ui/VantorActivityIndicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

// Green marks both a ready provider and a successful check, orange a provider that needs setting
// up, red other check messages.
const QColor AIConnectionNotice::green(52, 199, 89);
const QColor AIConnectionNotice::orange(255, 149, 0);
const QColor AIConnectionNotice::red(255, 59, 48);

namespace {

QLabel* aiNoticeLabel(QMDesign::TextStyle style, QWidget* parent) {
    auto* l = new QLabel(parent);
    // Plain text keeps characters such as < in a message from being read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(QMDesign::font(style, style == QMDesign::TextStyle::headline ? QFont::DemiBold : QFont::Normal));
    return l;
}

void aiNoticeColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

}  // namespace

// The model is held by reference and by pointer in the handlers, so it must outlive this widget
// and the tasks started here.
AIConnectionNotice::AIConnectionNotice(AppModel& model, QWidget* parent) : QMCard(parent), m_model(model) {
    QMDesign::identify(this, QStringLiteral("scrivel.editingTools.aiConnectionNotice"), QStringLiteral("AI 연결 상태"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    // The box's own inset and 5 more around the row.
    row->setContentsMargins(15, 13, 15, 13);
    row->setSpacing(12);
    m_symbol = new QLabel(this);
    m_symbol->setFixedSize(22, 22);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_title = aiNoticeLabel(QMDesign::TextStyle::headline, this);
    auto* where = aiNoticeLabel(QMDesign::TextStyle::caption, this);
    where->setText(QStringLiteral("%1에서 선택한 글에 AI 결과를 표시합니다. 계정·모델·추론 강도는 AI 설정에서 변경할 수 있습니다.").arg(hostName()));
    aiNoticeColour(where, QMDesign::secondary(palette()));
    m_message = aiNoticeLabel(QMDesign::TextStyle::caption, this);
    m_message->setObjectName(QStringLiteral("scrivel.editingTools.aiConnectionMessage"));
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(m_title);
    texts->addWidget(where);
    texts->addWidget(m_message);
    row->addLayout(texts, 1);

    m_check = new QPushButton(this);
    m_check->setObjectName(QStringLiteral("scrivel.editingTools.testAIConnection"));
    m_check->setAccessibleName(QStringLiteral("연결 확인"));
    m_check->setFont(QMDesign::font(QMDesign::TextStyle::callout));
    auto* spinnerRow = new QHBoxLayout(m_check);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    m_progress = new VantorActivityIndicator(14, m_check);
    m_progress->setAccessibleName(QString());  // the button keeps its own name
    spinnerRow->addWidget(m_progress, 0, Qt::AlignCenter);
    m_progress->hide();
    m_check->setText(QStringLiteral("연결 확인"));
    m_check->setIcon(QMDesign::symbol(QStringLiteral("bolt.horizontal.circle"), palette().color(QPalette::ButtonText)));
    // Measured while the text and icon are in place, so the button keeps its width when refresh()
    // removes both during a check.
    m_check->setMinimumWidth(m_check->sizeHint().width());
    row->addWidget(m_check, 0, Qt::AlignVCenter);

    m_settings = new QPushButton(QStringLiteral("AI 설정"), this);
    m_settings->setObjectName(QStringLiteral("scrivel.editingTools.openAISettings"));
    m_settings->setAccessibleName(QStringLiteral("AI 설정"));
    m_settings->setFont(QMDesign::font(QMDesign::TextStyle::callout));
    m_settings->setIcon(QMDesign::symbol(QStringLiteral("gearshape"), palette().color(QPalette::ButtonText)));
    row->addWidget(m_settings, 0, Qt::AlignVCenter);

    AppModel* m = &model;
    connect(m_check, &QPushButton::clicked, this, [m] {
        // The model goes in as a parameter because parameters are copied into the coroutine's
        // frame. A capture would live in the temporary lambda, which is gone after this statement
        // while the coroutine may still be suspended.
        [](AppModel* model) -> Task<void> { co_await model->aiConnection().testAIConnection(); }(m);
    });
    connect(m_settings, &QPushButton::clicked, this, [m] {
        // The card is named before the request is raised, so code reacting to the request already
        // finds it.
        m->setRequestedSettingsCard(QStringLiteral("AI 연결과 모델"));
        m->setRequestsSettings(true);
    });
    // The braced list needs signals of one type; one with a different parameter list would not
    // compile here.
    for (auto signal : {&AppModel::isBusyChanged, &AppModel::aiProviderRawValueChanged, &AppModel::aiHasSavedAPIKeyChanged,
                        &AppModel::chatGPTAccountChanged, &AppModel::isTestingAIConnectionChanged,
                        &AppModel::isConnectingChatGPTChanged, &AppModel::aiConnectionMessageChanged})
        connect(&model, signal, this, &AIConnectionNotice::refresh);
    refresh();
}

// hideEvent() cannot be relied on here: once the base destructors run, calls no longer reach this
// class's override.
AIConnectionNotice::~AIConnectionNotice() {
    if (m_keyRefresh) m_keyRefresh->cancel();
}

void AIConnectionNotice::showEvent(QShowEvent* event) {
    QMCard::showEvent(event);
    // Two show events can arrive without a hide between them, so the earlier lookup is cancelled
    // before its token is replaced. The coroutine takes the token by value and keeps its own after
    // hideEvent() resets the member.
    if (m_keyRefresh) m_keyRefresh->cancel();
    m_keyRefresh.emplace();
    [](AppModel* model, CancellationToken token) -> Task<void> {
        co_await model->aiConnection().refreshAIKeyPresence(token);
    }(&m_model, *m_keyRefresh);
}

void AIConnectionNotice::hideEvent(QHideEvent* event) {
    QMCard::hideEvent(event);
    if (m_keyRefresh) m_keyRefresh->cancel();
    m_keyRefresh.reset();
}

void AIConnectionNotice::refresh() {
    const bool chatGPT = m_model.aiProviderRawValue() == QLatin1String("chatGPT");
    // A provider value other than "chatGPT" is judged by the saved API key. With "chatGPT" and no
    // account, the title asks for setup and the symbol turns orange, even if a key is saved.
    const bool ready = chatGPT ? m_model.chatGPTAccount().has_value() : m_model.aiHasSavedAPIKey();
    const QString provider = chatGPT ? QStringLiteral("ChatGPT 계정") : QStringLiteral("OpenAI API 키");
    m_title->setText(provider + (ready ? QStringLiteral(" 연결 준비됨") : QStringLiteral(" 설정 필요")));
    m_symbolName = ready ? QStringLiteral("checkmark.seal.fill") : QStringLiteral("exclamationmark.triangle.fill");
    // The device pixel ratio keeps the symbol sharp: at 2.0 the 22-point icon is drawn with 44
    // pixels a side.
    m_symbol->setPixmap(QMDesign::symbol(m_symbolName, ready ? green : orange).pixmap(QSize(22, 22), devicePixelRatioF()));

    const auto& message = m_model.aiConnectionMessage();
    m_message->setVisible(message.has_value());
    if (message) {
        m_message->setText(*message);
        // The colour hangs on the wording: a success message that no longer begins with this
        // prefix would turn red.
        aiNoticeColour(m_message, message->startsWith(QStringLiteral("연결 성공")) ? green : red);
    }

    const bool testing = m_model.isTestingAIConnection();
    m_progress->setVisible(testing);
    m_check->setText(testing ? QString() : QStringLiteral("연결 확인"));
    m_check->setIcon(testing ? QIcon()
                             : QMDesign::symbol(QStringLiteral("bolt.horizontal.circle"), palette().color(QPalette::ButtonText)));
    // The first term is the same as chatGPT || ready: without a saved key the API check is
    // disabled, but a ChatGPT check can be started without an account.
    m_check->setEnabled(!(!chatGPT && !ready) && !testing && !m_model.isConnectingChatGPT() && !m_model.isBusy());
    setAccessibleDescription(m_title->text());
}

}  // namespace qm
