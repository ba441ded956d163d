#pragma once
// The header verse card ("오늘의 말씀"): its translation picker (the accessory) and its body:
// the verse font, the verse size through HeaderBibleTextSizePreference, the caption block,
// the spacing sliders and a live sample. Every control writes through at once.
#include <QComboBox>
#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

namespace qm {

class AppModel;
class DeferredFontFamilyPicker;

// "성경 번역본": the 13 translations with a data pack, else only "개역한글".
class HeaderVerseTranslationPicker : public QComboBox {
    Q_OBJECT
public:
    explicit HeaderVerseTranslationPicker(AppModel& model, QWidget* parent = nullptr);

private:
    void reload();
    AppModel& m_model;
};

class HeaderVerseSettings : public QWidget {
    Q_OBJECT
public:
    explicit HeaderVerseSettings(AppModel& model, QWidget* parent = nullptr);

    DeferredFontFamilyPicker* fontPicker() const { return m_font; }
    QPushButton* restoreFont() const { return m_restoreFont; }
    QSlider* sizeSlider() const { return m_size; }
    QLabel* sizeText() const { return m_sizeText; }
    QPushButton* restoreSize() const { return m_restoreSize; }
    QLabel* sample() const { return m_sample; }

private:
    void reload();
    AppModel& m_model;
    DeferredFontFamilyPicker* m_font = nullptr;
    QPushButton* m_restoreFont = nullptr;
    QSlider* m_size = nullptr;
    QLabel* m_sizeText = nullptr;
    QPushButton* m_restoreSize = nullptr;
    QLabel* m_sample = nullptr;
};

}  // namespace qm
