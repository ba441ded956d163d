#include "app/ui/settings/SettingsView.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace qm {

SettingsView::SettingsView(const QList<QWidget*>& cards, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("scrivel.settings"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);
    for (QWidget* card : cards) layout->addWidget(card);
    layout->addStretch(1);
    setWidget(column);
    // As wide as the widest card needs: the column scrolls only up and down.
    setMinimumSize(std::max(640, column->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width()), 560);
}

}  // namespace qm
