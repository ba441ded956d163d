/*
 * Lays out the window's bottom row and keeps it in step with the model. Two signals drive it: a
 * status change refreshes the text, and a busy change switches which widgets are visible. Clicks
 * go the other way: cancelling acts on the model directly, while the settings button only emits a
 * signal, which RootContentView answers by opening the window. The context must carry a model, an
 * AI activity object and a clock, since they are dereferenced unchecked; the runtime may be null.
 */
#include "app/ui/shell/StatusBarView.h"

#include "app/AppModel.h"
#include "app/ui/shell/AIElapsedTimeView.h"
#include "app/ui/shell/CancelAction.h"
#include "app/ui/components/QMDesign.h"
#include <QLabel>
#include "app/ui/components/QMLabel.h"
#include "app/ui/shell/StatusLineLabel.h"
#include "platform/AppRuntime.h"
#include "suite-ui/VantorActivityIndicator.h"
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace qm {

namespace {

// A caption on a capsule of the secondary colour at 9 % opacity.
class CapsuleBadge : public QMLabel {
public:
    CapsuleBadge(const QString& text, QWidget* parent)
        : QMLabel(text, QMDesign::TextStyle::caption2, Tone::secondary, parent, QFont::Medium) {
        // The side margins keep the text clear of the rounded ends, and the fixed policy holds the
        // capsule to the size of its caption.
        setContentsMargins(8, 4, 8, 4);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath capsule;
        const QRectF r = rect();
        // A radius of half the height makes each end a half circle: a badge 20 high gets a radius
        // of 10.
        capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
        p.fillPath(capsule, QMDesign::withAlpha(QMDesign::secondary(palette()), 0.09));
        // Qt allows one active painter per widget, so this one ends before the base class draws.
        // The order also matters: the text has to land on top of the capsule.
        p.end();
        QMLabel::paintEvent(event);
    }
};

}  // namespace

StatusBarView::StatusBarView(const WindowContext& context, QWidget* parent)
    : QWidget(parent), m_model(*context.model) {
    setObjectName(QStringLiteral("scrivel.status.bar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 10, 18, 10);
    row->setSpacing(10);

    m_spinner = new VantorActivityIndicator(14, this);
    QMDesign::identify(m_spinner, QStringLiteral("scrivel.status.busy"), QStringLiteral("작업 중"));
    m_info = QMDesign::symbolLabel(QStringLiteral("info.circle"), 14, QMDesign::secondary(palette()), this);
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    row->addWidget(m_info, 0, Qt::AlignVCenter);

    m_status = new StatusLineLabel(this);
    m_status->setObjectName(QStringLiteral("scrivel.status.text"));
    m_status->setFont(QMDesign::font(QMDesign::TextStyle::caption));
    QPalette pal = m_status->palette();
    pal.setColor(QPalette::WindowText, QMDesign::secondary(palette()));
    m_status->setPalette(pal);
    // The only stretching item in the row: it takes the spare width and pushes what follows to the
    // right edge.
    row->addWidget(m_status, 1, Qt::AlignVCenter);
    row->addSpacing(12);  // the flexible space is at least 12 wide

    m_cancel = new QPushButton(QStringLiteral("작업 취소"), this);
    QMDesign::identify(m_cancel, QStringLiteral("scrivel.status.cancel"), QStringLiteral("작업 취소"));
    m_cancel->setToolTip(QStringLiteral("현재 작업의 중단을 요청합니다."));
    m_cancel->setFont(QMDesign::font(QMDesign::TextStyle::callout));
    m_cancel->setAutoDefault(false);
    row->addWidget(m_cancel, 0, Qt::AlignVCenter);

    // Without a runtime this counts as no preview, and the badge shows the other caption.
    const bool preview = context.runtime && context.runtime->isPreview();
    m_badge = new CapsuleBadge(preview ? QStringLiteral("미리보기") : QStringLiteral("개발 테스트"), this);
    QMDesign::identify(m_badge, QStringLiteral("scrivel.status.runMode"), m_badge->text());
    m_badge->setToolTip(QString::fromLatin1(AppRuntime::isolationBuildMarker));
    row->addWidget(m_badge, 0, Qt::AlignVCenter);

    m_elapsed = new AIElapsedTimeView(*context.aiActivity, *context.clock, this);
    row->addWidget(m_elapsed, 0, Qt::AlignVCenter);

    m_settings = new QPushButton(QStringLiteral("설정"), this);
    QMDesign::identify(m_settings, QStringLiteral("scrivel.status.settings"), QStringLiteral("설정"));
    m_settings->setIcon(QMDesign::symbol(QStringLiteral("gearshape"), palette().color(QPalette::ButtonText)));
    m_settings->setToolTip(QStringLiteral("설정"));
    m_settings->setFont(QMDesign::font(QMDesign::TextStyle::callout));
    m_settings->setAutoDefault(false);
    row->addWidget(m_settings, 0, Qt::AlignVCenter);

    connect(m_cancel, &QPushButton::clicked, this, [this] { cancelCurrentWork(m_model); });
    connect(m_settings, &QPushButton::clicked, this, &StatusBarView::settingsRequested);
    // The text is read back from the model rather than taken from the signal. With this as context
    // object, the connection ends with the bar.
    connect(&m_model, &AppModel::statusChanged, this, [this] { m_status->setFullText(m_model.status()); });
    connect(&m_model, &AppModel::isBusyChanged, this, &StatusBarView::updateBusy);
    // The signals report later changes only, so the current status and busy state are applied once
    // here. Without this, the spinner, the info symbol and the cancel button would all show until
    // the first busy change.
    m_status->setFullText(m_model.status());
    updateBusy();
}

void StatusBarView::updateBusy() {
    const bool busy = m_model.isBusy();
    // Spinner and info symbol share one place in the row, and exactly one of them is shown. Hidden
    // widgets take no room in the layout, so the status text gains the cancel button's width while
    // idle.
    m_spinner->setVisible(busy);
    m_info->setVisible(!busy);
    m_cancel->setVisible(busy);
}

}  // namespace qm
