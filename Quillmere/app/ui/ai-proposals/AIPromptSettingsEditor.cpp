/*
 * Keeps one draft and the dialog's widgets in step until the draft is saved or dropped. Edits flow
 * from the widgets into m_draft through signal handlers, while restoreDefaults and loadUserDefault
 * change the draft first and then push it out through showDraft. m_showing marks that second
 * direction, so the prompt handler does not take it for typing. refreshSave runs after each prompt
 * change and sets the state of the save button, which save() checks before it hands the draft to
 * the model.
 */
#include "app/ui/ai-proposals/AIPromptSettingsEditor.h"

#include "ai/AIPreferencesStore.h"
#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "foundation/Text.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

// The three values fall back separately: a tool with a stored prompt but no stored option gets
// that prompt together with the default option.
AIPromptDraft AIPromptSettingsEditor::initialDraft(const AppModel& model, AIToolKind tool) {
    AIPromptDraft draft;
    draft.tool = tool;
    const auto prompt = model.aiPrompts().find(tool);
    draft.prompt = prompt != model.aiPrompts().end() ? prompt->second : defaultPrompt(tool);
    const auto option = model.aiOptions().find(tool);
    draft.option = option != model.aiOptions().end() ? option->second : defaultOption(tool);
    const auto mode = model.aiProposalModes().find(tool);
    draft.mode = mode != model.aiProposalModes().end() ? mode->second : AIPreferencesStore::defaultMode(tool);
    return draft;
}

