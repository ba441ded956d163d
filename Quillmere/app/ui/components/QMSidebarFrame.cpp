/*
 * Prepares the given widget as a sidebar (width, background, column) and builds its heading row,
 * then returns the parts the caller goes on with. The widgets are children of the sidebar and live
 * as long as it does; the returned struct only points at them.
 */
#include "app/ui/components/QMSidebarFrame.h"

#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

QMSidebarFrame makeSidebarFrame(QWidget& sidebar, const QMSidebarHeading& heading) {
    QMSidebarFrame frame;
    sidebar.setFixedWidth(216);
    // A child widget does not fill itself with its Window colour unless told to, so the surface
    // colour set below would not show.
    sidebar.setAutoFillBackground(true);
    QPalette sp = sidebar.palette();
    sp.setColor(QPalette::Window, surface(sidebar.palette()));
    sidebar.setPalette(sp);
    // Installs itself as the sidebar's layout, so the sidebar must come without one.
    frame.column = new QVBoxLayout(&sidebar);
    frame.column->setContentsMargins(0, 0, 0, 0);
    frame.column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 12, 12, 0);
    header->addWidget(new QMLabel(heading.title, TextStyle::headline, QMLabel::Tone::primary, &sidebar, QFont::DemiBold));
    header->addStretch(1);
    frame.newFolder = new QToolButton(&sidebar);
    frame.newFolder->setAutoRaise(true);
    frame.newFolder->setIcon(symbol(QStringLiteral("folder.badge.plus"), sidebar.palette().color(QPalette::WindowText)));
    frame.newFolder->setToolTip(heading.newFolderToolTip);
    identify(frame.newFolder, heading.newFolderIdentifier, heading.newFolderAccessibleName);
    header->addWidget(frame.newFolder);
    frame.column->addLayout(header);

    frame.scroll = new QScrollArea(&sidebar);
    frame.scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport; with the horizontal bar off, rows have to fit
    // that width.
    frame.scroll->setWidgetResizable(true);
    frame.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return frame;
}

}  // namespace qm
