#pragma once
// The scroll restore and position reports of one text block. Many blocks share one scroll
// area; each holds the reader's request, only the block the request names moves the viewport,
// and a restore keeps its line at the top while layout settles until the user scrolls.
// Main thread only; the view owns it.
#include "doctrine-ui/SelectableTextBlock/DoctrineSelectableTextBlock.h"

#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <optional>
#include <vector>

class QAbstractScrollArea;
class QTextEdit;

namespace doctrine {

class DoctrineReadinessTextView;
class DoctrineSharedScrollRestoreState;

class DoctrineSelectableTextCoordinator : public QObject {
public:
    explicit DoctrineSelectableTextCoordinator(DoctrineSelectableTextBlock parent, QObject* owner = nullptr);
    ~DoctrineSelectableTextCoordinator() override;

    // Every make and update of the view.
    void update(DoctrineReadinessTextView* textView, DoctrineSelectableTextBlock block);
    void attachAndApplyWhenReady();
    void applyPendingScrollIfPossible();
    void reportVisiblePosition();
    void beginUserScroll();
    void handleLiveUserScroll();
    void stopObserving();

    const DoctrineSelectableTextBlock& parent() const { return m_parent; }
    const std::optional<DoctrineReaderScrollRequest>& pendingRequest() const { return m_pendingRequest; }
    const std::optional<DoctrineReaderScrollRequest>& appliedExactRequest() const { return m_appliedExactRequest; }
    std::optional<int64_t> lastAppliedRequestGeneration() const { return m_lastAppliedRequestGeneration; }
    bool userScrollActive() const { return m_userScrollActive; }
    QAbstractScrollArea* scrollArea() const { return m_area; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void observe(QAbstractScrollArea* area);
    void observeGeometry(QWidget* container);
    void rebuildText(DoctrineReadinessTextView& view);
    DoctrineSharedScrollRestoreState* shared() const;

    DoctrineSelectableTextBlock m_parent;
    QPointer<DoctrineReadinessTextView> m_textView;
    QPointer<QAbstractScrollArea> m_area;  // its viewport is the clip view
    std::vector<QMetaObject::Connection> m_scrollObservers;
    QPointer<QWidget> m_geometryContainer;
    std::optional<DoctrineReaderScrollRequest> m_pendingRequest;
    std::optional<DoctrineReaderScrollRequest> m_appliedExactRequest;
    std::optional<int64_t> m_lastAppliedRequestGeneration;
    std::optional<int64_t> m_applyingRequestGeneration;
    std::optional<QPointF> m_programmaticViewportOrigin;
    bool m_userScrollActive = false;
    std::optional<EditionID> m_observedEditionID;
    std::optional<ContentUnitID> m_observedUnitID;
    std::optional<ContentBlockID> m_observedBlockID;
    std::optional<int64_t> m_observedContentGeneration;
    bool m_retryScheduled = false;

    // What the text storage was built from; equal inputs give an equal document.
    struct Shown {
        QString text;
        double size = 0;
        bool semibold = false;
        std::optional<TextOffsetRange> highlight;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> m_shown;
};

}  // namespace doctrine
