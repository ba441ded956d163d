/*
 * Builds the AI connection card and its separate check button, and keeps both in step with the
 * application model. Data runs in a circle: user actions go to the model or to the commands in
 * m_world, the change signals wired by aiCardObserve() come back, and update() rewrites the
 * widgets from the current state. Both provider sections exist from the start and are only shown
 * or hidden. Saving and deleting the key are coroutines that share m_keyBusy, so one excludes the
 * other. m_filling marks the stretches where code, not the user, changes the pickers and provider
 * buttons.
 */
#include "app/ui/settings/AIConnectionSettingsView.h"

#include "ai/AIModelCapability.h"
#include "ai/KeychainError.h"
#include "ai/KeychainStorage.h"
#include "app/AppModel.h"
#include "app/ui/components/QMPressableToggle.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/settings/SettingsKeyState.h"
#include "platform/UrlOpener.h"
#include "suite-ui/VantorActivityIndicator.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace qm {

namespace {

// update() recognises a successful test only by this start of the message, so the wording of the
// success message and this text must change together.
const QString kAIConnectionSuccessPrefix = QStringLiteral("연결 성공");

// The accessible name is set once, from the first text. Code that changes the text later must set
// the name again, as update() does for the plan and the executable path.
QLabel* aiCardCaption(const QString& text, QWidget* parent) {
    auto* l = new QMLabel(text, QMDesign::TextStyle::caption, QMLabel::Tone::secondary, parent);
    l->setWordWrap(true);
    l->setAccessibleName(text);
    return l;
}

QPushButton* aiCardButton(const QString& title, QWidget* parent) {
    auto* b = new QPushButton(title, parent);
    b->setAccessibleName(title);
    return b;
}

// A disclosure: a flat arrow button that shows or hides its box.
QToolButton* aiCardDisclosure(const QString& title, QWidget* box, QWidget* parent) {
    // The box starts closed. update() never touches the box itself, only the section around it, so
    // an opened disclosure stays open when the card refreshes or the provider is switched.
    auto* t = new QToolButton(parent);
    t->setText(title);
    t->setAccessibleName(title);
    t->setCheckable(true);
    t->setAutoRaise(true);
    t->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    t->setArrowType(Qt::RightArrow);
    box->setVisible(false);
    // The box is the connection's context object, so the handler is dropped when the box is
    // destroyed.
    QObject::connect(t, &QToolButton::toggled, box, [t, box](bool open) {
        t->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        box->setVisible(open);
    });
    return t;
}

// The signals are different member pointers, hence the template. The callback takes no arguments,
// so it fits a signal whatever that signal carries, and the connection ends with the receiver.
template <class Signal> void aiCardFollow(AppModel* model, Signal signal, QObject* receiver, const std::function<void()>& f) {
    QObject::connect(model, signal, receiver, f);
}

// Every model change the card shows.
void aiCardObserve(AppModel* model, SettingsKeyState* keys, QObject* receiver, const std::function<void()>& update) {
    // A model value that update() comes to depend on needs its signal in this list, or the widgets
    // keep the old value until something else triggers a refresh.
    aiCardFollow(model, &AppModel::aiProviderRawValueChanged, receiver, update);
    aiCardFollow(model, &AppModel::isBusyChanged, receiver, update);
    aiCardFollow(model, &AppModel::isTestingAIConnectionChanged, receiver, update);
    aiCardFollow(model, &AppModel::isConnectingChatGPTChanged, receiver, update);
    aiCardFollow(model, &AppModel::chatGPTAccountChanged, receiver, update);
    aiCardFollow(model, &AppModel::aiConnectionMessageChanged, receiver, update);
    aiCardFollow(model, &AppModel::chatGPTExecutablePathChanged, receiver, update);
    aiCardFollow(model, &AppModel::modelChanged, receiver, update);
    aiCardFollow(model, &AppModel::chatGPTModelChanged, receiver, update);
    aiCardFollow(model, &AppModel::chatGPTModelsChanged, receiver, update);
    aiCardFollow(model, &AppModel::apiReasoningEffortChanged, receiver, update);
    aiCardFollow(model, &AppModel::chatGPTReasoningEffortChanged, receiver, update);
    // Without a key state only the model is followed, and update() then treats the key as not
    // saved.
    if (keys) QObject::connect(keys, &SettingsKeyState::changed, receiver, update);
}

}  // namespace

