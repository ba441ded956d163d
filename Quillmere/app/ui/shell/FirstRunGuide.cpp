/*
 * Builds a fixed-size, window-modal dialog with three stacked pages and one row of buttons. The
 * constructor creates all the pages, then setStep picks the visible page, its title and counter,
 * and the buttons that fit it. The exit buttons and Escape hand the outcome to m_finish; this code
 * does not close the dialog itself. The permission line on the first page follows the model:
 * refreshTrust writes the current state there, and the model's change signal leads to
 * updateTrustLabel.
 */
#include "app/ui/shell/FirstRunGuide.h"

#include "host-automation/HostName.h"

#include "app/AppModel.h"
#include "app/ui/shell/AccessibilityCheck.h"
#include "app/ui/components/QMCard.h"
#include "app/ui/components/QMDesign.h"
#include <QLabel>
#include "app/ui/components/QMLabel.h"
#include "platform/AppRuntime.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

using Style = QMDesign::TextStyle;
using Tone = QMLabel::Tone;

QMLabel* bodyText(const QString& text, QWidget* parent) {
    auto* l = new QMLabel(text, Style::body, Tone::primary, parent);
    l->setWordWrap(true);
    return l;
}

QMLabel* note(const QString& text, QWidget* parent) {
    auto* l = new QMLabel(text, Style::callout, Tone::secondary, parent);
    l->setWordWrap(true);
    return l;
}

// A symbol and a text side by side.
QWidget* symbolRow(const QString& symbol, const QString& text, QWidget* parent, QLabel** iconOut = nullptr,
                   QLabel** textOut = nullptr) {
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* icon = QMDesign::symbolLabel(symbol, 16, QMDesign::accent(parent->palette()), w);
    // Top alignment keeps the symbol beside the first line when the text wraps.
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* label = bodyText(text, w);
    row->addWidget(label, 1);
    if (iconOut) *iconOut = icon;
    if (textOut) *textOut = label;
    return w;
}

// No margins here, since the card around the pages already adds 20 pixels on each side. Top
// alignment leaves spare height below the content instead of spreading it between the rows.
QVBoxLayout* pageLayout(QWidget* page) {
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(14);
    l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return l;
}

