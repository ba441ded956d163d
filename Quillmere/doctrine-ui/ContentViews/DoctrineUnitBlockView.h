#pragma once
// One block of the unit body: its content, the cite button where it applies and its source,
// padded by 8 on a faint accent ground while a search hit names the block.
#include "doctrine-core/ContentBlock.h"
#include "doctrine-core/SearchResult.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace qm {
class UrlOpener;
}

namespace doctrine {

class DoctrineDataSource;
class DoctrineHighlightedTextView;
class DoctrineSelectableTextView;
class DoctrineTableView;
class DoctrineLocalImage;
struct DoctrineSelectableTextBlock;

class DoctrineUnitBlockView : public QWidget {
    Q_OBJECT
public:
    DoctrineUnitBlockView(const ContentBlock& block, double size, const std::optional<SearchResult>& highlight,
                          std::shared_ptr<DoctrineDataSource> source, std::shared_ptr<qm::UrlOpener> opener,
                          const std::function<void(const ContentBlockID&)>& selectParagraph,
                          const std::function<DoctrineSelectableTextBlock(const ContentBlock&, const std::optional<SearchResult>&)>&
                              makeTextBlock,
                          QWidget* parent = nullptr);

    // Whether the block is an exact text block (not a heading or an attachment).
    static bool isExactText(const ContentBlock& block);
    // The range to mark in this block's text: a body-text hit that names it.
    static std::optional<TextOffsetRange> bodyRange(const ContentBlock& block, const std::optional<SearchResult>& hit);
    static bool hitNamesBlock(const ContentBlock& block, const std::optional<SearchResult>& hit);

    const ContentBlock& block() const { return m_block; }
    bool isMarked() const { return m_marked; }
    void setHighlight(const std::optional<SearchResult>& hit);

    DoctrineSelectableTextView* textBlock() const { return m_textBlock; }
    DoctrineHighlightedTextView* lineText() const { return m_lineText; }
    DoctrineTableView* table() const { return m_table; }
    DoctrineLocalImage* image() const { return m_image; }
    QWidget* citeButton() const { return m_cite; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ContentBlock m_block;
    bool m_marked = false;
    DoctrineSelectableTextView* m_textBlock = nullptr;
    DoctrineHighlightedTextView* m_lineText = nullptr;
    DoctrineTableView* m_table = nullptr;
    DoctrineLocalImage* m_image = nullptr;
    QWidget* m_cite = nullptr;
};

}  // namespace doctrine