// The button is a widget of its own with its own observers, so it can stand anywhere outside the
// card and still follow the same state.
AIConnectionCheckButton::AIConnectionCheckButton(AIConnectionCardWorld world, QWidget* parent)
    : QWidget(parent), m_world(std::move(world)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_button = new QPushButton(QMDesign::symbol(QStringLiteral("bolt.horizontal.circle"), QMDesign::accent(palette())),
                               QStringLiteral("연결 확인"), this);
    m_button->setAccessibleName(QStringLiteral("연결 확인"));
    row->addWidget(m_button);
    row->addStretch(1);
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (!m_world.commands.testAIConnection) return;
        // The command is passed as a parameter because a coroutine keeps its parameters in its own
        // frame. A capture would belong to the temporary lambda, which is gone after this
        // statement, while the test may still be suspended.
        [](std::function<Task<void>()> test) -> Task<void> { co_await test(); }(m_world.commands.testAIConnection);
    });
    aiCardObserve(m_world.model, m_world.keyState, this, [this] { update(); });
    update();
}

// This hides QWidget::update(): inside the class a plain update() refreshes the enabled state and
// does not ask for a repaint.
void AIConnectionCheckButton::update() {
    const AppModel& m = *m_world.model;
    // The ChatGPT connection can be tested without a stored key; the API connection needs one. In
    // either case a running test, login or other work blocks a second start.
    const bool chatGPT = aiProviderReading(m.aiProviderRawValue()) == AIProvider::chatGPT;
    const bool keySaved = m_world.keyState && m_world.keyState->keySaved();
    m_button->setEnabled(bool(m_world.commands.testAIConnection) && (chatGPT || keySaved) && !m.isTestingAIConnection() &&
                         !m.isConnectingChatGPT() && !m.isBusy());
}

