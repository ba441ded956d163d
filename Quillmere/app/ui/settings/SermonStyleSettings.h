#pragma once
// The sermon style card ("설교자료 기본 서식"): the host's font (the accessory), the size with a
// sample, the number-text gap, the line spacing, and save / restore / reset with their
// message. Every edit writes the model's setting at once.
#include <QWidget>

class QLabel;
class QPushButton;

namespace qm {

class AppModel;
class DeferredFontFamilyPicker;
class QMLabel;
class QMSegmentedPicker;
class SettingsNumberEditor;

class SermonStyleSettings : public QWidget {
    Q_OBJECT
public:
    explicit SermonStyleSettings(AppModel& model, QWidget* parent = nullptr);
    // "기본 서식 글꼴": only the host catalogue's fonts, by display name; disabled when empty.
    static DeferredFontFamilyPicker* makeFontPicker(AppModel& model, QWidget* parent);

    QLabel* fontStatus() const { return m_status; }
    SettingsNumberEditor* fontSize() const { return m_size; }
    QLabel* sample() const { return m_sample; }
    SettingsNumberEditor* numberTextGap() const { return m_gap; }
    QMSegmentedPicker* lineSpacingMode() const { return m_mode; }
    SettingsNumberEditor* lineSpacingPercent() const { return m_percent; }
    QLabel* lineSpacingNote() const { return m_modeNote; }
    QLabel* message() const;
    QPushButton* saveButton() const { return m_save; }
    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* resetButton() const { return m_reset; }

private:
    void reload();
    AppModel& m_model;
    QLabel* m_status = nullptr;
    SettingsNumberEditor* m_size = nullptr;
    QLabel* m_sample = nullptr;
    SettingsNumberEditor* m_gap = nullptr;
    QMSegmentedPicker* m_mode = nullptr;
    SettingsNumberEditor* m_percent = nullptr;
    QLabel* m_modeNote = nullptr;
    QMLabel* m_message = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_reset = nullptr;
};

}  // namespace qm
