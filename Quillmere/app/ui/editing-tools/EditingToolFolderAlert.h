#pragma once
// The small alert that names a tool folder: a title, a field titled "폴더 이름", "취소"
// (Escape) and one confirming button, which is never disabled and hands over the field's
// text as typed. The model decides what a blank or repeated name does.
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace qm {

class EditingToolFolderAlert : public QDialog {
    Q_OBJECT
public:
    EditingToolFolderAlert(const QString& title, const QString& confirmTitle, const QString& text,
                           std::function<void(const QString&)> confirmed, QWidget* parent);
    QLineEdit* field() const { return m_field; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QLineEdit* m_field;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
};

}  // namespace qm
