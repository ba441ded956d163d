#pragma once
// A plain-text label in a text style and a palette-derived colour (primary, secondary,
// accent, or the green of a success) that is worked out again whenever the palette changes;
// set colours through the tone, since a palette set from outside gives way to it.
#include "app/ui/components/QMDesign.h"
#include <QLabel>

namespace qm {

class QMLabel : public QLabel {
    Q_OBJECT
public:
    enum class Tone { primary,
                      secondary,
                      accent,
                      positive };
    static QColor positiveColor() { return QColor(52, 199, 89); }
    QMLabel(const QString& text, QMDesign::TextStyle style, Tone tone = Tone::primary, QWidget* parent = nullptr,
            int weight = QFont::Normal);
    void setTone(Tone tone);
    Tone tone() const { return m_tone; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTone();
    Tone m_tone;
    bool m_applying = false;
};

}  // namespace qm