// Builds the rows from top to bottom, with both provider sections in the same column, and connects
// to the model last. Handlers that change a setting call update() themselves, so the card is right
// even when the model refuses the change and emits nothing.
AIConnectionSettingsView::AIConnectionSettingsView(AIConnectionCardWorld world, QWidget* parent)
    : QWidget(parent), m_world(std::move(world)) {
    setObjectName(QStringLiteral("scrivel.settings.ai"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    // 1. Provider.
    auto* providerRow = new QHBoxLayout;
    providerRow->setSpacing(0);
    auto* providerTitle = new QMLabel(QStringLiteral("연결 방식"), QMDesign::TextStyle::callout, QMLabel::Tone::primary, this);
    providerRow->addWidget(providerTitle);
    providerRow->addSpacing(10);
    m_providers = new QButtonGroup(this);
    m_providers->setExclusive(true);
    for (AIProvider p : allAIProviders) {
        auto* b = new QToolButton(this);
        QMDesign::pressActsAsClick(b);  // the group acts on clicks
        b->setText(p == AIProvider::apiKey ? QStringLiteral("OpenAI API 키") : QStringLiteral("ChatGPT 계정"));
        b->setAccessibleName(QStringLiteral("연결 방식: ") + b->text());
        b->setCheckable(true);
        b->setMinimumHeight(26);
        b->setMinimumWidth(130);
        // The enum value serves as the button's id: the click handler casts it back to a provider,
        // and update() uses it to find the button to check.
        m_providers->addButton(b, int(p));
        providerRow->addWidget(b);
    }
    providerRow->addStretch(1);
    column->addLayout(providerRow);
    // idClicked comes from clicks, not from setChecked(), so checking a button in update() does
    // not select a provider again.
    connect(m_providers, &QButtonGroup::idClicked, this, [this](int id) {
        if (m_filling) return;
        if (m_world.commands.selectAIProvider) m_world.commands.selectAIProvider(AIProvider(id));
        update();  // a refused switch puts the buttons back
    });

    // 2. The provider's section.
    m_chatGPT = new QWidget(this);
    buildChatGPTSection(m_chatGPT);
    column->addWidget(m_chatGPT);
    m_apiKey = new QWidget(this);
    buildAPIKeySection(m_apiKey);
    column->addWidget(m_apiKey);

    // 3. Model.
    auto* modelRow = new QHBoxLayout;
    m_modelTitle = new QMLabel(QStringLiteral("모델"), QMDesign::TextStyle::callout, QMLabel::Tone::primary, this);
    m_modelPicker = new QComboBox(this);
    m_modelPicker->setObjectName(QStringLiteral("scrivel.settings.ai.model"));
    m_modelPicker->setAccessibleName(QStringLiteral("모델"));
    m_modelPicker->setMinimumWidth(260);
    modelRow->addWidget(m_modelTitle);
    modelRow->addWidget(m_modelPicker);
    modelRow->addStretch(1);
    column->addLayout(modelRow);
    connect(m_modelPicker, &QComboBox::activated, this, [this](int index) {
        if (m_filling) return;
        // The id is copied out of the row before the model is called. A change signal may run
        // update() during the call, which clears and refills this very list.
        m_world.model->selectAIModel(m_modelPicker->itemData(index).toString());
        update();
    });

    // 4. Effort.
    auto* effortRow = new QHBoxLayout;
    m_effortTitle = new QMLabel(QStringLiteral("추론 강도"), QMDesign::TextStyle::callout, QMLabel::Tone::primary, this);
    m_effortPicker = new QComboBox(this);
    m_effortPicker->setObjectName(QStringLiteral("scrivel.settings.ai.effort"));
    m_effortPicker->setAccessibleName(QStringLiteral("추론 강도"));
    m_effortPicker->setMinimumWidth(160);
    effortRow->addWidget(m_effortTitle);
    effortRow->addWidget(m_effortPicker);
    effortRow->addStretch(1);
    column->addLayout(effortRow);
    // Works like the model picker. The row's data, not its visible title, is what the model
    // receives; the first row carries an empty string for the model's default.
    connect(m_effortPicker, &QComboBox::activated, this, [this](int index) {
        if (m_filling) return;
        m_world.model->selectAIReasoningEffort(m_effortPicker->itemData(index).toString());
        update();
    });

    // 5. A model id typed by hand (API key only).
    m_manualModel = new QWidget(this);
    auto* manual = new QVBoxLayout(m_manualModel);
    manual->setContentsMargins(0, 0, 0, 0);
    auto* manualBox = new QWidget(m_manualModel);
    auto* manualBoxLayout = new QVBoxLayout(manualBox);
    manualBoxLayout->setContentsMargins(18, 0, 0, 0);
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(new QMLabel(QStringLiteral("모델 ID"), QMDesign::TextStyle::callout, QMLabel::Tone::primary, manualBox));
    m_modelID = new QLineEdit(manualBox);
    m_modelID->setObjectName(QStringLiteral("scrivel.settings.ai.modelID"));
    m_modelID->setAccessibleName(QStringLiteral("모델 ID"));
    m_modelID->setPlaceholderText(QStringLiteral("모델 ID"));
    idRow->addWidget(m_modelID, 1);
    manualBoxLayout->addLayout(idRow);
    manualBoxLayout->addWidget(aiCardCaption(QStringLiteral("목록에 없는 모델은 모델 기본 추론 설정으로 요청합니다."), manualBox));
    // The box has to exist before the disclosure that controls it, but is added to the layout
    // after it so that it opens below the button.
    m_manualToggle = aiCardDisclosure(QStringLiteral("API 모델 직접 입력"), manualBox, m_manualModel);
    manual->addWidget(m_manualToggle);
    manual->addWidget(manualBox);
    column->addWidget(m_manualModel);
    // Any change of the text is the user's choice; update()'s own write comes back equal and saves nothing.
    connect(m_modelID, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Each keystroke reaches the model at once. If that emits modelChanged, update() finds the
        // field equal to the model and leaves it alone, so the exchange stops after one round.
        if (text != m_world.model->model()) m_world.model->setModel(text);
    });

    // 6. The message.
    m_message = new QMLabel(QString(), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this);
    m_message->setObjectName(QStringLiteral("scrivel.settings.ai.message"));
    // Plain text keeps any markup in a message from being interpreted, and the text can be
    // selected for copying.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_message);

    // update() uses nearly every widget pointer of the card, so the first call and the connections
    // that can trigger it must come after all rows are built.
    aiCardObserve(m_world.model, m_world.keyState, this, [this] { update(); });
    update();
}

// Creates the widgets empty and wires their clicks; texts, visibility and enabled states are left
// to update(). The account box and the state line are alternatives, as are the connecting row and
// the connect row.
void AIConnectionSettingsView::buildChatGPTSection(QWidget* section) {
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_accountBox = new QWidget(section);
    auto* account = new QVBoxLayout(m_accountBox);
    account->setContentsMargins(0, 0, 0, 0);
    account->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(QMDesign::symbolLabel(QStringLiteral("person.crop.circle.badge.checkmark"), 16,
                                              QMDesign::accent(palette()), m_accountBox));
    m_accountTitle = new QMLabel(QString(), QMDesign::TextStyle::body, QMLabel::Tone::primary, m_accountBox);
    m_accountTitle->setObjectName(QStringLiteral("scrivel.settings.ai.account"));
    titleRow->addWidget(m_accountTitle);
    titleRow->addStretch(1);
    account->addLayout(titleRow);
    m_accountPlan = aiCardCaption(QString(), m_accountBox);
    account->addWidget(m_accountPlan);
    column->addWidget(m_accountBox);
    m_accountState = new QMLabel(QString(), QMDesign::TextStyle::body, QMLabel::Tone::secondary, section);
    m_accountState->setObjectName(QStringLiteral("scrivel.settings.ai.accountState"));
    m_accountState->setWordWrap(true);
    column->addWidget(m_accountState);

    m_connectingRow = new QWidget(section);
    auto* connecting = new QHBoxLayout(m_connectingRow);
    connecting->setContentsMargins(0, 0, 0, 0);
    auto* connectingSpinner = new VantorActivityIndicator(16, m_connectingRow);
    connectingSpinner->setAccessibleName(QString());  // the account line above says what runs
    connecting->addWidget(connectingSpinner);
    auto* cancelLogin = aiCardButton(QStringLiteral("연결 취소"), m_connectingRow);
    connecting->addWidget(cancelLogin);
    connecting->addStretch(1);
    column->addWidget(m_connectingRow);
    connect(cancelLogin, &QPushButton::clicked, this, [this] {
        // The model owns the login task and may hold none. This only requests the cancellation;
        // the row disappears when the model reports that it is no longer connecting.
        if (m_world.model->chatGPTLoginTask) m_world.model->chatGPTLoginTask->cancel();
    });

    m_connectRow = new QWidget(section);
    auto* connectRow = new QHBoxLayout(m_connectRow);
    connectRow->setContentsMargins(0, 0, 0, 0);
    m_connect = aiCardButton(QStringLiteral("ChatGPT 연결"), m_connectRow);
    m_connect->setDefault(true);
    m_disconnect = aiCardButton(QStringLiteral("연결 해제"), m_connectRow);
    connectRow->addWidget(m_connect);
    connectRow->addWidget(m_disconnect);
    connectRow->addStretch(1);
    column->addWidget(m_connectRow);
    connect(m_connect, &QPushButton::clicked, this, [this] {
        if (m_world.commands.connectChatGPTAccount) m_world.commands.connectChatGPTAccount();
    });
    connect(m_disconnect, &QPushButton::clicked, this, [this] {
        if (!m_world.commands.disconnectChatGPTAccount) return;
        // The command travels as a parameter for the same reason as in the check button: it has to
        // outlive this statement.
        [](std::function<Task<void>()> run) -> Task<void> { co_await run(); }(m_world.commands.disconnectChatGPTAccount);
    });

    column->addWidget(aiCardCaption(QStringLiteral("공식 Codex 연결을 사용합니다. 이 앱의 연결 정보는 별도로 보관합니다."), section));

    m_executableBox = new QWidget(section);
    auto* box = new QVBoxLayout(m_executableBox);
    box->setContentsMargins(18, 0, 0, 0);
    auto* pathRow = new QHBoxLayout;
    m_executablePath = aiCardCaption(QString(), m_executableBox);
    m_executablePath->setObjectName(QStringLiteral("scrivel.settings.ai.executablePath"));
    // The path stays on one line; update() shortens it to fit instead of letting it wrap.
    m_executablePath->setWordWrap(false);
    pathRow->addWidget(m_executablePath, 1);
    m_chooseExecutable = aiCardButton(QStringLiteral("파일 선택"), m_executableBox);
    pathRow->addWidget(m_chooseExecutable);
    box->addLayout(pathRow);
    auto* guide = new QPushButton(QStringLiteral("공식 설치 안내"), m_executableBox);
    guide->setAccessibleName(QStringLiteral("공식 설치 안내"));
    guide->setFlat(true);
    guide->setCursor(Qt::PointingHandCursor);
    guide->setFont(QMDesign::font(QMDesign::TextStyle::caption));
    guide->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); border: none; text-align: left; padding: 0; }"));
    box->addWidget(guide, 0, Qt::AlignLeft);
    m_executableToggle = aiCardDisclosure(QStringLiteral("Codex 실행 파일"), m_executableBox, section);
    column->addWidget(m_executableToggle);
    column->addWidget(m_executableBox);
    connect(m_chooseExecutable, &QPushButton::clicked, this, [this] {
        if (m_world.commands.chooseChatGPTExecutable) m_world.commands.chooseChatGPTExecutable();
    });
    connect(guide, &QPushButton::clicked, this, [this] {
        const QString address = QString::fromLatin1(codexInstallationGuideAddress);
        // A missing opener and a failed open are handled alike: the status line gives the address,
        // so the user can still reach the guide by hand.
        if ((!m_world.urlOpener || !m_world.urlOpener->open(QUrl(address))) && m_world.model)
            m_world.model->setStatus(QStringLiteral("Codex 설치 안내(%1)를 열지 못했습니다. 웹 브라우저에서 직접 열어 주세요.").arg(address));
    });
}

