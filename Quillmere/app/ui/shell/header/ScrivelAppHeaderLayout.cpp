/*
 * Puts the suite kit's layout inside a box that adds the band's margins, and declares in its size
 * policy that its height depends on its width.
 */
#include "app/ui/shell/header/ScrivelAppHeaderLayout.h"

#include "suite-ui/VantorAppHeaderLayout.h"
#include <QVBoxLayout>

namespace qm {

ScrivelAppHeaderLayout::ScrivelAppHeaderLayout(QWidget* identity, QWidget* sunday, QWidget* navigation, QWidget* reading,
                                               QWidget* parent)
    : QWidget(parent) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(sideMargin, topMargin, sideMargin, bottomMargin);
    m_layout = new VantorAppHeaderLayout(identity, sunday, navigation, reading, this);
    box->addWidget(m_layout);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

}  // namespace qm
