#pragma once
// One block of doctrine text on the reader's page: read-only and selectable, numbered
// paragraphs laid out, a search hit marked, its height following its width. Placed anywhere
// inside a QScrollArea's widget, it carries out exact scroll requests aimed at it and reports
// the text at the top of the viewport while the user scrolls (see the coordinator).
#include "doctrine-ui/SelectableTextBlock/DoctrineReadinessTextView.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineSelectableTextBlock.h"

#include <memory>

namespace doctrine {

class DoctrineSelectableTextCoordinator;

class DoctrineSelectableTextView : public DoctrineReadinessTextView {
    Q_OBJECT
public:
    explicit DoctrineSelectableTextView(DoctrineSelectableTextBlock block, QWidget* parent = nullptr);
    ~DoctrineSelectableTextView() override;

    // A new value for the block: text, marks, identity, request and callbacks.
    void setBlock(DoctrineSelectableTextBlock block);
    const DoctrineSelectableTextBlock& block() const;
    DoctrineSelectableTextCoordinator& coordinator() { return *m_coordinator; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<DoctrineSelectableTextCoordinator> m_coordinator;
    mutable int m_measuredWidth = -1;
    mutable int m_measuredHeight = 0;
};

// Read-only, frameless, selectable, transparent: the setup every text view of the reader shares.
void doctrinePrepareReadOnlyTextView(QTextEdit& view);

}  // namespace doctrine
