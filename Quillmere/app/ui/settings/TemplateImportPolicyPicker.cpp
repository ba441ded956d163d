/*
 * Keeps the combo box and the model's import policy in step: a pick is written to the model at
 * once, and a change in the model selects the matching row.
 */
#include "app/ui/settings/TemplateImportPolicyPicker.h"

#include "app/AppModel.h"

namespace qm {

TemplateImportPolicyPicker::TemplateImportPolicyPicker(AppModel& model, QWidget* parent) : QComboBox(parent), m_model(model) {
    setObjectName(QStringLiteral("scrivel.settings.templateImportPolicy"));
    setAccessibleName(QStringLiteral("중복 이름 처리"));
    setFixedWidth(190);
    for (ImportConflictPolicy p : {ImportConflictPolicy::rename, ImportConflictPolicy::replace, ImportConflictPolicy::skip})
        addItem(rawValue(p), int(p));
    // Rows are found by their stored enum value, not by position. Signals are blocked while the
    // model's value is being shown.
    const auto show = [this] {
        const QSignalBlocker block(this);
        setCurrentIndex(findData(int(m_model.importPolicy())));
    };
    show();
    connect(this, &QComboBox::activated, this, [this](int index) { m_model.setImportPolicy(ImportConflictPolicy(itemData(index).toInt())); });
    connect(&model, &AppModel::importPolicyChanged, this, show);
}

}  // namespace qm
