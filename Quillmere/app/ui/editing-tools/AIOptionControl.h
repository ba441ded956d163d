#pragma once
// The option editor of one AI tool: a picker of its choices (every tool but the free
// request), with the language field of the translation tool while "직접 입력" is chosen, or
// the free request's text field. Every change, each keystroke too, sets the tool's option
// and saves all options at once.
#include "editing-engine/AIToolKind.h"
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace qm {

class AppModel;
class EditingToolsWorkspace;

class AIOptionControl : public QWidget {
    Q_OBJECT
public:
    AIOptionControl(AppModel& model, EditingToolsWorkspace& workspace, AIToolKind tool, QWidget* parent = nullptr);

    QComboBox* picker() const { return m_picker; }           // none for the free request
    QLineEdit* languageField() const { return m_language; }  // the translation tool only
    QLineEdit* requestField() const { return m_request; }    // the free request only

private:
    void refresh();

    AppModel& m_model;
    EditingToolsWorkspace& m_workspace;
    AIToolKind m_tool;
    QComboBox* m_picker = nullptr;
    QLineEdit* m_language = nullptr;
    QLineEdit* m_request = nullptr;
};

}  // namespace qm
