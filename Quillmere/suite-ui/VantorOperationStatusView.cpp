/*
 * Builds one row from a status in the constructor: an optional spinner, the texts, then an
 * optional cancel button. Which parts appear is decided there once, and the class has no way to
 * swap the status, so showing another state takes a new view. The object names identify the view
 * and its parts for lookup.
 */
#include "suite-ui/VantorOperationStatusView.h"

#include "suite-ui/VantorActivityIndicator.h"
#include "suite-ui/VantorTextStyle.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Both arguments are moved into members, so the body must read m_status and m_requestCancel, not
// the parameters.
VantorOperationStatusView::VantorOperationStatusView(VantorOperationStatus status, std::function<void()> requestCancel,
                                                     QWidget* parent)
    : QWidget(parent), m_status(std::move(status)), m_requestCancel(std::move(requestCancel)) {
    setObjectName(QStringLiteral("vantor.operationStatus"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    using Case = VantorOperationStatus::Case;
    if (m_status.kind() == Case::progress || m_status.kind() == Case::cancelling)
        row->addWidget(new VantorActivityIndicator(14, this), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* headline = new VantorLabel(m_status.headline(), VantorText::font(VantorTextStyle::callout, QFont::DemiBold),
                                     VantorLabel::Tone::primary, VantorLabel::Lines::wrap, this);
    headline->setObjectName(QStringLiteral("vantor.operationStatus.headline"));
    texts->addWidget(headline);
    const auto detail = m_status.detail();
    // Idle has a detail that is present but empty; the second test keeps it from adding a blank
    // line.
    if (detail && !detail->isEmpty()) {
        auto* line = new VantorLabel(*detail, VantorText::font(VantorTextStyle::caption), VantorLabel::Tone::secondary,
                                     VantorLabel::Lines::wrap, this);
        line->setObjectName(QStringLiteral("vantor.operationStatus.detail"));
        texts->addWidget(line);
    }
    // The texts take the free width (the spacer's), so a long detail wraps only at the edge.
    row->addLayout(texts, 1);
    // Without both conditions no button is made and cancelButton() stays null.
    if (m_status.allowsCancelRequest() && m_requestCancel) {
        m_cancel = new QPushButton(QStringLiteral("작업 취소"), this);
        m_cancel->setObjectName(QStringLiteral("vantor.operationStatus.cancel"));
        m_cancel->setAccessibleName(QStringLiteral("작업 취소"));
        // Otherwise, inside a dialog, pressing Enter could trigger the cancel button.
        m_cancel->setAutoDefault(false);
        // A click only calls the action; the view itself doesn't change. With this as the context
        // object, the connection ends with the view.
        connect(m_cancel, &QPushButton::clicked, this, [this] {
            if (m_requestCancel) m_requestCancel();
        });
        row->addWidget(m_cancel, 0, Qt::AlignVCenter);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}
