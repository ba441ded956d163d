/*
 * Lets the user choose or type one AI tool's option and keeps the widgets in step with the value
 * the workspace holds. The constructor builds either a picker or a free text field, depending on
 * whether the tool has choices, and user input goes straight to the workspace. The way back is
 * refresh(), run once at the end of construction and again on each aiOptionsChanged. The custom
 * translation language is held by the model instead, apart from the option itself.
 */
#include "app/ui/editing-tools/AIOptionControl.h"

#include "ai/AIPreferencesStore.h"
#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "editing-tools/EditingToolsWorkspace.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qm {

AIOptionControl::AIOptionControl(AppModel& model, EditingToolsWorkspace& workspace, AIToolKind tool, QWidget* parent)
    : QWidget(parent), m_model(model), m_workspace(workspace), m_tool(tool) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QString raw = rawValue(tool);
    const QStringList choices = optionChoices(tool);
    if (!choices.isEmpty()) {
        m_picker = new QComboBox(this);
        m_picker->setMaximumWidth(260);
        QMDesign::identify(m_picker, QStringLiteral("scrivel.editingTools.aiOption.") + raw, optionTitle(tool));
        // Items are plain text in a combo box; a choice selects exactly its text.
        m_picker->addItems(choices);
        // activated comes from the user's choice alone, not from setCurrentIndex(), so refresh()
        // can move the picker without writing the option back.
        connect(m_picker, &QComboBox::activated, this, [this](int index) {
            m_workspace.setAIOption(m_tool, m_picker->itemText(index));
        });
        column->addWidget(m_picker, 0, Qt::AlignLeft);
        if (tool == AIToolKind::translate) {
            m_language = new QLineEdit(this);
            m_language->setMaximumWidth(220);
            m_language->setPlaceholderText(QStringLiteral("번역할 언어"));
            QMDesign::identify(m_language, QStringLiteral("scrivel.editingTools.aiTranslationLanguage"),
                               QStringLiteral("번역할 언어"));
            // Filled before the connection below exists, so showing the stored language does not
            // count as an edit.
            m_language->setText(model.aiCustomTranslationLanguage());
            connect(m_language, &QLineEdit::textChanged, this, [this](const QString& text) {
                if (text != m_model.aiCustomTranslationLanguage()) m_model.setAiCustomTranslationLanguage(text);
            });
            column->addWidget(m_language, 0, Qt::AlignLeft);
        }
    } else {
        m_request = new QLineEdit(this);
        m_request->setPlaceholderText(QStringLiteral("원하는 작업을 구체적으로 입력"));
        QMDesign::identify(m_request, QStringLiteral("scrivel.editingTools.aiOption.") + raw,
                           QStringLiteral("원하는 작업을 구체적으로 입력"));
        // refresh()'s own write comes back equal and saves nothing.
        connect(m_request, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (text != m_workspace.aiOption(m_tool)) m_workspace.setAIOption(m_tool, text);
        });
        column->addWidget(m_request);
    }
    connect(&model, &AppModel::aiOptionsChanged, this, &AIOptionControl::refresh);
    refresh();
}

void AIOptionControl::refresh() {
    const QString option = m_workspace.aiOption(m_tool);
    if (m_picker) {
        // findText() gives -1 for an option that is not among the choices, which leaves the picker
        // with nothing selected. The blocker keeps this change from reaching listeners outside
        // this class too.
        const QSignalBlocker block(m_picker);
        m_picker->setCurrentIndex(m_picker->findText(option, Qt::MatchExactly));
    }
    if (m_language) {
        // Hidden, not cleared: the typed language shows again with "직접 입력".
        m_language->setVisible(option == AIPreferencesStore::customTranslationChoice());
    }
    // Writing equal text would still move the cursor to the end, so a user typing in the middle of
    // the request would lose their place when the change is signalled back.
    if (m_request && m_request->text() != option) m_request->setText(option);
}

}  // namespace qm
