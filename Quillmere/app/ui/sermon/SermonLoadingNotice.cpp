/*
 * Shows the state of the sermon data load as one line with a single button. The constructor builds
 * all parts without filling them, so refresh() has to run after construction and after each change
 * of state; it chooses between progress, a message with retry, and hiding the whole line. The
 * button's click handler reads the model's state anew to decide between cancelling and starting.
 */
#include "app/ui/sermon/SermonLoadingNotice.h"

#include "app/AppModel.h"
#include "app/ui/components/QMLabel.h"
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

namespace qm {

SermonLoadingNotice::SermonLoadingNotice(AppModel& model, const SermonScreenActions& actions, QWidget* parent)
    : QWidget(parent), m_model(model), m_actions(actions) {
    setObjectName(QStringLiteral("sermon.loadingNotice"));
    auto* lh = new QHBoxLayout(this);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->setSpacing(8);
    m_progress = new QProgressBar;
    m_progress->setFixedWidth(120);
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_text = new QMLabel(QString(), QMDesign::TextStyle::callout, QMLabel::Tone::secondary);
    m_button = new QPushButton;
    m_button->setObjectName(QStringLiteral("sermon.loadingNotice.action"));
    lh->addWidget(m_progress);
    lh->addWidget(m_text);
    lh->addStretch(1);
    lh->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, [this] {
        // Decided by the state at the moment of the click, not by the button's label, which may
        // date from an earlier refresh(). Any state other than loading starts the load.
        if (m_model.sermonLoadingState().is<SermonLoadingState::Loading>()) {
            if (m_actions.cancelInitialSermonDataLoad) m_actions.cancelInitialSermonDataLoad();
        } else if (m_actions.beginInitialSermonDataLoad) {
            m_actions.beginInitialSermonDataLoad();
        }
    });
}

void SermonLoadingNotice::refresh() {
    const SermonLoadingState& state = m_model.sermonLoadingState();
    if (const auto* loading = state.as<SermonLoadingState::Loading>()) {
        show();
        m_progress->show();
        // Progress is a fraction, held to 0..1 and spread over the bar's 1000 steps: 0.4567 gives
        // 456, and 1.2 gives 1000.
        m_progress->setValue(int(std::clamp(loading->progress, 0.0, 1.0) * 1000));
        m_text->setText(QStringLiteral("설교 자료를 준비하고 있습니다…"));
        m_button->setText(QStringLiteral("취소"));
    } else if (state.is<SermonLoadingState::Failed>() || state.is<SermonLoadingState::Cancelled>()) {
        show();
        m_progress->hide();
        // A state without a message leaves the text empty, while the retry button is still
        // offered.
        m_text->setText(state.statusMessage().value_or(QString()));
        m_button->setText(QStringLiteral("다시 시도"));
    } else {
        hide();
    }
}

}  // namespace qm
