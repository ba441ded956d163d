#pragma once
// The sheet that renames a tool and edits its description: "이름" on one line, "설명" growing
// from two to four lines, "취소" (Escape) and "저장". Saving hands both texts over as typed;
// the model stores a blank one as the tool's default.
#include <QDialog>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qm {

class EditingToolRenameSheet : public QDialog {
    Q_OBJECT
public:
    EditingToolRenameSheet(const QString& name, const QString& detail,
                           std::function<void(const QString& name, const QString& detail)> saved, QWidget* parent);
    QLineEdit* nameField() const { return m_name; }
    QPlainTextEdit* detailField() const { return m_detail; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void fitDetail();

    QLineEdit* m_name;
    QPlainTextEdit* m_detail;
    QPushButton* m_save;
    QPushButton* m_cancel;
};

}  // namespace qm
