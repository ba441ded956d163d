/*
 * Lays out the settings window as a fixed title row, a scrolling column of cards and a close row,
 * and fills the cards in lazily. Cards are created with factories; showing, scrolling or a pack
 * change schedules a pass that builds those in view. Each showing also starts a task that
 * refreshes the pack from disk and then asks the keychain whether an API key is stored. A shared
 * flag cancels that task on hiding, and the key revision drops an answer that an edit has
 * overtaken. Model signals keep the pack row, permission texts and previews current.
 */
#include "app/ui/settings/SettingsView.h"

#include "host-automation/HostName.h"

#include "ai/KeychainError.h"
#include "ai/KeychainStorage.h"
#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/settings/AIHistorySettingsCard.h"
#include "app/ui/components/QMSegmentedPicker.h"
#include "app/ui/settings/BibleBodyLayoutSettings.h"
#include "app/ui/settings/BibleReferenceSettings.h"
#include "app/ui/settings/CorwellCitationSettings.h"
#include "app/ui/settings/DeferredFontFamilyPicker.h"
#include "app/ui/settings/DeferredSettingsCard.h"
#include "app/ui/settings/DoctrineReadingSettings.h"
#include "app/ui/settings/HeaderVerseSettings.h"
#include "app/ui/settings/OriginalTextPreviewSettings.h"
#include "app/ui/settings/PreparationFolderSettings.h"
#include "app/ui/settings/SermonStyleSettings.h"
#include "app/ui/settings/SessionDiagnosticsSettings.h"
#include "app/ui/settings/SettingsBackupView.h"
#include "app/ui/settings/SettingsKeyState.h"
#include "app/ui/settings/TemplateImportPolicyPicker.h"
#include "app/ui/settings/TestBuildNotice.h"
#include "app/ui/settings/VantorPackSettingsSheet.h"
#include "app/ui/settings/WorkspaceSettings.h"
#include "platform/AccessibilityTrust.h"
#include "platform/BuildInfo.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

// A wheel turned over a number field, pop-up or slider that the user has not clicked scrolls
// the column, as it would anywhere else in it, instead of changing a setting unseen.
class SettingsWheelGuard : public QObject {
public:
    SettingsWheelGuard(QScrollArea* scroll, QObject* parent) : QObject(parent), m_scroll(scroll) {}
    // Covers only the children that exist at the time of the call, so a deferred card has to be
    // guarded again once its body is built.
    void guard(QWidget* root) {
        const auto guardOne = [this](QWidget* w) {
            // StrongFocus takes focus by click and Tab but not by wheel. With WheelFocus, the turn
            // itself could focus the control and so defeat the focus test in eventFilter.
            w->setFocusPolicy(Qt::StrongFocus);
            w->installEventFilter(this);
        };
        for (auto* w : root->findChildren<QAbstractSpinBox*>()) guardOne(w);
        for (auto* w : root->findChildren<QComboBox*>()) guardOne(w);
        for (auto* w : root->findChildren<QAbstractSlider*>()) guardOne(w);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        // A control the user has clicked or tabbed into keeps its wheel.
        if (!w || w->hasFocus()) return false;
        // Sent straight to the column's scroll bar, which lies outside the cards and therefore
        // does not carry this filter. Returning true then keeps the control from seeing the event
        // as well.
        QCoreApplication::sendEvent(m_scroll->verticalScrollBar(), event);
        return true;
    }

private:
    QScrollArea* m_scroll;
};

namespace {

QFrame* settingsWindowDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

QMLabel* settingsCaption(const char* text, QWidget* parent) {
    auto* note = new QMLabel(QString::fromUtf8(text), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, parent);
    note->setWordWrap(true);
    return note;
}

}  // namespace

