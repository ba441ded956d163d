#pragma once
// The sheet in which the user edits one AI tool's prompt and option (its proposal mode rides
// along unseen): restore the built-in values or the personal default, save, and optionally
// keep the result as the personal default. Every edit stays in the draft until "저장";
// "취소" and Escape store nothing.
#include "ai-values/AIPromptDraft.h"
#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qm {

class AppModel;

class AIPromptSettingsEditor : public QDialog {
    Q_OBJECT
public:
    // The draft from the model's current values for the tool, else the tool's defaults.
    static AIPromptDraft initialDraft(const AppModel& model, AIToolKind tool);

    AIPromptSettingsEditor(AppModel& model, const AIPromptDraft& draft, QWidget* parent = nullptr);

    const AIPromptDraft& draft() const { return m_draft; }
    bool saveAsUserDefault() const { return m_saveAsUserDefault; }
    const std::optional<QString>& restoreMessage() const { return m_restoreMessage; }

    QLabel* titleLabel() const { return m_title; }
    QLabel* helpLabel() const { return m_help; }
    QLabel* messageLabel() const { return m_message; }
    QPlainTextEdit* promptEditor() const { return m_prompt; }
    QLineEdit* optionField() const { return m_optionField; }    // tools without choices
    QComboBox* optionPicker() const { return m_optionPicker; }  // tools with choices
    QPushButton* restoreDefaultsButton() const { return m_restoreDefaults; }
    QPushButton* loadUserDefaultButton() const { return m_loadUserDefault; }
    QCheckBox* userDefaultCheckBox() const { return m_userDefaultBox; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* saveButton() const { return m_save; }

    void restoreDefaults();
    void loadUserDefault();
    void save();

private:
    void showDraft();
    void refreshMessage();
    void refreshSave();

    AppModel& m_model;
    AIPromptDraft m_draft;
    bool m_saveAsUserDefault = false;
    std::optional<QString> m_restoreMessage;
    bool m_showing = false;

    QLabel* m_title;
    QLabel* m_help;
    QLabel* m_message;
    QPlainTextEdit* m_prompt;
    QLineEdit* m_optionField = nullptr;
    QComboBox* m_optionPicker = nullptr;
    QPushButton* m_restoreDefaults;
    QPushButton* m_loadUserDefault;
    QCheckBox* m_userDefaultBox;
    QPushButton* m_cancel;
    QPushButton* m_save;
};

}  // namespace qm