QPushButton* button(const QString& title, QWidget* parent, const QString& identifier) {
    auto* b = new QPushButton(title, parent);
    QMDesign::identify(b, identifier, title);
    // Push buttons in a QDialog are auto-default, so a focused one would take over Return; with
    // this off, only the button that setStep marks as default answers it.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// context.model must be set and must outlive the dialog, since m_model is a reference to it; the
// context itself is copied.
FirstRunGuide::FirstRunGuide(const WindowContext& context, QStringList titles, std::function<void(bool)> finish,
                             QWidget* parent)
    : QDialog(parent), m_context(context), m_model(*context.model), m_titles(std::move(titles)), m_finish(std::move(finish)) {
    QMDesign::identify(this, QStringLiteral("scrivel.firstRunGuide"), QStringLiteral("처음 사용 안내"));
    setWindowTitle(QStringLiteral("처음 사용 안내"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(680, 500);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(26, 26, 26, 26);
    root->setSpacing(22);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(QMDesign::symbolLabel(QStringLiteral("hand.wave"), 20, QMDesign::accent(palette()), this));
    header->addWidget(new QMLabel(QStringLiteral("처음 사용 안내"), Style::title2, Tone::primary, this, QFont::Bold));
    header->addStretch(1);
    m_counter = new QMLabel(QString(), Style::body, Tone::secondary, this);
    m_counter->setObjectName(QStringLiteral("scrivel.firstRunGuide.counter"));
    header->addWidget(m_counter);
    root->addLayout(header);

    m_title = new QMLabel(QString(), Style::title, Tone::primary, this, QFont::DemiBold);
    m_title->setObjectName(QStringLiteral("scrivel.firstRunGuide.title"));
    m_title->setAccessibleDescription(QStringLiteral("제목"));
    root->addWidget(m_title);

    auto* card = new QMCard(this);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(20, 20, 20, 20);
    m_pages = new QStackedWidget(card);
    // The order of adding gives the page index that setStep uses: page 0 is step 0.
    m_pages->addWidget(makePage0());
    m_pages->addWidget(makePage1());
    m_pages->addWidget(makePage2());
    cardLayout->addWidget(m_pages);
    root->addWidget(card, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_later = button(QStringLiteral("나중에"), this, QStringLiteral("scrivel.firstRunGuide.later"));
    buttons->addWidget(m_later);
    buttons->addStretch(1);
    m_previous = button(QStringLiteral("이전"), this, QStringLiteral("scrivel.firstRunGuide.previous"));
    m_openSettings = button(QStringLiteral("AI 설정 열기"), this, QStringLiteral("scrivel.firstRunGuide.openSettings"));
    m_start = button(QStringLiteral("시작하기"), this, QStringLiteral("scrivel.firstRunGuide.start"));
    m_next = button(QStringLiteral("다음"), this, QStringLiteral("scrivel.firstRunGuide.next"));
    // All four stay in the row; setStep hides those that do not fit the page, and hidden widgets
    // take no room in the layout.
    for (QPushButton* b : {m_previous, m_openSettings, m_start, m_next}) buttons->addWidget(b);
    root->addLayout(buttons);

    connect(m_later, &QPushButton::clicked, this, [this] { m_finish(false); });
    connect(m_previous, &QPushButton::clicked, this, [this] { setStep(m_step - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { setStep(m_step + 1); });
    connect(m_openSettings, &QPushButton::clicked, this, [this] { m_finish(true); });
    connect(m_start, &QPushButton::clicked, this, [this] { m_finish(false); });
    connect(&m_model, &AppModel::isAccessibilityTrustedChanged, this, &FirstRunGuide::updateTrustLabel);
    // Has to come last: it uses the page stack, counter, title and navigation buttons, whose
    // pointers have no initial value until they are created above.
    setStep(0);
}

QWidget* FirstRunGuide::makePage0() {
    auto* page = new QWidget;
    auto* l = pageLayout(page);
    l->addWidget(bodyText(QStringLiteral("%1 문서에 내용을 넣으려면 접근성(보조 기술) 권한이 필요합니다. "
                                         "읽기와 자료 검색부터 시작할 수도 있습니다.")
                              .arg(hostName()),
                          page));
    auto* trust = new QWidget(page);
    auto* trustRow = new QHBoxLayout(trust);
    trustRow->setContentsMargins(0, 0, 0, 0);
    trustRow->setSpacing(8);
    m_trustIcon = new QLabel(trust);
    m_trustIcon->setFixedSize(16, 16);
    m_trustText = new QMLabel(QString(), Style::body, Tone::primary, trust, QFont::DemiBold);
    m_trustText->setObjectName(QStringLiteral("scrivel.firstRunGuide.trust"));
    trustRow->addWidget(m_trustIcon);
    trustRow->addWidget(m_trustText, 1);
    l->addWidget(trust);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_systemSettings = button(QStringLiteral("시스템 설정 열기"), page, QStringLiteral("scrivel.firstRunGuide.systemSettings"));
    m_recheck = button(QStringLiteral("권한 다시 확인"), page, QStringLiteral("scrivel.firstRunGuide.recheck"));
    const bool isolated = m_context.runtime && m_context.runtime->isIsolated();
    // Needs both a run that is not isolated (a missing runtime counts as such) and a callback. An
    // isolated run with a callback still disables the button and gets the first tooltip; a normal
    // run without one gets the second.
    m_systemSettings->setEnabled(!isolated && bool(m_context.actions.openAccessibilitySettings));
    // A disabled button says why.
    if (isolated)
        m_systemSettings->setToolTip(QStringLiteral("미리보기 실행에서는 시스템 설정을 열지 않습니다."));
    else if (!m_context.actions.openAccessibilitySettings)
        m_systemSettings->setToolTip(QStringLiteral("이 데스크톱에서는 접근성 설정을 바로 열 수 없습니다. "
                                                    "데스크톱 설정에서 접근성 항목을 찾아 주세요."));
    // Copied so that the click handler keeps its own callable; it is tested there because calling
    // an empty one would throw.
    auto open = m_context.actions.openAccessibilitySettings;
    connect(m_systemSettings, &QPushButton::clicked, this, [open] {
        if (open) open();
    });
    connect(m_recheck, &QPushButton::clicked, this, &FirstRunGuide::refreshTrust);
    row->addWidget(m_systemSettings);
    row->addWidget(m_recheck);
    row->addStretch(1);
    l->addLayout(row);
    l->addWidget(note(QStringLiteral("데스크톱 설정 → 접근성에서 보조 기술을 켜 두세요. 켜 두면 앱마다 따로 허용할 필요가 없습니다. "
                                     "권한이 있어도 %1의 편집 영역을 확인할 수 없으면 입력을 중단합니다.")
                          .arg(hostName()),
                      page));
    // The signal reports later changes only, so the label gets its first text here.
    updateTrustLabel();
    return page;
}

QWidget* FirstRunGuide::makePage1() {
    auto* page = new QWidget;
    auto* l = pageLayout(page);
    l->addWidget(symbolRow(QStringLiteral("doc.on.doc"), QStringLiteral("%1에서 시험용 문서 복사본을 열고 짧은 문장을 선택하세요.").arg(hostName()), page));
    l->addWidget(symbolRow(QStringLiteral("square.and.arrow.down"), QStringLiteral("선택 영역 저장으로 템플릿을 만든 뒤 복사본에 넣어 보세요."), page));
    l->addWidget(symbolRow(QStringLiteral("externaldrive"), QStringLiteral("실제 작업 전에 템플릿 화면의 내보내기로 백업을 보관하세요."), page));
    l->addWidget(note(QStringLiteral("개발판입니다. 텍스트\u00B7표\u00B7그림의 서식과 입력 위치를 확인한 뒤 사용 범위를 넓히세요. "
                                     "저장 파일에 문제가 있으면 템플릿 화면의 \u2018백업에서 복구\u2019를 이용할 수 있습니다."),
                      page));
    return page;
}

QWidget* FirstRunGuide::makePage2() {
    auto* page = new QWidget;
    auto* l = pageLayout(page);
    l->addWidget(bodyText(QStringLiteral("템플릿, 일반 수정 도구와 설교 자료는 API 키 없이 사용할 수 있습니다."), page));
    l->addWidget(bodyText(QStringLiteral("AI 도구를 실행하면 선택한 원문과 요청이 OpenAI로 전송됩니다. 별도 API 사용 비용이 발생할 수 있습니다. "
                                         "개인 API 키는 설정에서 저장하며 시스템 키링에 보관합니다."),
                          page));
    l->addWidget(note(QStringLiteral("AI 결과는 앱에서 먼저 비교합니다. 원하는 제안을 고른 뒤 문서가 그대로인지 확인하여 표시합니다. "
                                     "최근 적용 기록은 이 컴퓨터에 한 건 보관되며 설정에서 삭제할 수 있습니다."),
                      page));
    return page;
}

// Out-of-range steps are clamped: -1 becomes 0 and 3 becomes 2. Step 1 shows "2 / 3", the second
// title, and the previous and next buttons. The 2 here, the 2 in the test for the last page and
// the " / 3" of the counter belong to the three pages, so adding a page means changing them all.
void FirstRunGuide::setStep(int step) {
    m_step = std::clamp(step, 0, 2);
    m_pages->setCurrentIndex(m_step);
    m_counter->setText(QString::number(m_step + 1) + QStringLiteral(" / 3"));
    m_counter->setAccessibleName(QString::number(m_step + 1) + QStringLiteral(" / 3"));
    // A title list shorter than the pages gives an empty title rather than an index out of range.
    const QString title = m_step < m_titles.size() ? m_titles[m_step] : QString();
    m_title->setText(title);
    m_title->setAccessibleName(title);
    const bool last = m_step >= 2;
    m_previous->setVisible(m_step >= 1);
    m_openSettings->setVisible(last);
    m_start->setVisible(last);
    m_next->setVisible(!last);
    // The default button answers Return.
    m_start->setDefault(last);
    m_next->setDefault(!last);
}

// Changes only the model; the label follows through isAccessibilityTrustedChanged.
void FirstRunGuide::refreshTrust() {
    m_model.setIsAccessibilityTrusted(currentAccessibilityTrust(m_model));
}

void FirstRunGuide::updateTrustLabel() {
    // Page 0 creates the icon before the text label, so a set text pointer means both exist.
    if (!m_trustText) return;
    const bool trusted = m_model.isAccessibilityTrusted();
    m_trustText->setText(trusted ? QStringLiteral("접근성(보조 기술) 권한이 허용되어 있습니다") : QStringLiteral("접근성(보조 기술) 권한을 확인해 주세요"));
    m_trustText->setAccessibleName(m_trustText->text());
    // The pixmap is made in device pixels: at a ratio of 2, 16 by 16 becomes 32 by 32.
    m_trustIcon->setPixmap(QMDesign::symbol(trusted ? QStringLiteral("checkmark.circle") : QStringLiteral("lock"),
                                            QMDesign::accent(palette()))
                               .pixmap(QSize(16, 16), devicePixelRatioF()));
}

void FirstRunGuide::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising; only a
    // show by the program checks the permission again.
    if (!event->spontaneous()) refreshTrust();
}

// Escape without modifiers is handled here so that it goes through m_finish; QDialog's own
// handling would call reject() and skip the callback.
void FirstRunGuide::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_finish(false);  // the cancel shortcut is "나중에"
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Fills the whole dialog with the canvas colour; child widgets are painted over it afterwards.
void FirstRunGuide::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QMDesign::canvas(palette()));
}

}  // namespace qm