SettingsView::SettingsView(AppModel& model, UserDefaults& defaults, SettingsViewContext context, QWidget* parent)
    : QWidget(parent), m_model(model), m_defaults(defaults), m_context(std::move(context)) {
    setObjectName(QStringLiteral("scrivel.settings"));
    setAccessibleName(QStringLiteral("퀼미어 설정"));
    setFixedSize(width, height);
    m_keyState = new SettingsKeyState(this);
    // The opening task calls this function without testing it, so an empty one is replaced here by
    // the model's own refresh.
    if (!m_context.refreshVantorPackFromDisk)
        m_context.refreshVantorPackFromDisk = [&model] { return model.vantorPacks().refreshVantorPackFromDisk(); };

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    buildTitleRow(stack);
    buildPackRow(stack);
    stack->addWidget(settingsWindowDivider(this));
    QWidget* column = buildCardColumn(stack);
    stack->addWidget(settingsWindowDivider(this));
    buildCloseRow(stack);

    // Both calls append to m_column, so their order is the order on screen; the stretch after them
    // keeps the cards at the top when they are shorter than the window.
    addSetupCards(column);
    addWorkCards(column);
    m_column->addStretch(1);
    m_wheelGuard = new SettingsWheelGuard(m_scroll, this);
    // Reaches the controls that exist already; buildCardsInView() guards the ones that are built
    // later.
    for (QWidget* card : m_cards) m_wheelGuard->guard(card);

    // Needs the pack row and the two pack cards, which it shows or hides through their pointers,
    // so it must come after all the building above.
    updatePackRow();
    connect(&m_model, &AppModel::vantorPackSummaryChanged, this, &SettingsView::updatePackRow);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &SettingsView::scheduleBuild);
    observeModel();
}

void SettingsView::buildTitleRow(QVBoxLayout* stack) {
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(22, 18, 22, 18);
    titleRow->setSpacing(8);
    titleRow->addWidget(QMDesign::symbolLabel(QStringLiteral("gearshape.fill"), 22, QMDesign::accent(palette()), this));
    auto* title = new QMLabel(QStringLiteral("퀼미어 설정"), QMDesign::TextStyle::title2, QMLabel::Tone::primary, this, QFont::Bold);
    title->setAccessibleName(title->text());
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    auto* packButton = new QPushButton(QMDesign::symbol(QStringLiteral("shippingbox"), QMDesign::accent(palette())),
                                       QStringLiteral("반토르 팩 설정"), this);
    packButton->setObjectName(QStringLiteral("scrivel.settings.vantorPack"));
    packButton->setAccessibleName(QStringLiteral("반토르 팩 설정"));
    // Either way of opening the sheet is enough: the caller's own function, or the dialogs that
    // the built-in sheet needs. With neither, the button is disabled.
    packButton->setEnabled(bool(m_context.showVantorPackSettings) || m_context.dialogs);
    connect(packButton, &QPushButton::clicked, this, [this] {
        if (m_context.showVantorPackSettings) m_context.showVantorPackSettings();
        else showVantorPackSettings();
    });
    titleRow->addWidget(packButton);
    stack->addLayout(titleRow);
}

// The installed pack, only while there is one.
void SettingsView::buildPackRow(QVBoxLayout* stack) {
    m_packRow = new QWidget(this);
    auto* packLayout = new QHBoxLayout(m_packRow);
    packLayout->setContentsMargins(22, 0, 22, 14);
    packLayout->setSpacing(6);
    packLayout->addWidget(QMDesign::symbolLabel(QStringLiteral("checkmark.circle.fill"), 14, QColor(52, 199, 89), m_packRow));
    m_packName = new QMLabel(QString(), QMDesign::TextStyle::callout, QMLabel::Tone::primary, m_packRow);
    m_packName->setObjectName(QStringLiteral("scrivel.settings.packName"));
    packLayout->addWidget(m_packName);
    packLayout->addStretch(1);
    stack->addWidget(m_packRow);
}

QWidget* SettingsView::buildCardColumn(QVBoxLayout* stack) {
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrivel.settings.cards"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always there keeps the viewport width the same while cards grow, so
    // word-wrapped text does not reflow when the column first overflows.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* column = new QWidget(m_scroll);
    // A plain QWidget paints its palette's window colour only with this set; without it the tint
    // below would not show.
    column->setAutoFillBackground(true);
    QPalette p = column->palette();
    p.setColor(QPalette::Window, QMDesign::withAlpha(QMDesign::canvas(palette()), 0.55));
    column->setPalette(p);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(22, 22, 22, 22);
    m_column->setSpacing(18);
    // The scroll area takes ownership of the column, and the stretch factor of 1 below gives it
    // the height that the fixed rows leave.
    m_scroll->setWidget(column);
    stack->addWidget(m_scroll, 1);
    return column;
}

