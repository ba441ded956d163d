#pragma once
// The folder sidebars' shared frame: fixed width on the surface colour, a heading row with its
// new-folder button, and a scrolling list below it for the screen's own rows.
#include <QString>

class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace qm {

struct QMSidebarFrame {
    QVBoxLayout* column = nullptr;     // the sidebar's own layout: heading row, then what follows
    QToolButton* newFolder = nullptr;  // the heading row's button; the caller connects it
    QScrollArea* scroll = nullptr;     // not yet in the column: the caller adds it after its list
};

struct QMSidebarHeading {
    QString title;
    QString newFolderToolTip;
    QString newFolderIdentifier;
    QString newFolderAccessibleName;
};

QMSidebarFrame makeSidebarFrame(QWidget& sidebar, const QMSidebarHeading& heading);

}  // namespace qm
