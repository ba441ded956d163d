#pragma once
// The kit's header container for the top of a main window: identity, upcoming Sunday,
// section navigation and reading panel, side by side when the window is wide, in two
// columns when narrower, stacked when the reading panel would get less than 300 points
// beside the others. It adds no margins, background or styling of its own.
#include "suite-ui/VantorHeaderGeometry.h"
#include <QWidget>

class QLayoutItem;

class VantorAppHeaderLayout : public QWidget {
    Q_OBJECT
public:
    // A null Sunday slot is absent: an empty slot of zero size.
    VantorAppHeaderLayout(QWidget* identity, QWidget* upcomingSunday, QWidget* navigation, QWidget* reading,
                          QWidget* parent = nullptr);
    // Built without a Sunday slot.
    static VantorAppHeaderLayout* withoutUpcomingSunday(QWidget* identity, QWidget* navigation, QWidget* reading,
                                                        QWidget* parent = nullptr);

    QWidget* identity() const { return m_slots[0]; }
    QWidget* upcomingSunday() const { return m_slots[1]; }  // the empty slot when absent
    QWidget* navigation() const { return m_slots[2]; }
    QWidget* reading() const { return m_slots[3]; }

    // The geometry for this width (no width: the ideal size).
    VantorHeaderGeometry geometryFor(std::optional<double> width) const;

private:
    QWidget* m_slots[4];
};

// How a layout item is measured: no width gives its size hint; a width W gives the width its
// size policy allows at W (up to its maximum when it may grow, else at most its hint, never
// below its minimum) and its height for that width. An empty (hidden) item measures zero.
QSizeF vantorMeasure(QLayoutItem* item, std::optional<double> proposedWidth);
