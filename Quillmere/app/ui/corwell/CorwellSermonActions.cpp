/*
 * Offers the actions that concern the selected sermon as a whole and passes the clicks on to the
 * model. The buttons hold no sermon of their own: the model works on its current selection at the
 * time of the click. Nothing here listens to the model, so the owner must call refresh after the
 * selection or the busy state changes.
 */
#include "app/ui/corwell/CorwellSermonActions.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/corwell/CorwellButtonRow.h"
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {

QPushButton* corwellActionButton(const QString& text, const QString& icon) {
    auto* b = new QPushButton(text);
    b->setIcon(QMDesign::symbol(icon, b->palette().color(QPalette::ButtonText)));
    b->setAccessibleName(text);
    return b;
}

}  // namespace

CorwellSermonActions::CorwellSermonActions(AppModel& model, std::function<void()> openPreview, bool showsPreviewButton,
                                           QWidget* parent)
    : QWidget(parent), m_model(model) {
    m_fullCopy = corwellActionButton(QStringLiteral("전체 복사"), QStringLiteral("doc.on.doc"));
    m_citation = corwellActionButton(QStringLiteral("출처 입력"), QStringLiteral("text.badge.plus"));
    m_citation->setDefault(true);
    connect(m_fullCopy, &QPushButton::clicked, this, [this] { m_model.corwell().copyCorwellFullSermon(); });
    connect(m_citation, &QPushButton::clicked, this, [this] {
        // The model goes in as an argument rather than a capture, so the pointer lives in the
        // coroutine frame after the lambda object is gone.
        [](AppModel* m) -> Task<void> { co_await m->corwell().insertCorwellCitationOnly(); }(&m_model);
    });
    std::vector<QWidget*> second;
    if (showsPreviewButton) {
        m_preview = corwellActionButton(QStringLiteral("미리보기"), QStringLiteral("macwindow"));
        connect(m_preview, &QPushButton::clicked, this, [openPreview = std::move(openPreview)] {
            if (openPreview) openPreview();
        });
        // Without a preview button this list stays empty, the row hides its second group, and
        // m_preview stays null, which refresh checks.
        second.push_back(m_preview);
    }
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new CorwellButtonRow({m_fullCopy, m_citation}, second, 9));
    refresh();
}

void CorwellSermonActions::refresh() {
    const bool enabled = !m_model.isBusy() && m_model.corwell().selectedCorwellSermon();
    m_fullCopy->setEnabled(enabled);
    m_citation->setEnabled(enabled);
    if (m_preview) m_preview->setEnabled(enabled);
}

}  // namespace qm