// The draft's tool shapes the dialog once: title, option widget and help text are built for it and
// not rebuilt, so later changes to the draft must keep the same tool.
AIPromptSettingsEditor::AIPromptSettingsEditor(AppModel& model, const AIPromptDraft& draft, QWidget* parent)
    : QDialog(parent), m_model(model), m_draft(draft) {
    const AIToolKind tool = draft.tool;
    const QString shownName = model.editingName(tool) + QStringLiteral(" 프롬프트 수정");
    setObjectName(QStringLiteral("editingTools.promptEditor"));
    setWindowTitle(shownName);
    setAccessibleName(shownName);
    setFixedSize(700, 590);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(16);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(symbolLabel(icon(tool), 22, palette().color(QPalette::WindowText), this));
    m_title = new QMLabel(shownName, TextStyle::title2, QMLabel::Tone::primary, this, QFont::Bold);
    m_title->setTextFormat(Qt::PlainText);
    titleRow->addWidget(m_title, 1);
    column->addLayout(titleRow);
    auto* hint = new QMLabel(QStringLiteral("변경한 내용은 저장을 누르면 이 기능에 적용됩니다."), TextStyle::body,
                             QMLabel::Tone::secondary, this);
    column->addWidget(hint);

    auto* optionRow = new QHBoxLayout;
    auto* optionLabel = new QMLabel(optionTitle(tool), TextStyle::subheadline, QMLabel::Tone::primary, this, QFont::Bold);
    optionLabel->setTextFormat(Qt::PlainText);
    optionRow->addWidget(optionLabel);
    const QStringList choices = optionChoices(tool);
    // Just one of the two option widgets is created. The other pointer stays null, so showDraft
    // tests each before use.
    if (choices.isEmpty()) {
        m_optionField = new QLineEdit(this);
        m_optionField->setPlaceholderText(QStringLiteral("원하는 작업을 구체적으로 입력"));
        identify(m_optionField, QStringLiteral("editingTools.promptEditor.option"), optionTitle(tool));
        connect(m_optionField, &QLineEdit::textChanged, this, [this](const QString& text) { m_draft.option = text; });
        optionRow->addWidget(m_optionField, 1);
    } else {
        m_optionPicker = new QComboBox(this);
        m_optionPicker->addItems(choices);
        m_optionPicker->setMaximumWidth(260);
        identify(m_optionPicker, QStringLiteral("editingTools.promptEditor.option"), optionTitle(tool));
        // activated reports a pick by the user, not a setCurrentIndex call. When showDraft finds
        // no match and sets index -1, this handler therefore stays silent and the draft's option
        // survives.
        connect(m_optionPicker, &QComboBox::activated, this,
                [this](int index) { m_draft.option = m_optionPicker->itemText(index); });
        optionRow->addWidget(m_optionPicker);
        optionRow->addStretch(1);
    }
    column->addLayout(optionRow);

    auto* group = new QGroupBox(QStringLiteral("프롬프트"), this);
    auto* groupColumn = new QVBoxLayout(group);
    groupColumn->setContentsMargins(8, 8, 8, 8);
    groupColumn->setSpacing(8);
    // The placeholders stay in the draft as typed; this dialog does no substitution.
    m_help = new QMLabel(tool == AIToolKind::discussionQuestions
                             ? QStringLiteral("{option} 또는 {audience} 자리에 선택한 나눔 대상이 들어갑니다.")
                             : QStringLiteral("{option} 자리에 선택한 옵션이 들어갑니다."),
                         TextStyle::caption, QMLabel::Tone::secondary, group);
    m_help->setTextFormat(Qt::PlainText);
    groupColumn->addWidget(m_help);
    m_prompt = new QPlainTextEdit(group);
    m_prompt->setFont(systemFont(13));
    m_prompt->setMinimumHeight(220);
    m_prompt->setTabChangesFocus(true);
    m_prompt->setObjectName(QStringLiteral("editingTools.promptEditor.prompt"));
    m_prompt->setAccessibleName(rawValue(tool) + QStringLiteral(" 프롬프트 초안"));
    m_prompt->setStyleSheet(QStringLiteral("QPlainTextEdit{border:1px solid %1;border-radius:7px;padding:6px;}")
                                .arg(withAlpha(secondary(palette()), 0.35).name(QColor::HexArgb)));
    // setPlainText fires textChanged too. Without the guard, showing a draft would write the
    // editor's version back over it, with line endings such as CR LF already turned into LF. The
    // stored text is replaced only once the user edits.
    connect(m_prompt, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showing) return;
        m_draft.prompt = m_prompt->toPlainText();
        refreshSave();
    });
    groupColumn->addWidget(m_prompt, 1);
    column->addWidget(group, 1);

    auto* restoreRow = new QHBoxLayout;
    m_restoreDefaults = new QPushButton(symbol(QStringLiteral("arrow.counterclockwise"), palette().color(QPalette::ButtonText)),
                                        QStringLiteral("기본값 복원"), this);
    identify(m_restoreDefaults, QStringLiteral("editingTools.promptEditor.restoreDefaults"), QStringLiteral("기본값 복원"));
    m_loadUserDefault = new QPushButton(QStringLiteral("내 기본값 불러오기"), this);
    identify(m_loadUserDefault, QStringLiteral("editingTools.promptEditor.loadUserDefault"), QStringLiteral("내 기본값 불러오기"));
    m_userDefaultBox = new QCheckBox(QStringLiteral("내 기본값으로 함께 저장"), this);
    identify(m_userDefaultBox, QStringLiteral("editingTools.promptEditor.saveAsUserDefault"), QStringLiteral("내 기본값으로 함께 저장"));
    // The list needs a single element type, so the differing button pointers are cast to their
    // common base.
    for (QWidget* w : {static_cast<QWidget*>(m_restoreDefaults), static_cast<QWidget*>(m_loadUserDefault),
                       static_cast<QWidget*>(m_userDefaultBox)})
        w->setFont(QMDesign::font(TextStyle::callout));
    // Push buttons in a QDialog are autoDefault unless told otherwise, and Enter would press the
    // focused one. With it off here and on the cancel button, Enter in the option field or on
    // these buttons goes to the save button.
    m_restoreDefaults->setAutoDefault(false);
    m_loadUserDefault->setAutoDefault(false);
    restoreRow->addWidget(m_restoreDefaults);
    restoreRow->addWidget(m_loadUserDefault);
    restoreRow->addStretch(1);
    restoreRow->addWidget(m_userDefaultBox);
    column->addLayout(restoreRow);
    connect(m_restoreDefaults, &QPushButton::clicked, this, &AIPromptSettingsEditor::restoreDefaults);
    connect(m_loadUserDefault, &QPushButton::clicked, this, &AIPromptSettingsEditor::loadUserDefault);
    connect(m_userDefaultBox, &QCheckBox::toggled, this, [this](bool on) { m_saveAsUserDefault = on; });

    auto* bottom = new QHBoxLayout;
    m_message = new QMLabel(QString(), TextStyle::caption, QMLabel::Tone::secondary, this);
    m_message->setTextFormat(Qt::PlainText);
    bottom->addWidget(m_message);
    bottom->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("취소"), this);
    identify(m_cancel, QStringLiteral("editingTools.promptEditor.cancel"), QStringLiteral("취소"));
    m_cancel->setAutoDefault(false);
    m_save = new QPushButton(QStringLiteral("저장"), this);
    identify(m_save, QStringLiteral("editingTools.promptEditor.save"), QStringLiteral("저장"));
    m_save->setDefault(true);
    bottom->addWidget(m_cancel);
    bottom->addWidget(m_save);
    column->addLayout(bottom);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &AIPromptSettingsEditor::save);

    // Must come after all widgets exist: showDraft ends in refreshSave, which uses m_save, and
    // that pointer has no initial value.
    showDraft();
    refreshMessage();
}

