/*
 * Stacks one block's content, an optional cite button and a source link in a column. The
 * constructor picks the content view from what the block holds, so at most one of the table,
 * image, line text and text block pointers is set and the others stay null. setHighlight() updates
 * the ground, the table and the line text itself; a selectable text block gets its new range from
 * DoctrineUnitBody, which reaches it through textBlock().
 */
#include "doctrine-ui/ContentViews/DoctrineUnitBlockView.h"

#include "doctrine-ui/ContentViews/DoctrineHighlightedTextView.h"
#include "doctrine-ui/ContentViews/DoctrineLocalImage.h"
#include "doctrine-ui/ContentViews/DoctrineSourceLink.h"
#include "doctrine-ui/ContentViews/DoctrineTableView.h"
#include "doctrine-ui/ContentViews/DoctrineUnitBody.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineSelectableTextView.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineTextStyle.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace doctrine {

// True for just the blocks that reach the constructor's last content branch, the one that makes a
// selectable text view. It also guarantees that rawText is set, which the cite button relies on.
bool DoctrineUnitBlockView::isExactText(const ContentBlock& block) {
    return !block.table && !block.image && block.rawText && block.kind != ContentBlockKind::heading &&
           block.kind != ContentBlockKind::attachment;
}

bool DoctrineUnitBlockView::hitNamesBlock(const ContentBlock& block, const std::optional<SearchResult>& hit) {
    return hit && hit->matchLocation.blockID && *hit->matchLocation.blockID == block.id;
}

std::optional<TextOffsetRange> DoctrineUnitBlockView::bodyRange(const ContentBlock& block,
                                                                const std::optional<SearchResult>& hit) {
    // The order of the tests matters: hitNamesBlock() is false without a hit, so hit is read only
    // when it holds a value.
    if (!hitNamesBlock(block, hit) || hit->matchLocation.kind != SearchMatchKind::bodyText) return std::nullopt;
    return hit->matchLocation.originalTextRange;
}

DoctrineUnitBlockView::DoctrineUnitBlockView(
    const ContentBlock& block, double size, const std::optional<SearchResult>& highlight,
    std::shared_ptr<DoctrineDataSource> source, std::shared_ptr<qm::UrlOpener> opener,
    const std::function<void(const ContentBlockID&)>& selectParagraph,
    const std::function<DoctrineSelectableTextBlock(const ContentBlock&, const std::optional<SearchResult>&)>& makeTextBlock,
    QWidget* parent)
    : QWidget(parent), m_block(block), m_marked(hitNamesBlock(block, highlight)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    // The first kind of content found wins: a block with both a table and raw text shows only the
    // table.
    if (block.table) {
        // m_marked implies that highlight is set, so it can be read here. The table does its own
        // check of the match kind and cell.
        m_table = new DoctrineTableView(*block.table, size,
                                        m_marked ? std::optional(highlight->matchLocation) : std::nullopt, this);
        layout->addWidget(m_table);
    } else if (block.image) {
        m_image = new DoctrineLocalImage(*block.image, std::move(source), this);
        layout->addWidget(m_image);
    } else if (block.rawText && (block.kind == ContentBlockKind::heading || block.kind == ContentBlockKind::attachment)) {
        m_lineText = new DoctrineHighlightedTextView(
            highlighted(*block.rawText, bodyRange(block, highlight)),
            DoctrineTextStyle::systemFont(size, block.kind == ContentBlockKind::heading ? QFont::DemiBold : QFont::Normal),
            this);
        layout->addWidget(m_lineText);
    } else if (block.rawText) {
        m_textBlock = new DoctrineSelectableTextView(makeTextBlock(block, highlight), this);
        layout->addWidget(m_textBlock);
    }
    if (isExactText(block) && selectParagraph) {
        auto* cite = new QPushButton(DoctrineUnitBody::citeParagraphTitle, this);
        cite->setFont(DoctrineTextStyle::systemFont(11));
        cite->setAccessibleName(DoctrineUnitBody::citeParagraphTitle);
        // Every cite button has the same name, so the first 40 UTF-16 units of the paragraph tell
        // them apart for a screen reader.
        cite->setAccessibleDescription(block.rawText->left(40));
        // The id and the callback are copied because both come from reference parameters that may
        // be gone by the time of a click.
        const ContentBlockID id = block.id;
        const auto select = selectParagraph;
        connect(cite, &QPushButton::clicked, this, [select, id] { select(id); });
        layout->addWidget(cite, 0, Qt::AlignLeft);
        m_cite = cite;
    }
    layout->addWidget(new DoctrineSourceLink(block.sourcePosition, std::move(opener), this));
}

void DoctrineUnitBlockView::setHighlight(const std::optional<SearchResult>& hit) {
    const bool marked = hitNamesBlock(m_block, hit);
    // Only the ground depends on this flag. The content below is updated even when the flag stays
    // the same, since a new hit can name another cell or range in the same block.
    if (marked != m_marked) {
        m_marked = marked;
        update();
    }
    if (m_table) m_table->setMatch(marked ? std::optional(hit->matchLocation) : std::nullopt);
    // m_lineText exists only for a block with raw text, and m_block is a copy of that block, so
    // rawText is set here.
    if (m_lineText) m_lineText->setHighlightedText(highlighted(*m_block.rawText, bodyRange(m_block, hit)));
}

void DoctrineUnitBlockView::paintEvent(QPaintEvent*) {
    if (!m_marked) return;
    QPainter painter(this);
    // The colour is read from the palette at each paint, and the low alpha keeps the tint faint
    // behind the child views.
    QColor accent = palette().color(QPalette::Highlight);
    accent.setAlphaF(0.08);
    painter.fillRect(rect(), accent);
}

}  // namespace doctrine
