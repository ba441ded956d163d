#pragma once
// The reference card ("성경구절 제목 표시"): the form of an inserted passage's first line
// (the accessory picker), the translation name before it, and a live example.
#include <QComboBox>
#include <QWidget>

class QCheckBox;
class QLabel;

namespace qm {

class AppModel;

// "성경구절 제목 형식": "전체 이름" or "줄임말".
class BibleReferenceStylePicker : public QComboBox {
    Q_OBJECT
public:
    explicit BibleReferenceStylePicker(AppModel& model, QWidget* parent = nullptr);

private:
    AppModel& m_model;
};

class BibleReferenceSettings : public QWidget {
    Q_OBJECT
public:
    explicit BibleReferenceSettings(AppModel& model, QWidget* parent = nullptr);
    QCheckBox* includesTranslation() const { return m_translation; }
    QLabel* example() const { return m_example; }

private:
    void reload();
    AppModel& m_model;
    QCheckBox* m_translation;
    QLabel* m_example;
};

}  // namespace qm