void AIPromptSettingsEditor::showDraft() {
    m_showing = true;
    // Setting the same text again would reset the cursor and the undo history, so equal text is
    // left alone.
    if (m_prompt->toPlainText() != m_draft.prompt) m_prompt->setPlainText(m_draft.prompt);
    if (m_optionField) m_optionField->setText(m_draft.option);
    // An option outside the choices selects none, and the draft keeps it until one is picked.
    if (m_optionPicker) m_optionPicker->setCurrentIndex(m_optionPicker->findText(m_draft.option, Qt::MatchExactly));
    m_showing = false;
    refreshSave();
}

// The default hint shows until the first restore or load; after that the latest outcome stays.
void AIPromptSettingsEditor::refreshMessage() {
    m_message->setText(m_restoreMessage.value_or(QStringLiteral("취소하면 변경한 내용을 저장하지 않습니다.")));
}

// A prompt of only spaces or line breaks counts as empty. The trimming serves the test alone: " a
// " enables saving and keeps its spaces. The option is not checked.
void AIPromptSettingsEditor::refreshSave() {
    m_save->setEnabled(!text::trimmedWhitespaceAndNewlines(m_draft.prompt).isEmpty());
}

void AIPromptSettingsEditor::restoreDefaults() {
    const AIToolKind tool = m_draft.tool;
    // The values go in by position, and prompt and option are both strings, so swapping them would
    // still compile. The proposal mode is reset as well, although no widget shows it.
    m_draft = {tool, defaultPrompt(tool), defaultOption(tool), AIPreferencesStore::defaultMode(tool)};
    m_restoreMessage = QStringLiteral("기본값을 불러왔습니다. 저장을 누르면 적용됩니다.");
    showDraft();
    refreshMessage();
}

// Replaces prompt and option but leaves the draft's mode as it was. With no personal default
// stored, the draft and widgets stay untouched and only the message changes.
void AIPromptSettingsEditor::loadUserDefault() {
    if (const auto saved = AIPreferencesStore(m_model.defaults()).userDefaults(m_draft.tool)) {
        m_draft.prompt = saved->first;
        m_draft.option = saved->second;
        m_restoreMessage = QStringLiteral("내 기본값을 불러왔습니다. 저장을 누르면 적용됩니다.");
        showDraft();
    } else {
        m_restoreMessage = QStringLiteral("이 기능에 저장한 내 기본값이 없습니다.");
    }
    refreshMessage();
}

void AIPromptSettingsEditor::save() {
    // save() is public and can be called without a click, so the empty-prompt rule is enforced
    // here too.
    if (!m_save->isEnabled()) return;
    // When the model returns false the dialog stays open with the draft intact, so the user can
    // try again.
    if (m_model.saveAIPromptDraft(m_draft, m_saveAsUserDefault)) accept();
}

}  // namespace qm
