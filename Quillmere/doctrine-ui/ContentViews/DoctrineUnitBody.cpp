/*
 * Builds a content unit into a page of heading, block and source views, then keeps that page up to
 * date with as little rebuilding as it can. rebuild() makes everything under m_page from
 * m_content. Later changes take one of two paths: refresh() re-marks headings and blocks, and
 * pushBlockValues() hands the selectable text blocks their range, generation and scroll request.
 * The views call back through m_callbacks, looked up at the time of the call, so new callbacks
 * usually work without a new page.
 */
#include "doctrine-ui/ContentViews/DoctrineUnitBody.h"

#include "doctrine-ui/ContentViews/DoctrineHighlightedTextView.h"
#include "doctrine-ui/ContentViews/DoctrineSourceLink.h"
#include "doctrine-ui/ContentViews/DoctrineUnitBlockView.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineSelectableTextView.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineTextStyle.h"
#include "platform/UrlOpener.h"

#include <QFrame>
#include <QVBoxLayout>

namespace doctrine {

const QString DoctrineUnitBody::citeParagraphTitle = QStringLiteral("이 문단 인용");
const char* const DoctrineUnitBody::scrollIdentityProperty = "doctrineScrollIdentity";

namespace {

// Gives a range only for a title hit that names this very component. Any other hit leaves the
// heading unmarked, even one in a block below it.
std::optional<TextOffsetRange> unitBodyHeadingRange(const HierarchyComponent& entry, const std::optional<SearchResult>& hit) {
    if (!hit || hit->matchLocation.kind != SearchMatchKind::hierarchyTitle || !hit->matchLocation.hierarchyComponentID ||
        *hit->matchLocation.hierarchyComponentID != entry.id)
        return std::nullopt;
    return hit->matchLocation.originalTextRange;
}

std::shared_ptr<qm::UrlOpener> unitBodyDesktopOpener() {
    // Made on first use and then shared by every body that was given no opener of its own.
    static const std::shared_ptr<qm::UrlOpener> opener = qm::makeDesktopUrlOpener();
    return opener;
}

}  // namespace

DoctrineUnitBody::DoctrineUnitBody(DoctrineUnitBodyContent content, std::shared_ptr<DoctrineDataSource> source,
                                   DoctrineUnitBodyCallbacks callbacks, std::shared_ptr<qm::UrlOpener> opener,
                                   QWidget* parent)
    : QWidget(parent),
      m_content(std::move(content)),
      m_source(std::move(source)),
      m_callbacks(std::move(callbacks)),
      m_opener(opener ? std::move(opener) : unitBodyDesktopOpener()) {
    // This layout holds just m_page, so rebuild() can replace the whole page by swapping one
    // widget.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

DoctrineUnitBody::~DoctrineUnitBody() = default;

void DoctrineUnitBody::setContent(DoctrineUnitBodyContent content) {
    // Both comparisons need the old content, so they come before the move into m_content.
    const bool rebuildNeeded = !(content.unit == m_content.unit) || content.size != m_content.size;
    const bool marksChanged = !(content.highlight == m_content.highlight);
    m_content = std::move(content);
    if (rebuildNeeded) {
        // rebuild() reads the highlight, the generation and the scroll request from m_content too,
        // so nothing is left to push afterwards.
        rebuild();
        return;
    }
    if (marksChanged) refresh();
    // Runs even when the marks are the same, because the scroll request or the generation may have
    // changed alone.
    pushBlockValues();
}

void DoctrineUnitBody::setScrollRequest(std::optional<DoctrineReaderScrollRequest> request, int64_t contentGeneration) {
    m_content.scrollRequest = std::move(request);
    m_content.contentGeneration = contentGeneration;
    pushBlockValues();
}

void DoctrineUnitBody::setCallbacks(DoctrineUnitBodyCallbacks callbacks) {
    // Only the presence of selectParagraph shapes the page. Replacing one such function with
    // another keeps the views, as the buttons look up the current one when clicked; adding or
    // removing it needs a rebuild to add or drop the buttons.
    const bool citeChanged = bool(callbacks.selectParagraph) != m_builtWithCite;
    m_callbacks = std::move(callbacks);
    if (citeChanged) rebuild();
    else pushBlockValues();
}

void DoctrineUnitBody::rebuild() {
    // Deletes all heading and block views along with their parent, so the two lists of raw
    // pointers must be emptied with it. On the first call m_page is null and the delete does
    // nothing.
    delete m_page;
    m_headings.clear();
    m_blocks.clear();
    m_page = new QWidget(this);
    auto* stack = new QVBoxLayout(m_page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(14);
    const ContentUnit& unit = m_content.unit;
    // Headings are two larger than the body: size 15 gives 17.
    const QFont headingFont = DoctrineTextStyle::systemFont(m_content.size + 2, QFont::DemiBold);
    for (const HierarchyComponent& entry : unit.hierarchy) {
        auto* heading = new DoctrineHighlightedTextView(
            highlighted(entry.displayTitle, unitBodyHeadingRange(entry, m_content.highlight)), headingFont, m_page);
        // The prefix keeps a component and a block with the same id apart when
        // viewForScrollIdentity() searches.
        heading->setProperty(scrollIdentityProperty, QStringLiteral("heading:") + entry.id);
        stack->addWidget(heading);
        m_headings.push_back(heading);
    }
    // DoctrineUnitBlockView calls this while it is being constructed, and only in the branch where
    // rawText is set, so the text can be read unchecked.
    auto makeTextBlock = [this](const ContentBlock& block, const std::optional<SearchResult>& hit) {
        DoctrineSelectableTextBlock value;
        value.text = *block.rawText;
        value.size = m_content.size;
        value.highlight = DoctrineUnitBlockView::bodyRange(block, hit);
        value.editionID = m_content.unit.editionID;
        value.unitID = m_content.unit.id;
        value.blockID = block.id;
        value.contentGeneration = m_content.contentGeneration;
        value.scrollRequest = m_content.scrollRequest;
        // Late-bound: the body's current callbacks, or nothing.
        value.onVisiblePosition = [this](const DoctrineVisibleTextPosition& p) {
            if (m_callbacks.visibleTextPosition) m_callbacks.visibleTextPosition(p);
        };
        value.onScrollWillApply = [this](int64_t g) {
            if (m_callbacks.scrollWillApply) m_callbacks.scrollWillApply(g);
        };
        value.onScrollApplied = [this](int64_t g) {
            if (m_callbacks.scrollApplied) m_callbacks.scrollApplied(g);
        };
        value.onScrollInterrupted = [this](int64_t g) {
            if (m_callbacks.scrollInterrupted) m_callbacks.scrollInterrupted(g);
        };
        value.onScrollAttemptFailed = [this](int64_t g) {
            if (m_callbacks.scrollAttemptFailed) m_callbacks.scrollAttemptFailed(g);
        };
        return value;
    };
    // A null function tells the block views to leave out the cite button, so an empty callback
    // must not be wrapped. The wrapper reads m_callbacks at the click and not the function present
    // at build time.
    const std::function<void(const ContentBlockID&)> select =
        m_callbacks.selectParagraph ? std::function<void(const ContentBlockID&)>([this](const ContentBlockID& id) {
            if (m_callbacks.selectParagraph) m_callbacks.selectParagraph(id);
        })
                                    : nullptr;
    // Remembers what the page was built with, for setCallbacks() to compare against.
    m_builtWithCite = bool(select);
    for (const ContentBlock& block : unit.blocks) {
        auto* view = new DoctrineUnitBlockView(block, m_content.size, m_content.highlight, m_source, m_opener, select,
                                               makeTextBlock, m_page);
        view->setProperty(scrollIdentityProperty, block.id.rawValue());
        stack->addWidget(view);
        m_blocks.push_back(view);
    }
    auto* divider = new QFrame(m_page);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    stack->addWidget(divider);
    // m_opener is passed as a copy here and to each block, since the next rebuild() needs it
    // again.
    stack->addWidget(new DoctrineSourceLink(unit.sourcePosition, m_opener, m_page));
    layout()->addWidget(m_page);
    m_built = true;
}

void DoctrineUnitBody::refresh() {
    const auto& hierarchy = m_content.unit.hierarchy;
    // The two lists run in parallel: a changed hierarchy means a changed unit, which goes through
    // rebuild() instead.
    for (size_t i = 0; i < m_headings.size() && i < hierarchy.size(); ++i)
        m_headings[i]->setHighlightedText(
            highlighted(hierarchy[i].displayTitle, unitBodyHeadingRange(hierarchy[i], m_content.highlight)));
    // This covers the ground, tables and line texts. The ranges of selectable text blocks follow
    // in pushBlockValues(), so a change of highlight needs both calls.
    for (DoctrineUnitBlockView* view : m_blocks) view->setHighlight(m_content.highlight);
}

void DoctrineUnitBody::pushBlockValues() {
    for (DoctrineUnitBlockView* view : m_blocks) {
        DoctrineSelectableTextView* text = view->textBlock();
        // Tables, images, headings, attachments and blocks without content have no selectable text
        // view.
        if (!text) continue;
        // Starts from the value the view already holds, so its text, size, ids and callbacks stay
        // as built and just the three fields below are replaced.
        DoctrineSelectableTextBlock value = text->block();
        value.highlight = DoctrineUnitBlockView::bodyRange(view->block(), m_content.highlight);
        value.contentGeneration = m_content.contentGeneration;
        value.scrollRequest = m_content.scrollRequest;
        text->setBlock(std::move(value));
    }
}

// Compares the identities set in rebuild(), headings first, and returns the first match if an
// identity occurs twice.
QWidget* DoctrineUnitBody::viewForScrollIdentity(const QString& identity) const {
    for (QWidget* h : m_headings)
        if (h->property(scrollIdentityProperty).toString() == identity) return h;
    for (QWidget* b : m_blocks)
        if (b->property(scrollIdentityProperty).toString() == identity) return b;
    return nullptr;
}

// The pointers, in block order, are good only until the next rebuild(), which deletes the views.
std::vector<DoctrineSelectableTextView*> DoctrineUnitBody::textBlocks() const {
    std::vector<DoctrineSelectableTextView*> out;
    for (DoctrineUnitBlockView* view : m_blocks)
        if (view->textBlock()) out.push_back(view->textBlock());
    return out;
}

}  // namespace doctrine
