/*
 * Shows one block as a read-only text edit as tall as its wrapped text, and leaves scrolling to
 * the area around it. Construction sets up the widget, creates the coordinator, links the
 * readiness callback to it and only then passes the block through setBlock. Heights are measured
 * on demand and cached for one width until the document changes.
 */
#include "doctrine-ui/SelectableTextBlock/DoctrineSelectableTextView.h"

#include "doctrine-ui/SelectableTextBlock/DoctrineSelectableTextCoordinator.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineTextKitLayout.h"

#include <QPointer>
#include <QTextDocument>
#include <QWheelEvent>

namespace doctrine {

void doctrinePrepareReadOnlyTextView(QTextEdit& view) {
    view.setReadOnly(true);
    // Comes after setReadOnly, which chooses interaction flags of its own and would overwrite
    // these.
    view.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view.setAcceptRichText(false);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setLineWrapMode(QTextEdit::WidgetWidth);
    view.setContentsMargins(0, 0, 0, 0);
    view.document()->setDocumentMargin(0);
    view.viewport()->setAutoFillBackground(false);
    view.setAutoFillBackground(false);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    view.setPalette(palette);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    view.setSizePolicy(policy);
    view.setFocusPolicy(Qt::ClickFocus);
}

DoctrineSelectableTextView::DoctrineSelectableTextView(DoctrineSelectableTextBlock block, QWidget* parent)
    : DoctrineReadinessTextView(parent) {
    doctrinePrepareReadOnlyTextView(*this);
    m_coordinator = std::make_unique<DoctrineSelectableTextCoordinator>(block);
    QPointer<DoctrineSelectableTextCoordinator> weak(m_coordinator.get());
    // The callback holds a guarded pointer, so a call after the coordinator is gone does nothing.
    readinessChanged = [weak] {
        if (weak) weak->attachAndApplyWhenReady();
    };
    // Connected before setBlock fills the document, so the first text already clears the cached
    // height.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_measuredWidth = -1; });
    setBlock(std::move(block));
}

DoctrineSelectableTextView::~DoctrineSelectableTextView() {
    // Done while this view is still whole, because stopObserving clears readinessChanged through
    // its pointer to the view.
    m_coordinator->stopObserving();
    m_coordinator.reset();
}

void DoctrineSelectableTextView::setBlock(DoctrineSelectableTextBlock block) {
    const QString before = m_coordinator->parent().text;
    m_coordinator->update(this, std::move(block));
    setAccessibleName(m_coordinator->parent().text);
    if (before != m_coordinator->parent().text) updateGeometry();
}

const DoctrineSelectableTextBlock& DoctrineSelectableTextView::block() const { return m_coordinator->parent(); }

int DoctrineSelectableTextView::heightForWidth(int width) const {
    if (width == m_measuredWidth) return m_measuredHeight;
    auto* self = const_cast<DoctrineSelectableTextView*>(this);
    m_measuredHeight = DoctrineTextKitLayout::heightForWidth(*self, width);
    // Stored after measuring, so a contentsChanged raised meanwhile would not leave the new height
    // without its width.
    m_measuredWidth = width;
    return m_measuredHeight;
}

QSize DoctrineSelectableTextView::sizeHint() const {
    // Before layout has given a usable width, the hint is measured for 400.
    const int w = width() > 1 ? width() : 400;
    return QSize(w, heightForWidth(w));
}

// The scroll area's default minimum could be taller than a one-line block and leave a gap below
// it.
QSize DoctrineSelectableTextView::minimumSizeHint() const { return QSize(1, 1); }

void DoctrineSelectableTextView::wheelEvent(QWheelEvent* event) {
    // The reader's scroll area scrolls; the block itself never does.
    event->ignore();
}

void DoctrineSelectableTextView::resizeEvent(QResizeEvent* event) {
    DoctrineReadinessTextView::resizeEvent(event);
    // Keep the height what the width needs (a layout may not have asked yet).
    const int wanted = heightForWidth(width());
    if (height() != wanted) updateGeometry();
}

}  // namespace doctrine
