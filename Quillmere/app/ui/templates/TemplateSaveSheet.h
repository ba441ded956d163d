#pragma once
// The sheet that names a new template: "새 템플릿 저장", the name field, a one-line hint,
// "취소" (Escape) and "저장" (Return), which is off while busy or while the name is blank.
// "저장" closes the sheet first and then starts the save with the name as typed.
#include <QDialog>
#include <QUuid>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class AppModel;

class TemplateSaveSheet : public QDialog {
    Q_OBJECT
public:
    // `save` runs after the sheet has closed, with the name as typed and the model's folder.
    TemplateSaveSheet(AppModel& model, std::function<void(const QString& name, const QUuid& folderID)> save,
                      QWidget* parent);
    QLineEdit* nameField() const { return m_name; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* hint() const { return m_hint; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateSaveButton();
    void saveNow();

    AppModel& m_model;
    std::function<void(const QString&, const QUuid&)> m_saveAction;
    QLineEdit* m_name;
    QLabel* m_hint;
    QPushButton* m_cancel;
    QPushButton* m_save;
};

}  // namespace qm
