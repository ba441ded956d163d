#pragma once
// A plain-text label in a text style and a palette-derived colour (primary, secondary or
// accent) that is worked out again whenever the palette changes.
#include "app/ui/components/QMDesign.h"
#include <QLabel>

namespace qm {

class QMLabel : public QLabel {
    Q_OBJECT
public:
    enum class Tone { primary, secondary, accent };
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
