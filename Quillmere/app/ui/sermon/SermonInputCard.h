#pragma once
// The input card of one material kind: the typed-input field (editing writes the model,
// Return previews like the button), the preview and insert buttons and the template
// picker. The kinds add their own rows; refresh() brings every control up to the model.
#include "app/ui/components/QMGroupBox.h"
#include "app/ui/sermon/SermonScreenActions.h"
#include <functional>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace qm {

class AppModel;
class SermonTemplatePicker;

class SermonInputCard : public QMGroupBox {
    Q_OBJECT
public:
    // The card of the model's material kind.
    static SermonInputCard* make(AppModel& model, const SermonScreenActions& actions);

    SermonMaterialKind kind() const { return m_kind; }
    virtual void refresh();

protected:
    SermonInputCard(AppModel& model, SermonScreenActions actions, SermonMaterialKind kind, const QString& title,
                    const QString& objectName);
    // A preview timed from the input event being handled.
    void runPreview();
    void addMaterialField(QHBoxLayout* row, const QString& objectName, const QString& placeholder,
                          const QString& accessibleName, std::function<void(const QString&)> onEdited);
    void addPreviewAndInsertButtons(QHBoxLayout* row, const QString& idPrefix);
    // "적용 템플릿" (or the kind's own caption) and the picker, in a row of their own.
    void addTemplatePicker(QHBoxLayout* row, const QString& caption, const QString& objectName);
    void setSearchButton(QPushButton* button) { m_search = button; }

    AppModel& m_model;
    const SermonScreenActions m_actions;
    SermonTemplatePicker* m_template = nullptr;

private:
    const SermonMaterialKind m_kind;
    QLineEdit* m_field = nullptr;
    bool m_echoingModel = false;  // the field is being set from the model, not by the user
    QPushButton* m_insert = nullptr;
    QPushButton* m_search = nullptr;
};

}  // namespace qm
