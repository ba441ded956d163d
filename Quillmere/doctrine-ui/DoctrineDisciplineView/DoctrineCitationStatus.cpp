/*
 * Shows a citation flow's progress, message and acknowledgement button as three rows that
 * refresh() shows or hides one by one. The widget keeps no state of its own and reads the flow
 * again on every changed signal.
 */
#include "doctrine-ui/DoctrineDisciplineView/DoctrineCitationStatus.h"

#include "doctrine-ui/DoctrineCitationFlow.h"
#include "doctrine-ui/DoctrineDisciplineView/DoctrineViewSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace doctrine {

// Holds the flow by plain reference, so the flow's owner has to outlive this widget's use of it.
DoctrineCitationStatus::DoctrineCitationStatus(DoctrineCitationFlow& flow, QWidget* parent)
    : QWidget(parent), m_flow(flow) {
    setObjectName(QStringLiteral("doctrine.citationStatus"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(5);

    m_progress = doctrineProgressRow(QStringLiteral("현재 문서의 인용 위치를 확인하는 중"), this);
    layout->addWidget(m_progress);

    m_message = doctrineLabel(QString(), this, DoctrineViewTextStyle::callout);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_message);

    m_acknowledge = new QPushButton(QStringLiteral("문서를 확인했습니다"), this);
    layout->addWidget(m_acknowledge, 0, Qt::AlignLeft);
    // Clearing the flag also lifts the block that the citation sheet puts on copy and apply. The
    // button itself disappears when refresh() next runs.
    connect(m_acknowledge, &QPushButton::clicked, this, [this] { m_flow.setNeedsDocumentInspection(false); });
    connect(&m_flow, &DoctrineCitationFlow::changed, this, &DoctrineCitationStatus::refresh);
    refresh();
}

void DoctrineCitationStatus::refresh() {
    m_progress->setVisible(m_flow.phase() == DoctrineCitationPhase::preparing);
    m_message->setVisible(m_flow.message().has_value());
    m_message->setText(m_flow.message().value_or(QString()));
    m_acknowledge->setVisible(m_flow.needsDocumentInspection());
}

}  // namespace doctrine