// Holds the key field and its buttons. The field is only for entering a new key: update() signals
// a stored one through the placeholder and the label, never through the field's text.
void AIConnectionSettingsView::buildAPIKeySection(QWidget* section) {
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(new QMLabel(QStringLiteral("OpenAI API 키"), QMDesign::TextStyle::callout, QMLabel::Tone::primary, section));
    m_key = new QLineEdit(section);
    m_key->setObjectName(QStringLiteral("scrivel.settings.ai.apiKey"));
    m_key->setAccessibleName(QStringLiteral("OpenAI API 키"));
    m_key->setEchoMode(QLineEdit::Password);
    keyRow->addWidget(m_key, 1);
    column->addLayout(keyRow);

    auto* buttons = new QHBoxLayout;
    m_saveKey = aiCardButton(QStringLiteral("키 저장"), section);
    m_saveKey->setObjectName(QStringLiteral("scrivel.settings.ai.saveKey"));
    m_deleteKey = aiCardButton(QStringLiteral("키 삭제"), section);
    m_deleteKey->setObjectName(QStringLiteral("scrivel.settings.ai.deleteKey"));
    QPalette red = m_deleteKey->palette();
    // Only the active and inactive groups turn red. The disabled group keeps its own colour, so a
    // button that cannot be used still looks disabled.
    red.setColor(QPalette::Active, QPalette::ButtonText, QColor(255, 59, 48));
    red.setColor(QPalette::Inactive, QPalette::ButtonText, QColor(255, 59, 48));
    m_deleteKey->setPalette(red);
    // The platform's wording; the key lives in the desktop's secret service here.
    m_keyStored = aiCardCaption(QStringLiteral("시스템 키링에 저장됨"), section);
    m_keyStored->setObjectName(QStringLiteral("scrivel.settings.ai.keyStored"));
    m_keyStored->setWordWrap(false);
    m_keySpinner = new VantorActivityIndicator(14, section);
    m_keySpinner->setAccessibleName(QString());
    buttons->addWidget(m_saveKey);
    buttons->addWidget(m_deleteKey);
    buttons->addWidget(m_keyStored);
    buttons->addWidget(m_keySpinner);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addWidget(aiCardCaption(QStringLiteral("API 키 사용량은 OpenAI API 계정으로 청구됩니다."), section));

    // Typing changes nothing in the model, so no model signal would come; this refresh is what
    // enables the save button once something other than spaces is entered.
    connect(m_key, &QLineEdit::textChanged, this, [this] { update(); });
    connect(m_saveKey, &QPushButton::clicked, this, [this] { saveKey(); });
    connect(m_deleteKey, &QPushButton::clicked, this, [this] { deleteKey(); });
}

