#pragma once
// The reading bar over the text: the shown part's title, the font family pop-up and the
// text size slider with its value.
#include <QWidget>

class QLabel;
class QSlider;

namespace qm {

class DeferredFontFamilyPicker;
class ScrivelOfficialDoctrineReaderModel;

class ScrivelDoctrineReadingBar : public QWidget {
    Q_OBJECT
public:
    explicit ScrivelDoctrineReadingBar(ScrivelOfficialDoctrineReaderModel& model, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QLabel* title() const { return m_title; }
    QSlider* sizeSlider() const { return m_slider; }
    QLabel* sizeLabel() const { return m_size; }
    DeferredFontFamilyPicker* fontPicker() const { return m_font; }
    // Shows the stored font and size without writing them back.
    void syncStyle();

private:
    ScrivelOfficialDoctrineReaderModel& m_model;
    QLabel* m_title;
    DeferredFontFamilyPicker* m_font;
    QSlider* m_slider;
    QLabel* m_size;
};

}  // namespace qm
