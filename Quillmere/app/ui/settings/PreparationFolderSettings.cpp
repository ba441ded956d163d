/*
 * Shows one checkbox per editing folder and rebuilds them all whenever the folder layout or the
 * set of shown folders changes. A toggle writes only to the sermon settings; the resulting model
 * signal leads back to reload, so order, names and ticks are always taken from the model and not
 * kept here.
 */
#include "app/ui/settings/PreparationFolderSettings.h"

#include "app/AppModel.h"
#include "app/ui/components/QMLabel.h"
#include <QCheckBox>
#include <QVBoxLayout>

namespace qm {

PreparationFolderSettings::PreparationFolderSettings(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_list = new QWidget(this);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(10);
    column->addWidget(m_list);
    auto* note = new QMLabel(QStringLiteral("새 폴더는 수정 도구에서 만든 뒤 이곳에서 켤 수 있습니다. 앱을 다시 열어도 선택이 유지됩니다."),
                             QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this);
    note->setWordWrap(true);
    column->addWidget(note);
    connect(&model, &AppModel::editingToolLayoutChanged, this, &PreparationFolderSettings::reload);
    connect(&model, &AppModel::preparationEditingFolderIDsChanged, this, &PreparationFolderSettings::reload);
    reload();
}

// Walks the layout and not the children of m_list, because rows dropped by a reload stay children
// until their deferred deletion runs.
QList<QCheckBox*> PreparationFolderSettings::checkboxes() const {
    QList<QCheckBox*> out;
    for (int i = 0; i < m_rows->count(); ++i)
        if (auto* c = qobject_cast<QCheckBox*>(m_rows->itemAt(i)->widget())) out << c;
    return out;
}

void PreparationFolderSettings::reload() {
    // Later: a toggle that changed the set is still inside its own signal.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        // Hidden at once, since the deletion waits for the event loop and the old box would show
        // among the new rows until then.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    const UuidSet& shown = m_model.preparationEditingFolderIDs();
    for (const EditingToolFolder& folder : m_model.editingToolLayout().folders) {
        auto* box = new QCheckBox(folder.name, m_list);
        box->setIcon(QMDesign::symbol(folder.icon, QMDesign::accent(palette())));
        box->setObjectName(QStringLiteral("scrivel.settings.preparationFolder.") + folder.id.toString(QUuid::WithoutBraces).toUpper());
        box->setAccessibleName(folder.name);
        // Ticked before the connection below is made, so filling in the stored state does not
        // write it back to the model.
        box->setChecked(shown.count(folder.id) > 0);
        const QUuid id = folder.id;
        connect(box, &QCheckBox::toggled, this, [this, id](bool on) { m_model.sermonSettings().setEditingFolderShownInPreparation(id, on); });
        m_rows->addWidget(box);
    }
    m_list->setVisible(m_rows->count() > 0);
}

}  // namespace qm