void SettingsView::buildCloseRow(QVBoxLayout* stack) {
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(22, 14, 22, 14);
    bottom->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("닫기"), this);
    close->setObjectName(QStringLiteral("scrivel.settings.close"));
    close->setAccessibleName(QStringLiteral("닫기"));
    bottom->addWidget(close);
    stack->addLayout(bottom);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    const auto dismiss = [this] {
        emit closeRequested();
        // Embedded in a host window, the view closes that window too. As a top-level window itself
        // it only emits the signal, and closing is left to the receiver.
        if (window() != this) window()->close();
    };
    connect(close, &QPushButton::clicked, this, dismiss);
    connect(escape, &QShortcut::activated, this, dismiss);
}

// The cards of the connection, the header and what goes into the document, in column order.
void SettingsView::addSetupCards(QWidget* column) {
    auto* permission = new DeferredSettingsCard(
        QStringLiteral("%1 연결 권한").arg(hostName()), QString(), [this](QWidget* parent) { return makePermissionAccessory(parent); },
        [this](QWidget* parent) { return makePermissionDetails(parent); }, column);
    // Run once by hand for the first text, then on each signal. The card is the connection's
    // context object, so the connection ends with the card.
    const auto permissionSubtitle = [this, permission] {
        permission->setSubtitle(m_model.isAccessibilityTrusted()
                                    ? QStringLiteral("접근성 권한이 허용되어 %1 연결 기능을 사용할 수 있습니다.").arg(hostName())
                                    : QStringLiteral("선택한 글을 가져오고 결과를 입력하려면 접근성 권한이 필요합니다."));
    };
    permissionSubtitle();
    connect(&m_model, &AppModel::isAccessibilityTrustedChanged, permission, permissionSubtitle);
    addCard(permission);
    // The factories run after this function has returned. Capturing this reference by reference
    // binds them to the model itself, not to the local name, so the model must outlive the cards.
    AppModel& model_ = m_model;
    addCard(new DeferredSettingsCard(
        QStringLiteral("오늘의 말씀"),
        QStringLiteral("앱 상단의 오늘의 말씀·성서일과에 사용할 번역본, 글꼴과 크기를 정합니다. %1 문서에 입력되는 서식은 별도로 설정합니다.").arg(hostName()),
        [&model_](QWidget* parent) { return new HeaderVerseTranslationPicker(model_, parent); },
        [&model_](QWidget* parent) { return new HeaderVerseSettings(model_, parent); }, column));
    // The calendar card is optional twice over: there may be no factory, and the factory may
    // return null. A null must not reach m_cards, whose entries are used without a test.
    if (m_context.makeChurchCalendarCard)
        if (QWidget* calendar = m_context.makeChurchCalendarCard(column)) addCard(calendar);
    addCard(new DeferredSettingsCard(
        QStringLiteral("교리와 장정"), QStringLiteral("교리와 장정을 읽을 때 사용할 글꼴과 크기를 정합니다."), {},
        [&model_](QWidget* parent) { return new DoctrineReadingSettings(model_.defaults(), parent); }, column));
    // Kept in a member, like the original-text card below, because updatePackRow() shows both only
    // while there is a pack.
    m_corwellCard = new DeferredSettingsCard(
        QStringLiteral("코웰 설교"), QStringLiteral("코웰 설교의 메뉴 위치와 인용에 표시할 정보를 정합니다."), {},
        [&model_](QWidget* parent) { return new CorwellCitationSettings(model_, parent); }, column);
    addCard(m_corwellCard);
    m_originalTextCard =
        new DeferredSettingsCard(
            QStringLiteral("원문 성경 미리보기"), QStringLiteral("원문의 글꼴과 히브리어 정렬·절 번호 위치를 정합니다."), {},
            [&model_](QWidget* parent) { return new OriginalTextPreviewSettings(model_, parent); }, column);
    addCard(m_originalTextCard);
    addCard(new DeferredSettingsCard(
        QStringLiteral("성경구절 제목 표시"), QStringLiteral("%1에 입력되는 성경구절 첫 줄의 표기 방식을 정합니다.").arg(hostName()),
        [&model_](QWidget* parent) { return new BibleReferenceStylePicker(model_, parent); },
        [&model_](QWidget* parent) { return new BibleReferenceSettings(model_, parent); }, column));
    addCard(new DeferredSettingsCard(
        QStringLiteral("성경 본문 배치"), QStringLiteral("%1에 입력되는 절 번호와 본문의 배치 방식을 고릅니다.").arg(hostName()),
        [&model_](QWidget* parent) { return BibleBodyLayoutSettings::makeLayoutPicker(model_, parent); },
        [&model_](QWidget* parent) { return new BibleBodyLayoutSettings(model_, parent); }, column));
    addCard(new DeferredSettingsCard(
        QStringLiteral("설교자료 기본 서식"), QStringLiteral("%1에 포함된 전용 글꼴로 성경구절·교독문·찬송가의 기본 서식을 정합니다.").arg(hostName()),
        [&model_](QWidget* parent) { return SermonStyleSettings::makeFontPicker(model_, parent); },
        [&model_](QWidget* parent) { return new SermonStyleSettings(model_, parent); }, column));
    addCard(new DeferredSettingsCard(
        QStringLiteral("템플릿 적용·불러오기"), QStringLiteral("템플릿 카드를 누르면 저장한 내용과 서식을 %1의 현재 위치에 넣습니다.").arg(hostName()),
        [&model_](QWidget* parent) { return new TemplateImportPolicyPicker(model_, parent); },
        [](QWidget* parent) { return settingsCaption("불러올 때 같은 이름이 있으면 선택한 방식으로 처리합니다.", parent); }, column));
}

