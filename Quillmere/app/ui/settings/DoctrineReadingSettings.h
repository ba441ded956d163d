#pragma once
// The doctrine reader card ("교리와 장정"): the reading font and the text size (14…32),
// written to the reader's own keys at once; the reader follows them live.
#include <QWidget>

class QLabel;
class QSlider;

namespace qm {

class DeferredFontFamilyPicker;
class UserDefaults;

class DoctrineReadingSettings : public QWidget {
    Q_OBJECT
public:
    explicit DoctrineReadingSettings(UserDefaults& defaults, QWidget* parent = nullptr);
    DeferredFontFamilyPicker* fontPicker() const { return m_font; }
    QSlider* sizeSlider() const { return m_size; }
    QLabel* sizeText() const { return m_sizeText; }

private:
    void reload();
    UserDefaults& m_defaults;
    DeferredFontFamilyPicker* m_font;
    QSlider* m_size;
    QLabel* m_sizeText;
};

}  // namespace qm
