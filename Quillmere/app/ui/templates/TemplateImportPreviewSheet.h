#pragma once
// The sheet that shows what a template import would do before anything is saved: nine counts,
// the conflict policy as it is set now, "취소" (Escape) and "불러오기 확정" (no key of its
// own). With no import pending it says so and offers "닫기".
#include <QDialog>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace qm {

class AppModel;

class TemplateImportPreviewSheet : public QDialog {
    Q_OBJECT
public:
    TemplateImportPreviewSheet(AppModel& model, QWidget* parent);
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* closeButton() const { return m_close; }
    QLabel* policyLine() const { return m_policy; }
    // The value shown in a row ("가져올 폴더", …), or none.
    QString rowValue(const QString& label) const;
    bool showsPreview() const;
    static QString count(int64_t n) { return QString::number(n) + QStringLiteral("개"); }

public slots:
    // "취소" and Escape: the pending import dropped, said and logged, then the sheet closes.
    void reject() override;

private:
    void refresh();
    void confirm();

    AppModel& m_model;
    QStackedWidget* m_bodies;
    QLabel* m_policy;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
    QPushButton* m_close;
    std::vector<std::pair<QString, QLabel*>> m_rows;
};

}  // namespace qm