// The cards of AI, the tools, diagnostics, backup and the build, in column order.
void SettingsView::addWorkCards(QWidget* column) {
    // Called by each factory when it runs, so the button and the body get separate worlds that
    // point to the same model, key state and keychain.
    const auto aiWorld = [this] {
        AIConnectionCardWorld world;
        world.model = &m_model;
        world.keyState = m_keyState;
        world.keychain = m_context.keychain;
        world.urlOpener = m_context.urlOpener;
        world.commands = m_context.aiCommands;
        return world;
    };
    addCard(new DeferredSettingsCard(
        QStringLiteral("AI 연결과 모델"),
        QStringLiteral("ChatGPT 계정 또는 API 키를 연결하고 AI 도움에 사용할 모델과 추론 강도를 정합니다."),
        [aiWorld](QWidget* parent) { return new AIConnectionCheckButton(aiWorld(), parent); },
        [aiWorld](QWidget* parent) { return new AIConnectionSettingsView(aiWorld(), parent); }, column));
    // A plain pointer for the factories to capture; m_context keeps the object. It may be null,
    // which the factories below test before they dereference it.
    Dialogs* dialogs = m_context.dialogs.get();
    addCard(new AIHistorySettingsCard(m_model, dialogs, column));
    AppModel& model_ = m_model;
    addCard(new DeferredSettingsCard(
        QStringLiteral("날짜 입력 형식"), QStringLiteral("숫자 도구의 오늘 날짜·주일·수요일 입력 형식을 정합니다."),
        [&model_](QWidget* parent) { return WorkspaceSettings::makeDateFormatPicker(model_, parent); },
        [](QWidget* parent) {
            return settingsCaption("선택한 형식은 오늘 날짜, 지난 주일·다가오는 주일, 지난 수요일·다가오는 수요일에 함께 적용됩니다.", parent);
        },
        column));
    addCard(new DeferredSettingsCard(
        QStringLiteral("예배 준비 도우미 폴더"),
        QStringLiteral("표시할 폴더를 선택하세요. 예배 준비 도우미의 자료 목록 맨 아래 ‘수정도구’에 모아 표시하며, "
                       "폴더 내용은 함께 반영됩니다."),
        {}, [&model_](QWidget* parent) { return new PreparationFolderSettings(model_, parent); }, column));
    // Without dialogs the accessory factory returns null, so the card has its caption but no reset
    // button.
    addCard(new DeferredSettingsCard(
        QStringLiteral("수정 도구 배치 초기화"), QStringLiteral("이동하거나 새로 만든 수정 도구 폴더와 배치를 정리합니다."),
        [&model_, dialogs](QWidget* parent) { return dialogs ? WorkspaceSettings::makeRestoreToolLayoutButton(model_, *dialogs, parent) : nullptr; },
        [](QWidget* parent) { return settingsCaption("도구 이름과 설명은 그대로 유지됩니다.", parent); }, column));
    // The diagnostics card's buttons and body share one outcome line.
    auto diagnostics = std::make_shared<QPointer<SessionDiagnosticsSettings>>();
    Pasteboard* pasteboard = m_context.pasteboard;
    addCard(new DeferredSettingsCard(
        QStringLiteral("세션 진단"), QStringLiteral("문제 상황을 확인할 때 사용할 안전한 상태 요약입니다."),
        [&model_, dialogs, pasteboard, diagnostics](QWidget* parent) -> QWidget* {
            // Leaves the shared holder empty, so the body factory returns null as well.
            if (!dialogs) return nullptr;
            *diagnostics = new SessionDiagnosticsSettings(model_, *dialogs, pasteboard, parent);
            // The settings object is made here and its buttons are taken from it, while the other
            // factory hands out the same object as the card's body. This factory therefore has to
            // run first, or the body would find the holder empty.
            return (*diagnostics)->makeButtons(parent);
        },
        [diagnostics](QWidget*) -> QWidget* { return diagnostics->data(); }, column));
    // The backup card takes both by reference, so it is left out unless both exist.
    if (m_context.dialogs && m_context.urlOpener)
        addCard(new SettingsBackupView(m_model, m_defaults, m_context.supportDirectory, *m_context.dialogs, *m_context.urlOpener,
                                       column));
    addCard(new TestBuildNotice(m_context.developerName, m_context.developerContact, column));
}

