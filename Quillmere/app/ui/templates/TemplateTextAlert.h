#pragma once
// The template screen's small alerts: a title, a message or one text field, "취소" (Escape)
// and one confirming button. Opened window-modal; the confirming button hands over the
// field's text as typed.
#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace qm {

class TemplateTextAlert : public QDialog {
    Q_OBJECT
public:
    struct Options {
        QString title;
        QString message;  // shown when there is no field
        std::optional<QString> fieldPlaceholder;
        QString fieldText;
        QString confirmTitle;
        bool destructive = false;
    };
    TemplateTextAlert(const Options& options, std::function<void(const QString&)> confirmed, QWidget* parent);
    QLineEdit* field() const { return m_field; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QLineEdit* m_field = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace qm
