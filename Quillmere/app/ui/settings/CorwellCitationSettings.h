#pragma once
// The Corwell card ("코웰 설교", only with a data pack): the section's place in the main
// window, the parts of a citation line and a live example over a fixed sample sermon.
#include <QWidget>

class QCheckBox;
class QLabel;

namespace qm {

class AppModel;
class QMSegmentedPicker;

class CorwellCitationSettings : public QWidget {
    Q_OBJECT
public:
    explicit CorwellCitationSettings(AppModel& model, QWidget* parent = nullptr);
    QCheckBox* separateTab() const { return m_separateTab; }
    QCheckBox* includesTitle() const { return m_title; }
    QMSegmentedPicker* language() const { return m_language; }
    QCheckBox* includesScripture() const { return m_scripture; }
    QCheckBox* includesPage() const { return m_page; }
    QLabel* example() const { return m_example; }

private:
    void reload();
    AppModel& m_model;
    QCheckBox* m_separateTab;
    QCheckBox* m_title;
    QMSegmentedPicker* m_language;
    QCheckBox* m_scripture;
    QCheckBox* m_page;
    QLabel* m_example;
};

}  // namespace qm