SettingsView::~SettingsView() {
    // An opening task that is still waiting shares this flag and stops at its next check instead
    // of going on to use the view.
    if (m_openingCancelled) *m_openingCancelled = true;
}

QDialog* SettingsView::showVantorPackSettings() {
    // One sheet at a time: a second request brings the open one forward and returns it.
    if (m_packSheet) {
        m_packSheet->raise();
        return m_packSheet;
    }
    if (!m_context.dialogs) return nullptr;
    // Closing it stops nothing: the model's work runs on and its outcome waits in its message.
    auto* sheet = new QDialog(this);
    sheet->setObjectName(QStringLiteral("scrivel.settings.vantorPackSettings"));
    sheet->setWindowTitle(QStringLiteral("반토르 팩 설정"));
    sheet->setWindowModality(Qt::WindowModal);
    // Closing deletes the sheet, so m_packSheet has to become null with it; otherwise the test at
    // the top would raise a deleted dialog.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new VantorPackSettingsSheet(m_model, *m_context.dialogs, sheet);
    layout->addWidget(content);
    // The sheet follows its content's size hint and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(content, &VantorPackSettingsSheet::closeRequested, sheet, &QDialog::reject);
    m_packSheet = sheet;
    // show() returns at once, unlike exec(), so the caller gets the sheet while it is still open.
    // Only the parent window is blocked.
    sheet->show();
    return sheet;
}

QString SettingsView::packDisplayName(const QString& name) {
    // Changes the shown text for this one exact name and passes every other name through; the
    // summary in the model keeps its own name.
    return name == QStringLiteral("퀼미어 팩 1") ? QStringLiteral("반토르팩(개발용) 1.0") : name;
}

