#pragma once
// The body layout card ("성경 본문 배치"): verses as a numbered list or as running text (the
// accessory), for running text the verse numbers' presence, form and size, and a preview.
#include <QWidget>

class QCheckBox;
class QLabel;

namespace qm {

class AppModel;
class QMSegmentedPicker;
class SettingsNumberEditor;

class BibleBodyLayoutSettings : public QWidget {
    Q_OBJECT
public:
    explicit BibleBodyLayoutSettings(AppModel& model, QWidget* parent = nullptr);
    // "절별 목록 (기본)" and "줄글", storing "문단형" and "줄글형".
    static QMSegmentedPicker* makeLayoutPicker(AppModel& model, QWidget* parent);

    QCheckBox* showsNumbers() const { return m_showsNumbers; }
    QWidget* numberRow() const { return m_numberRow; }
    QMSegmentedPicker* numberStyle() const { return m_style; }
    SettingsNumberEditor* numberSize() const { return m_size; }
    QLabel* preview() const { return m_preview; }

private:
    void reload();
    AppModel& m_model;
    QCheckBox* m_showsNumbers;
    QWidget* m_numberRow;
    QMSegmentedPicker* m_style;
    SettingsNumberEditor* m_size;
    QLabel* m_preview;
};

}  // namespace qm
