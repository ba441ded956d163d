/*
 * Groups templates under disabled folder headings and emits templateChosen when the user activates
 * a row.
 */
#include "app/ui/sermon/SermonTemplatePicker.h"

#include <QStandardItemModel>

namespace qm {

SermonTemplatePicker::SermonTemplatePicker(SermonMaterialKind kind, QWidget* parent) : QComboBox(parent), m_kind(kind) {
    setAccessibleName(QStringLiteral("적용 템플릿"));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_filling) return;
        const QVariant data = itemData(index);
        std::optional<QUuid> id;
        // The default row holds a null id, which goes out as no id at all.
        if (data.isValid() && !data.toUuid().isNull()) id = data.toUuid();
        Q_EMIT templateChosen(id, m_kind);
    });
}

void SermonTemplatePicker::setEntries(const std::vector<TemplateFolder>& folders, const std::optional<QUuid>& chosen) {
    m_filling = true;
    clear();
    addItem(QStringLiteral("기본 서식"), QVariant(QUuid()));
    // Without a stored choice row 0, the default style, is selected. A stored id found in no
    // folder leaves -1, an empty box, so it does not pass for the default. With one folder of two
    // templates, the separator is row 1, the heading 2 and the templates 3 and 4.
    int chosenIndex = chosen ? -1 : 0;
    auto* items = qobject_cast<QStandardItemModel*>(model());
    for (const auto& folder : folders) {
        if (folder.templates.empty()) continue;  // an empty folder adds no header either
        insertSeparator(count());
        addItem(folder.name);
        if (items) items->item(count() - 1)->setEnabled(false);
        for (const auto& t : folder.templates) {
            addItem(QStringLiteral("  ") + t.name, QVariant(t.id));
            if (chosen && *chosen == t.id) chosenIndex = count() - 1;
        }
    }
    setCurrentIndex(chosenIndex);
    m_filling = false;
}

}  // namespace qm