void SettingsView::addCard(QWidget* card) {
    // m_cards follows the column order and is what building, lookup and the title list walk. A
    // card put only into the layout would be shown but not found by them.
    m_cards.push_back(card);
    m_column->addWidget(card);
}

QWidget* SettingsView::makePermissionAccessory(QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(9);
    auto* open = new QPushButton(QMDesign::symbol(QStringLiteral("gearshape"), QMDesign::accent(palette())), QStringLiteral("설정 열기"), row);
    open->setObjectName(QStringLiteral("scrivel.settings.accessibility.open"));
    open->setAccessibleName(QStringLiteral("설정 열기"));
    open->setDefault(true);
    auto* recheck = new QPushButton(QMDesign::symbol(QStringLiteral("arrow.clockwise"), QMDesign::accent(palette())),
                                    QStringLiteral("다시 확인"), row);
    recheck->setObjectName(QStringLiteral("scrivel.settings.accessibility.recheck"));
    recheck->setAccessibleName(QStringLiteral("다시 확인"));
    layout->addWidget(open);
    layout->addWidget(recheck);
    layout->addStretch(1);
    connect(open, &QPushButton::clicked, this, [this] { m_model.openAccessibilitySettings(); });
    connect(recheck, &QPushButton::clicked, this, [this] {
        // Only the model is set here; its change signal updates the card's subtitle and the state
        // line. Without a trust object the button does nothing.
        if (m_context.trust) m_model.setIsAccessibilityTrusted(m_context.trust->isTrusted(false));
    });
    return row;
}

QWidget* SettingsView::makePermissionDetails(QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    // Both icons are created and one is hidden at a time, so a change of permission needs no
    // rebuilding of the row.
    auto* okIcon = QMDesign::symbolLabel(QStringLiteral("checkmark.circle.fill"), 14, QColor(52, 199, 89), row);
    auto* warnIcon = QMDesign::symbolLabel(QStringLiteral("exclamationmark.triangle.fill"), 14, QColor(255, 149, 0), row);
    auto* text = new QMLabel(QString(), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, row);
    text->setObjectName(QStringLiteral("scrivel.settings.accessibility.state"));
    text->setWordWrap(true);
    layout->addWidget(okIcon);
    layout->addWidget(warnIcon);
    layout->addWidget(text, 1);
    const auto update = [this, okIcon, warnIcon, text] {
        const bool trusted = m_model.isAccessibilityTrusted();
        okIcon->setVisible(trusted);
        warnIcon->setVisible(!trusted);
        text->setText(trusted ? QStringLiteral("%1의 선택 영역 복사·붙여넣기 기능을 사용할 수 있습니다.").arg(hostName())
                              : QStringLiteral("설정에서 퀼미어 스위치를 켠 뒤 ‘다시 확인’을 눌러 주세요."));
        text->setAccessibleName(text->text());
    };
    update();
    // The row is the context object, so the lambda's pointers to its children are not used after
    // the row is gone.
    connect(&m_model, &AppModel::isAccessibilityTrustedChanged, row, update);
    return row;
}

void SettingsView::updatePackRow() {
    const auto& summary = m_model.vantorPackSummary();
    // The row follows the summary, while the two cards below follow hasVantorPack(); the two are
    // asked separately.
    m_packRow->setVisible(summary.has_value());
    if (summary) {
        m_packName->setText(packDisplayName(summary->name));
        m_packName->setAccessibleName(m_packName->text());
    }
    const bool pack = m_model.hasVantorPack();
    m_corwellCard->setVisible(pack);
    m_originalTextCard->setVisible(pack);
    // Hiding or showing cards shifts the ones below, which may bring an unbuilt card into view
    // without any scrolling.
    scheduleBuild();
}

