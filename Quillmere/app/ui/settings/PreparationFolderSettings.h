#pragma once
// The preparation folders card ("예배 준비 도우미 폴더"): one checkbox per editing-tool folder,
// in layout order, following the layout live; a toggle shows or hides the folder in the
// sermon assistant.
#include <QWidget>

class QCheckBox;
class QVBoxLayout;

namespace qm {

class AppModel;

class PreparationFolderSettings : public QWidget {
    Q_OBJECT
public:
    explicit PreparationFolderSettings(AppModel& model, QWidget* parent = nullptr);
    QList<QCheckBox*> checkboxes() const;

private:
    void reload();
    AppModel& m_model;
    QWidget* m_list;
    QVBoxLayout* m_rows;
};

}  // namespace qm
