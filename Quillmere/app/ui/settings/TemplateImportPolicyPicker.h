#pragma once
// The template import card's picker ("중복 이름 처리"): how an import treats names that
// already exist. Any other stored label shows as "중복 이름 자동 변경".
#include <QComboBox>

namespace qm {

class AppModel;

class TemplateImportPolicyPicker : public QComboBox {
    Q_OBJECT
public:
    explicit TemplateImportPolicyPicker(AppModel& model, QWidget* parent = nullptr);

private:
    AppModel& m_model;
};

}  // namespace qm
