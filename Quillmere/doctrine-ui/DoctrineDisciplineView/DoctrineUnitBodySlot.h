#pragma once
// The reader pane's and the comparison sides' unit body, made by one call. Also the small
// shared pieces the screens need from the content views: the placeholder view and a text
// with one range emphasised.
#include "doctrine-core/ContentUnit.h"
#include "doctrine-core/SearchResult.h"
#include "doctrine-ui/DoctrineReaderScrollRequest.h"
#include "doctrine-ui/DoctrineVisibleTextPosition.h"

#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace doctrine {

class DoctrineDataSource;

struct DoctrineBodySlotCallbacks {
    std::function<void(const DoctrineVisibleTextPosition&)> visibleTextPosition;
    std::function<void(int64_t)> scrollWillApply;
    std::function<void(int64_t)> scrollApplied;
    std::function<void(int64_t)> scrollInterrupted;
    std::function<void(int64_t)> scrollAttemptFailed;
    std::function<void(const ContentBlockID&)> selectParagraph;
};

struct DoctrineBodySlotArguments {
    ContentUnit unit;
    DoctrineDataSource* source = nullptr;
    double size = 17;
    std::optional<SearchResult> highlight;
    std::optional<DoctrineReaderScrollRequest> scrollRequest;
    int64_t contentGeneration = 0;
    DoctrineBodySlotCallbacks callbacks;  // all absent: no paragraph buttons, no reports
};

// One content unit as a page. Its headings and blocks carry their scroll identifiers as
// object names.
QWidget* makeDoctrineUnitBody(DoctrineBodySlotArguments arguments, QWidget* parent);

// The placeholder of an empty pane: a title and a detail, centred.
QWidget* makeDoctrineEmptyState(const QString& title, const QString& detail, QWidget* parent);

// A label showing `text` with the UTF-16 range in bold orange; the rest plain.
QLabel* makeDoctrineHighlightedLabel(const QString& text, std::optional<TextOffsetRange> range, QWidget* parent);
// Shows another text or range in such a label.
void setDoctrineHighlightedLabel(QLabel* label, const QString& text, std::optional<TextOffsetRange> range);

// The source of a passage, as a line the user can follow.
QWidget* makeDoctrineSourceLink(const SourcePosition& position, QWidget* parent);

}  // namespace doctrine