// The settings signal on every assignment; the previews follow only a real change.
void SettingsView::observeModel() {
    struct BibleLayoutSeen {
        BibleBodyLayout layout;
        bool showsNumbers;
        BibleContinuousVerseNumberStyle style;
        double size;
        // Compares all four fields, so one test decides whether the preview has anything new to
        // show.
        bool operator==(const BibleLayoutSeen&) const = default;
    };
    struct CitationSeen {
        bool title;
        CorwellTitleLanguage language;
        bool scripture;
        bool page;
        bool operator==(const CitationSeen&) const = default;
    };
    const auto bible = [this] {
        return BibleLayoutSeen{m_model.bibleBodyLayout(), m_model.bibleContinuousTextShowsVerseNumbers(),
                               m_model.bibleContinuousVerseNumberStyle(), m_model.bibleContinuousVerseNumberFontSize()};
    };
    const auto citation = [this] {
        return CitationSeen{m_model.corwellCitationIncludesTitle(), m_model.corwellCitationTitleLanguage(),
                            m_model.corwellCitationIncludesScripture(), m_model.corwellCitationIncludesPage()};
    };
    // Shared on purpose: connect() copies the lambda for each signal. With a snapshot in each
    // copy, a layout change would update only one of them, and a later assignment of an unchanged
    // style would refresh the preview for nothing.
    auto seenBible = std::make_shared<BibleLayoutSeen>(bible());
    auto seenCitation = std::make_shared<CitationSeen>(citation());
    const auto bibleChanged = [this, bible, seenBible] {
        const BibleLayoutSeen now = bible();
        // Assigning the layout it already has still signals, but the snapshot is equal and the
        // refresh is skipped.
        if (now == *seenBible) return;
        *seenBible = now;
        if (m_context.refreshBiblePreview) m_context.refreshBiblePreview();
    };
    const auto citationChanged = [this, citation, seenCitation] {
        const CitationSeen now = citation();
        if (now == *seenCitation) return;
        *seenCitation = now;
        if (m_context.refreshCorwellCitationPreview) m_context.refreshCorwellCitationPreview();
    };
    connect(&m_model, &AppModel::bibleBodyLayoutChanged, this, bibleChanged);
    connect(&m_model, &AppModel::bibleContinuousTextShowsVerseNumbersChanged, this, bibleChanged);
    connect(&m_model, &AppModel::bibleContinuousVerseNumberStyleChanged, this, bibleChanged);
    connect(&m_model, &AppModel::bibleContinuousVerseNumberFontSizeChanged, this, bibleChanged);
    connect(&m_model, &AppModel::corwellCitationIncludesTitleChanged, this, citationChanged);
    connect(&m_model, &AppModel::corwellCitationTitleLanguageChanged, this, citationChanged);
    connect(&m_model, &AppModel::corwellCitationIncludesScriptureChanged, this, citationChanged);
    connect(&m_model, &AppModel::corwellCitationIncludesPageChanged, this, citationChanged);
}

QStringList SettingsView::visibleCardTitles() const {
    QStringList out;
    for (QWidget* card : m_cards) {
        // isHidden() tells the card's own state. isVisible() would be false for every card while
        // the window is not shown, and the list would come out empty.
        if (card->isHidden()) continue;
        if (auto* d = qobject_cast<DeferredSettingsCard*>(card)) out << d->title();
        else out << card->objectName();
    }
    return out;
}

// Compares the full title as it stands, with the host name already filled in where there is one.
// Hidden cards are found too, and null means that no deferred card has the title.
DeferredSettingsCard* SettingsView::card(const QString& title) const {
    for (QWidget* card : m_cards)
        if (auto* d = qobject_cast<DeferredSettingsCard*>(card); d && d->title() == title) return d;
    return nullptr;
}

void SettingsView::scrollToCard(const QString& title) {
    DeferredSettingsCard* target = card(title);
    if (!target) return;
    // Cards above it grow as they are built on the way: settle the layout, then scroll again.
    for (int round = 0; round < 3; ++round) {
        m_column->activate();
        // The position is taken in column coordinates, which are the scroll bar's units, and
        // measured anew each round because the cards above may have grown.
        m_scroll->verticalScrollBar()->setValue(target->mapTo(m_scroll->widget(), QPoint(0, 0)).y());
        buildCardsInView();
    }
    // Builds the target even if the window is not visible, when buildCardsInView() returns at
    // once, or if the rounds above did not reach it.
    target->ensureBuilt();
}