AIProvider AIConnectionSettingsView::shownProvider() const {
    // Reads the provider from the model on each call, so the card holds no copy that could drift
    // from the stored value.
    return aiProviderReading(m_world.model->aiProviderRawValue());
}

// Runs the store call through runDetached() and updates the card when it is done. A second call
// while a save or delete is under way returns at once, as does a call without a keychain.
Task<void> AIConnectionSettingsView::saveKey() {
    if (!m_world.keychain || m_keyBusy) co_return;
    // The view can be destroyed while the coroutine is suspended. After the wait this pointer must
    // be tested before any member is used.
    QPointer<AIConnectionSettingsView> self(this);
    m_keyBusy = true;
    update();
    // Exactly as typed: the store trims it.
    auto keychain = m_world.keychain;
    const std::optional<QString> typed = m_key->text();
    // The failure is only recorded in the catch block. Success and failure then pass through the
    // same test of the view and the same reset of m_keyBusy, without which both key buttons would
    // stay disabled.
    std::exception_ptr error;
    try {
        auto save = [keychain, typed] { keychain->setAPIKey(typed); };
        co_await runDetached(std::move(save));
    } catch (...) {
        error = std::current_exception();
    }
    if (!self) co_return;
    m_keyBusy = false;
    if (error) {
        m_world.model->setAiConnectionMessage(keychainErrorDescription(error));
    } else {
        // The field is emptied only after a successful save, so a failed one leaves the typed key
        // for another try. The key state and the model both record that a key exists, and clearing
        // the message removes an earlier error.
        m_key->clear();
        m_world.keyState->raiseRevision();
        m_world.keyState->setKeySaved(true);
        m_world.model->setAiHasSavedAPIKey(true);
        m_world.model->setAiConnectionMessage(std::nullopt);
    }
    update();
}

