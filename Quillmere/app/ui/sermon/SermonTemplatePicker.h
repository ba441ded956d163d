#pragma once
// The pop-up of styling templates for one material kind: "기본 서식", then one section
// per folder that holds templates. It shows the kind's stored choice and reports a new
// choice; it never writes the model itself.
#include "sermon-data/SermonMaterialKind.h"
#include "templates/TemplateFolder.h"
#include <QComboBox>
#include <optional>

namespace qm {

class SermonTemplatePicker : public QComboBox {
    Q_OBJECT
public:
    SermonTemplatePicker(SermonMaterialKind kind, QWidget* parent = nullptr);
    void setEntries(const std::vector<TemplateFolder>& folders, const std::optional<QUuid>& chosen);
    SermonMaterialKind kind() const { return m_kind; }

Q_SIGNALS:
    void templateChosen(std::optional<QUuid> id, SermonMaterialKind kind);

private:
    SermonMaterialKind m_kind;
    bool m_filling = false;
};

}  // namespace qm