void SettingsView::scheduleBuild() {
    // Many scroll steps in one turn of the event loop lead to a single pass.
    if (m_buildScheduled) return;
    m_buildScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the pass, so that a scroll or pack change during the building can
        // schedule another one.
        m_buildScheduled = false;
        buildCardsInView();
    });
}

void SettingsView::buildCardsInView() {
    // An unshown window builds nothing; showEvent() schedules the pass again.
    if (!isVisible()) return;
    // Building a card makes it taller, which may push later cards out of view or pull
    // them in: repeat until the set in view is built.
    for (int round = 0; round < 4; ++round) {
        // Applies pending layout changes now; otherwise the geometries below would be those from
        // before the last card grew.
        m_column->activate();
        const int top = m_scroll->verticalScrollBar()->value();
        // The visible part in column coordinates. At scroll value 300 with a viewport 500 high it
        // covers y 300 to 799: a card starting at 780 is built, one starting at 820 waits.
        const QRect view(0, top, m_scroll->viewport()->width(), m_scroll->viewport()->height());
        bool builtAny = false;
        for (QWidget* card : m_cards) {
            auto* d = qobject_cast<DeferredSettingsCard*>(card);
            if (!d || d->isBuilt() || card->isHidden()) continue;
            if (!card->geometry().intersects(view)) continue;
            d->ensureBuilt();
            // The new body's controls did not exist when the constructor guarded the cards.
            m_wheelGuard->guard(d);
            builtAny = true;
        }
        if (!builtAny) break;
    }
}

void SettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Asked without a prompt, each time the window is shown.
    if (m_context.trust) m_model.setIsAccessibilityTrusted(m_context.trust->isTrusted(false));
    // Stops the run of an earlier showing. The new run gets a flag of its own, since setting the
    // old one back to false would let the earlier run continue.
    if (m_openingCancelled) *m_openingCancelled = true;
    m_openingCancelled = std::make_shared<bool>(false);
    m_openingTask.emplace(runOpeningTask(m_openingCancelled));
    scheduleBuild();
}

void SettingsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The task is not interrupted in the middle of a wait; it sees the flag when it resumes and
    // leaves the model and key state alone.
    if (m_openingCancelled) *m_openingCancelled = true;
}

// The flag is passed by value, so the coroutine holds its own share and can read it after the view
// is gone. After each wait, self and the flag are tested before any member is touched.
Task<void> SettingsView::runOpeningTask(std::shared_ptr<bool> cancelled) {
    QPointer<SettingsView> self(this);
    // A local copy keeps the function and its captures alive across the wait, even if the view is
    // destroyed meanwhile.
    auto refresh = m_context.refreshVantorPackFromDisk;
    co_await refresh();
    if (!self || *cancelled) co_return;
    // Taken before the question is asked. If a save raises the revision from 4 to 5 during the
    // wait, the answer describes the time before the save and is dropped.
    const int revision = m_keyState->keyRevision();
    std::shared_ptr<KeychainStorage> keychain = m_context.keychain;
    if (!keychain) co_return;
    std::optional<bool> answer;
    std::exception_ptr error;
    try {
        // Holds its own share of the keychain, so the detached call does not depend on the view.
        auto ask = [keychain] { return keychain->containsAPIKey(); };
        answer = co_await runDetached(std::move(ask));
    } catch (...) {
        // Kept for later, so that a failure passes the same staleness test as an answer and a
        // cancelled run reports nothing.
        error = std::current_exception();
    }
    // The window went away, or a save or delete overtook the question.
    if (!self || *cancelled || m_keyState->keyRevision() != revision) co_return;
    if (error) {
        // A failed question says nothing about the key, so the last known state stays and only the
        // message changes.
        m_model.setAiConnectionMessage(keychainErrorDescription(error));
        co_return;
    }
    // The answer is set here, because every failure has returned above. The window's key state and
    // the model's flag are updated together so that they agree.
    m_keyState->setKeySaved(*answer);
    m_model.setAiHasSavedAPIKey(*answer);
}

}  // namespace qm
