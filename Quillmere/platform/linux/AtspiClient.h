#pragma once
// Reads and acts on other applications' widget trees over AT-SPI. Every function here calls
// libatspi and must run on the accessibility worker (AtspiWorker::call); each D-Bus call is
// bounded by the worker's per-call time-out and walks also stop at their deadline.
// Text offsets and ranges are UTF-16 code units. AT-SPI's are code points by definition, but
// toolkits differ, so each read works out the application's unit (TextOffsetMap).
#include "platform/linux/AtspiElement.h"
#include "platform/linux/AtspiRoleMap.h"
#include <QMap>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

namespace qm {
class Deadline;
}

namespace qm::atspi {

struct Utf16Range {
    int location = 0;
    int length = 0;
    friend bool operator==(const Utf16Range&, const Utf16Range&) = default;
};

struct ElementStates {
    bool active = false;
    bool focused = false;
    bool focusable = false;
    bool editable = false;
    bool enabled = false;
    bool visible = false;
    bool showing = false;
    bool multiLine = false;
    bool hasPopup = false;
    bool selectableText = false;
    bool defunct = false;
    bool iconified = false;
};

struct ElementInfo {
    AtspiElement element;
    int depth = 0;
    int atspiRole = 0;
    AxRole ax;
    QString name;
    QString description;
    ElementStates states;
    int childCount = 0;
};

struct WalkResult {
    std::vector<ElementInfo> elements;  // breadth-first, children in the application's order
    bool complete = false;              // false when a limit or the deadline cut the walk short
};

// Applications registered on the accessibility bus.
std::vector<AtspiElement> applications();
// The application with this process id, or with this accessible name; empty when none.
AtspiElement applicationForPid(int pid);
AtspiElement applicationNamed(const QString& name);
std::optional<int> processId(const AtspiElement& application);

std::optional<ElementInfo> describe(const AtspiElement& element, int depth = 0);
// Single reads, for callers that need one property rather than a whole description; absent
// when the element does not answer.
std::optional<int> role(const AtspiElement& element);
// Frames, windows, dialogs, alerts and file choosers: what an application's top level holds.
bool isWindowRole(int atspiRole);
std::optional<ElementStates> states(const AtspiElement& element);
std::optional<QString> name(const AtspiElement& element);
std::optional<QString> description(const AtspiElement& element);
// The AX role, from the AT-SPI role and the states that decide between two AX roles.
std::optional<AxRole> axRole(const AtspiElement& element);
AtspiElement parent(const AtspiElement& element);
// The application the element belongs to (its connection's root), also for an element whose
// chain of parents does not reach it; empty when none.
AtspiElement applicationOf(const AtspiElement& element);
// Position and size on the screen; absent without the component interface.
std::optional<QRect> extents(const AtspiElement& element);
std::vector<AtspiElement> children(const AtspiElement& element);
// Breadth-first from `root` (depth 0) down to `maxDepth`, at most `maxNodes` elements.
WalkResult walk(const AtspiElement& root, int maxDepth, int maxNodes, const Deadline& deadline);
// The application's active top-level window (state "active"), if any.
AtspiElement activeWindow(const AtspiElement& application);
// The shallowest focused element below `root` (breadth-first, within the walk limits).
AtspiElement focusedElement(const AtspiElement& root, int maxDepth, int maxNodes, const Deadline& deadline);
// The toolkit's identifier for the element (AT-SPI "accessible id"); empty when none.
QString accessibleId(const AtspiElement& element);
bool hasTextInterface(const AtspiElement& element);
bool hasEditableTextInterface(const AtspiElement& element);
bool hasValueInterface(const AtspiElement& element);

// Text interface.
std::optional<QString> text(const AtspiElement& element);
std::optional<QString> selectedText(const AtspiElement& element);
// The first selected range; the caret as an empty range when nothing is selected.
std::optional<Utf16Range> selectedRange(const AtspiElement& element);
std::optional<std::vector<Utf16Range>> selectedRanges(const AtspiElement& element);
bool setSelectedRange(const AtspiElement& element, Utf16Range range);
// Attributes of the text run at `utf16Offset`, defaults included (font, weight, alignment…).
std::optional<QMap<QString, QString>> textAttributes(const AtspiElement& element, int utf16Offset);

// Replaces the selected text (or inserts at the caret) through the editable-text interface.
bool replaceSelectedText(const AtspiElement& element, const QString& replacement);
bool setTextContents(const AtspiElement& element, const QString& contents);

// Value interface: the current numeric value (spin boxes, sliders).
std::optional<double> numericValue(const AtspiElement& element);
bool setNumericValue(const AtspiElement& element, double value);
// Performs the element's press action ("press", "click" or "activate").
bool press(const AtspiElement& element);
bool grabFocus(const AtspiElement& element);

}  // namespace qm::atspi
