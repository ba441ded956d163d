#pragma once
// The liturgical colour as a small capsule with its Korean name: white outlined in the
// header only; black with white text; the others on their colour.
#include "church-calendar-engine/CCLiturgicalColor.h"
#include <QColor>
#include <QWidget>

namespace qm {

struct LiturgicalColorStyle {
    QString text;
    QColor fill;
    QColor textColor;  // invalid: the palette's primary text colour
};
LiturgicalColorStyle liturgicalColorStyle(CCLiturgicalColor color, const QPalette& palette);

class LiturgicalColorBadge : public QWidget {
    Q_OBJECT
public:
    enum class Place { header,
                       list };
    LiturgicalColorBadge(CCLiturgicalColor color, Place place, QWidget* parent = nullptr);
    CCLiturgicalColor color() const { return m_color; }
    bool outlined() const { return m_place == Place::header && m_color == CCLiturgicalColor::white; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CCLiturgicalColor m_color;
    Place m_place;
};

}  // namespace qm
