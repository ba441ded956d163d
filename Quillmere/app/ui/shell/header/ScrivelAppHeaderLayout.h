#pragma once
// The program's header band: the suite kit's four-slot layout with the band's margins
// (16 at the sides, 12 above, 6 below). A null Sunday slot drops out of the top row.
#include <QWidget>

class VantorAppHeaderLayout;

namespace qm {

class ScrivelAppHeaderLayout : public QWidget {
    Q_OBJECT
public:
    ScrivelAppHeaderLayout(QWidget* identity, QWidget* sunday, QWidget* navigation, QWidget* reading, QWidget* parent = nullptr);
    VantorAppHeaderLayout* layoutWidget() const { return m_layout; }
    static constexpr int sideMargin = 16, topMargin = 12, bottomMargin = 6;

private:
    VantorAppHeaderLayout* m_layout;
};

}  // namespace qm
