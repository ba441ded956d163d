#pragma once
// One content unit as the reader's page: the heading trail, each block (a table, an image, a
// heading or attachment line, or a selectable text block that carries the reader's scroll
// request), a divider and the unit's source. A search hit is marked where it was found; with
// selectParagraph, paragraphs offer "이 문단 인용". Put it inside a QScrollArea's widget: its text
// blocks scroll that area. Main thread only.
#include "doctrine-core/ContentUnit.h"
#include "doctrine-core/SearchResult.h"
#include "doctrine-ui/DoctrineReaderScrollRequest.h"
#include "doctrine-ui/DoctrineVisibleTextPosition.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {
class UrlOpener;
}

namespace doctrine {

class DoctrineDataSource;
class DoctrineSelectableTextView;
class DoctrineUnitBlockView;
class DoctrineHighlightedTextView;

// Every input of the page; set it again whenever any of them changes.
struct DoctrineUnitBodyContent {
    ContentUnit unit;
    double size = 15;
    std::optional<SearchResult> highlight;
    std::optional<DoctrineReaderScrollRequest> scrollRequest;
    int64_t contentGeneration = 0;
};

// A missing callback does nothing; without selectParagraph no cite buttons are shown.
struct DoctrineUnitBodyCallbacks {
    std::function<void(const DoctrineVisibleTextPosition&)> visibleTextPosition;
    std::function<void(int64_t generation)> scrollWillApply;
    std::function<void(int64_t generation)> scrollApplied;
    std::function<void(int64_t generation)> scrollInterrupted;
    std::function<void(int64_t generation)> scrollAttemptFailed;
    std::function<void(const ContentBlockID&)> selectParagraph;
};

class DoctrineUnitBody : public QWidget {
    Q_OBJECT
public:
    static const QString citeParagraphTitle;  // "이 문단 인용"
    // The dynamic property that holds a view's scroll identity: "heading:" + a hierarchy
    // component id for a heading, a block's id for a block.
    static const char* const scrollIdentityProperty;

    // opener: opens source links; without one, the desktop's handler.
    DoctrineUnitBody(DoctrineUnitBodyContent content, std::shared_ptr<DoctrineDataSource> source,
                     DoctrineUnitBodyCallbacks callbacks = {}, std::shared_ptr<qm::UrlOpener> opener = nullptr,
                     QWidget* parent = nullptr);
    ~DoctrineUnitBody() override;

    // A new unit or size builds the page anew; otherwise marks and requests change in place,
    // so text blocks keep their selection and their scroll state.
    void setContent(DoctrineUnitBodyContent content);
    void setScrollRequest(std::optional<DoctrineReaderScrollRequest> request, int64_t contentGeneration);
    void setCallbacks(DoctrineUnitBodyCallbacks callbacks);
    const DoctrineUnitBodyContent& content() const { return m_content; }

    // The heading or block view with this scroll identity, or null.
    QWidget* viewForScrollIdentity(const QString& identity) const;
    std::vector<DoctrineSelectableTextView*> textBlocks() const;

private:
    void rebuild();
    void refresh();
    void pushBlockValues();

    DoctrineUnitBodyContent m_content;
    std::shared_ptr<DoctrineDataSource> m_source;
    DoctrineUnitBodyCallbacks m_callbacks;
    std::shared_ptr<qm::UrlOpener> m_opener;
    bool m_built = false;
    bool m_builtWithCite = false;
    std::vector<DoctrineHighlightedTextView*> m_headings;
    std::vector<DoctrineUnitBlockView*> m_blocks;
    QWidget* m_page = nullptr;
};

}  // namespace doctrine
