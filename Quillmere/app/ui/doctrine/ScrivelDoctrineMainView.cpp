/*
 * Builds the reader once, in the constructor, and passes it the services unchanged; Qt deletes it
 * with this widget, so a pointer from reader() must not outlive the view.
 */
#include "app/ui/doctrine/ScrivelDoctrineMainView.h"

#include "app/ui/doctrine/ScrivelOfficialDoctrineReaderView.h"

#include <QVBoxLayout>

namespace qm {

ScrivelDoctrineMainView::ScrivelDoctrineMainView(const ScrivelDoctrineReaderServices& services, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("scrivel.doctrine.main"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    m_reader = new ScrivelOfficialDoctrineReaderView(services, this);
    layout->addWidget(m_reader);
}

}  // namespace qm
