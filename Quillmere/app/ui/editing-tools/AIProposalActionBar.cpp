/*
 * Offers the buttons that apply the last AI proposal, as a whole or by its bracketed corrections,
 * and the one that reverses or repeats the last application. A click starts a coroutine on the
 * model, and nothing here handles its result. The model's busy state and history mode come back
 * through two signals, both of which run refresh() to recompute the bar from scratch.
 */
#include "app/ui/editing-tools/AIProposalActionBar.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace qm {

namespace {

// Builds a button whose icon is coloured once, at creation. A tinted one takes the accent colour
// for its title as well, through its own palette; otherwise icon and title use the normal button
// text colour.
QPushButton* aiActionBarButton(const QString& title, const QString& symbol, bool tinted, QWidget* parent) {
    auto* b = new QPushButton(title, parent);
    const QPalette p = parent->palette();
    const QColor tint = tinted ? QMDesign::accent(p) : p.color(QPalette::ButtonText);
    b->setIcon(QMDesign::symbol(symbol, tint));
    b->setFont(QMDesign::font(QMDesign::TextStyle::callout));
    if (tinted) {
        QPalette bp = b->palette();
        bp.setColor(QPalette::ButtonText, tint);
        b->setPalette(bp);
    }
    b->setAccessibleName(title);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

}  // namespace

AIProposalActionBar::AIProposalActionBar(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    QMDesign::identify(this, QStringLiteral("scrivel.editingTools.aiProposalActions"), QStringLiteral("AI 제안 작업"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(9);
    m_whole = aiActionBarButton(QStringLiteral("전체 수정 제안 적용"), QStringLiteral("wand.and.stars"), true, this);
    m_whole->setObjectName(QStringLiteral("scrivel.editingTools.applyWholeProposal"));
    m_inline = aiActionBarButton(QStringLiteral("괄호 수정사항 적용"), QStringLiteral("checkmark.circle.fill"), true, this);
    m_inline->setObjectName(QStringLiteral("scrivel.editingTools.applyInlineProposal"));
    m_history = aiActionBarButton(QStringLiteral("AI 제안 되돌리기"), QStringLiteral("arrow.uturn.backward"), false, this);
    m_history->setObjectName(QStringLiteral("scrivel.editingTools.toggleLastAIApplication"));
    row->addWidget(m_whole);
    row->addWidget(m_inline);
    row->addWidget(m_history);
    row->addStretch(1);

    AppModel* m = &model;
    connect(m_whole, &QPushButton::clicked, this, [m] {
        // The lambda captures nothing and takes the model as a parameter because it is a
        // coroutine: parameters are copied into the coroutine's frame, while captures would stay
        // in the temporary lambda object, which is gone once the statement ends. A capture used
        // after a suspension would then dangle. The two handlers below follow the same pattern.
        [](AppModel* model) -> Task<void> { co_await model->applyLastProposal(AIProposalKind::whole); }(m);
    });
    connect(m_inline, &QPushButton::clicked, this, [m] {
        [](AppModel* model) -> Task<void> { co_await model->applyLastProposal(AIProposalKind::inline_); }(m);
    });
    connect(m_history, &QPushButton::clicked, this, [m] {
        [](AppModel* model) -> Task<void> { co_await model->toggleLastAIApplication(); }(m);
    });
    connect(&model, &AppModel::isBusyChanged, this, &AIProposalActionBar::refresh);
    connect(&model, &AppModel::aiHistoryModeChanged, this, &AIProposalActionBar::refresh);
    refresh();
}

void AIProposalActionBar::refresh() {
    // Disabling the bar disables its child buttons with it, so no second command can be started
    // from here while the model is busy.
    setEnabled(!m_model.isBusy());
    const auto mode = m_model.aiHistoryMode();
    m_history->setVisible(mode.has_value());
    // Without a mode the button is hidden already, so its old title and icon can stay; they are
    // set again before a later mode is shown.
    if (!mode) return;
    const bool undo = *mode == AIApplicationHistoryMode::undo;
    const QString title = undo ? QStringLiteral("AI 제안 되돌리기") : QStringLiteral("AI 제안 다시 적용");
    m_history->setText(title);
    m_history->setAccessibleName(title);
    m_history->setIcon(QMDesign::symbol(undo ? QStringLiteral("arrow.uturn.backward") : QStringLiteral("arrow.uturn.forward"),
                                        palette().color(QPalette::ButtonText)));
    m_history->setProperty("symbol", undo ? QStringLiteral("arrow.uturn.backward") : QStringLiteral("arrow.uturn.forward"));
}

}  // namespace qm
