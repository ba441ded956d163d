/*
 * Hosts one DoctrineDisciplineView, wired to the source, store and host of a
 * DoctrineSyntheticExample that the widget owns.
 */
#include "doctrine-example/DoctrineDisciplineSyntheticExample.h"

#include "doctrine-example/DoctrineSyntheticExample.h"
#include "doctrine-ui/DoctrineDisciplineView/DoctrineDisciplineView.h"

#include <QVBoxLayout>

namespace doctrine {

DoctrineDisciplineSyntheticExample::DoctrineDisciplineSyntheticExample(QWidget* parent)
    : DoctrineDisciplineSyntheticExample(DoctrineDisciplineViewSupport{}, parent) {}

DoctrineDisciplineSyntheticExample::DoctrineDisciplineSyntheticExample(const DoctrineDisciplineViewSupport& support,
                                                                       QWidget* parent)
    : QWidget(parent), m_services(std::make_unique<DoctrineSyntheticExample>()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A child of this widget, so Qt deletes it; m_view only points to it.
    m_view = new DoctrineDisciplineView(m_services->source, m_services->store, m_services->host,
                                        DoctrineSyntheticExampleData::validationNotice, 0, this, support);
    layout->addWidget(m_view);
}

// Defined here because the header only forward-declares DoctrineSyntheticExample, and unique_ptr
// needs the full type to delete it.
DoctrineDisciplineSyntheticExample::~DoctrineDisciplineSyntheticExample() = default;

}  // namespace doctrine