// Follows the same course as saveKey() and shares its busy flag. Passing no value to the store is
// what removes the key.
Task<void> AIConnectionSettingsView::deleteKey() {
    if (!m_world.keychain || m_keyBusy) co_return;
    QPointer<AIConnectionSettingsView> self(this);
    m_keyBusy = true;
    update();
    auto keychain = m_world.keychain;
    // Kept for after the wait, so that a failed delete leaves the saved flags untouched and only
    // shows the error text.
    std::exception_ptr error;
    try {
        auto remove = [keychain] { keychain->setAPIKey(std::nullopt); };
        co_await runDetached(std::move(remove));
    } catch (...) {
        error = std::current_exception();
    }
    if (!self) co_return;
    m_keyBusy = false;
    if (error) {
        m_world.model->setAiConnectionMessage(keychainErrorDescription(error));
    } else {
        // Text typed for a new key is discarded along with the stored one. The saved flags then go
        // to false, which disables the delete button and hides the stored label at the next
        // refresh.
        m_key->clear();
        m_world.keyState->raiseRevision();
        m_world.keyState->setKeySaved(false);
        m_world.model->setAiHasSavedAPIKey(false);
        m_world.model->setAiConnectionMessage(std::nullopt);
    }
    update();
}

// Rewrites the whole card from the present state instead of tracking what changed, so it can run
// after any signal and any number of times. Like its namesake in the check button, it hides
// QWidget::update().
void AIConnectionSettingsView::update() {
    const AppModel& m = *m_world.model;
    const bool chatGPT = shownProvider() == AIProvider::chatGPT;
    // Covers all three kinds of running work. The provider buttons, both pickers and the file
    // button wait for all of them; other controls below test only those that concern them.
    const bool working = m.isBusy() || m.isConnectingChatGPT() || m.isTestingAIConnection();
    const bool keySaved = m_world.keyState && m_world.keyState->keySaved();

    m_filling = true;
    // Checking one button of the exclusive group unchecks the other. After a refused switch this
    // restores the button of the provider still in force.
    m_providers->button(int(shownProvider()))->setChecked(true);
    for (QAbstractButton* b : m_providers->buttons()) b->setEnabled(!working && bool(m_world.commands.selectAIProvider));
    m_filling = false;
    m_chatGPT->setVisible(chatGPT);
    m_apiKey->setVisible(!chatGPT);
    m_manualModel->setVisible(!chatGPT);

    // ChatGPT: the account line.
    const auto& account = m.chatGPTAccount();
    m_accountBox->setVisible(account.has_value());
    if (account) {
        const QString email = account->email.value_or(QString());
        // An account without an address, or with an empty one, gets the general title instead of a
        // blank line.
        m_accountTitle->setText(email.isEmpty() ? QStringLiteral("ChatGPT 계정") : email);
        m_accountTitle->setAccessibleName(m_accountTitle->text());
        m_accountPlan->setText(QStringLiteral("이용 플랜: ") + account->planType);
        m_accountPlan->setAccessibleName(m_accountPlan->text());
    }
    // The line stays empty, and therefore hidden, when an account is known or when a message
    // already explains the situation. While connecting without an account, the progress text comes
    // first even if an older message exists.
    QString state;
    if (!account && m.isConnectingChatGPT()) state = QStringLiteral("ChatGPT 연결 상태를 확인하는 중입니다.");
    else if (!account && !m.aiConnectionMessage()) state = QStringLiteral("연결 상태를 아직 확인하지 않았습니다. ‘연결 확인’을 눌러 주세요.");
    m_accountState->setText(state);
    m_accountState->setAccessibleName(state);
    m_accountState->setVisible(!state.isEmpty());
    m_connectingRow->setVisible(m.isConnectingChatGPT());
    m_connectRow->setVisible(!m.isConnectingChatGPT());
    m_connect->setText(account ? QStringLiteral("다른 계정으로 연결") : QStringLiteral("ChatGPT 연결"));
    m_connect->setAccessibleName(m_connect->text());
    m_connect->setEnabled(bool(m_world.commands.connectChatGPTAccount) && !m.isBusy() && !m.isTestingAIConnection());
    m_disconnect->setEnabled(bool(m_world.commands.disconnectChatGPTAccount) && account.has_value() && !m.isBusy() &&
                             !m.isTestingAIConnection());
    const QString path = m.chatGPTExecutablePath().isEmpty() ? QStringLiteral("설치된 공식 Codex 자동 찾기") : m.chatGPTExecutablePath();
    // Cutting the middle at 440 pixels keeps the start of the path and the file name visible. The
    // tool tip and the accessible name carry the full path.
    m_executablePath->setText(QFontMetrics(m_executablePath->font()).elidedText(path, Qt::ElideMiddle, 440));
    m_executablePath->setToolTip(path);
    m_executablePath->setAccessibleName(path);
    m_chooseExecutable->setEnabled(bool(m_world.commands.chooseChatGPTExecutable) && !working);

    // API key: the stored key is never shown back.
    m_key->setPlaceholderText(keySaved ? QStringLiteral("********") : QStringLiteral("OpenAI API 키"));
    m_key->setAccessibleDescription(keySaved ? QStringLiteral("키가 저장되어 있습니다. 새 키를 입력하면 교체할 수 있습니다.")
                                             : QStringLiteral("새 API 키를 입력하세요."));
    // Trimming serves only this test: three spaces leave the button disabled, while a key with a
    // space after it enables it and is handed over as typed.
    m_saveKey->setEnabled(!m_key->text().trimmed().isEmpty() && !m.isTestingAIConnection() && !m_keyBusy);
    m_deleteKey->setEnabled(keySaved && !m.isTestingAIConnection() && !m_keyBusy);
    m_keyStored->setVisible(keySaved);
    m_keySpinner->setVisible(m.isTestingAIConnection());
    // Written only when different, because setText() moves the cursor to the end and would disturb
    // someone typing in the middle of the id.
    if (m_modelID->text() != m.model()) m_modelID->setText(m.model());
    m_modelID->setEnabled(!m.isBusy());

    // Both pickers are rebuilt on each refresh, since the provider, the model list or the chosen
    // model may have changed, and the efforts on offer depend on the model.
    fillModelPicker();
    fillEffortPicker();
    const bool pickersEnabled = !working;
    m_modelPicker->setEnabled(pickersEnabled);
    m_effortPicker->setEnabled(pickersEnabled);

    const auto& message = m.aiConnectionMessage();
    m_message->setVisible(message.has_value());
    m_message->setText(message.value_or(QString()));
    m_message->setAccessibleName(m_message->text());
    const bool success = message && message->startsWith(kAIConnectionSuccessPrefix);
    if (success) {
        // The cast holds because the constructor creates this label as a QMLabel. The other branch
        // must set the tone back, or an error after a success would still look positive.
        static_cast<QMLabel*>(m_message)->setTone(QMLabel::Tone::positive);
    } else {
        static_cast<QMLabel*>(m_message)->setTone(QMLabel::Tone::secondary);
    }
    m_message->setProperty("success", success);
}

// Empties the list and fills it again, with the title and picker hidden when the provider offers
// no models. The filling flag is set before the clear and dropped after the selection.
void AIConnectionSettingsView::fillModelPicker() {
    const AppModel& m = *m_world.model;
    const auto models = m.availableAIModels();
    m_modelTitle->setVisible(!models.empty());
    m_modelPicker->setVisible(!models.empty());
    m_filling = true;
    m_modelPicker->clear();
    const QString selected = m.selectedAIModelID();
    const QString stored = shownProvider() == AIProvider::chatGPT ? m.chatGPTModel() : m.model();
    // Looks for the stored id of the shown provider among the models on offer. If it is missing,
    // an extra first row stands for it, so the picker does not appear to have chosen some listed
    // model instead.
    const bool listed = std::any_of(models.begin(), models.end(), [&](const AIModelCapability& c) { return c.id == stored; });
    if (!listed)
        m_modelPicker->addItem(selected.isEmpty() ? QStringLiteral("모델 선택") : selected + QStringLiteral(" (목록에서 찾을 수 없음)"),
                               selected);
    for (const auto& c : models) m_modelPicker->addItem(c.displayName, c.id);
    const int index = m_modelPicker->findData(selected);
    // The row is found by its id, not its title. If the stored id is "m-9" and the list offers
    // "m-1" and "m-2", the extra row for a selected "m-9" is row 0 and gets selected. An id found
    // nowhere also ends at row 0.
    m_modelPicker->setCurrentIndex(index >= 0 ? index : 0);
    m_filling = false;
}

void AIConnectionSettingsView::fillEffortPicker() {
    const AppModel& m = *m_world.model;
    const auto capability = m.selectedAICapability();
    // Both a model without a known capability and one without effort levels hide the row. The
    // picker is still cleared then, so no levels of the previous model remain.
    const bool shown = capability && !capability->reasoningEfforts.isEmpty();
    m_effortTitle->setVisible(shown);
    m_effortPicker->setVisible(shown);
    m_filling = true;
    m_effortPicker->clear();
    if (shown) {
        m_effortPicker->addItem(QStringLiteral("모델 기본값"), QString());
        for (const QString& effort : capability->reasoningEfforts)
            m_effortPicker->addItem(AIModelCapability::effortTitle(effort), effort);
        const int index = m_effortPicker->findData(m.selectedAIReasoningEffort());
        // An effort the model does not list is shown as the default in row 0. This is display
        // only: setCurrentIndex() does not emit activated, so the stored effort is not
        // overwritten.
        m_effortPicker->setCurrentIndex(index >= 0 ? index : 0);
    }
    m_filling = false;
}

}  // namespace qm
