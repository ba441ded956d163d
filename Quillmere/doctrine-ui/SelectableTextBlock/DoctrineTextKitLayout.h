#pragma once
// Positions in a text view's laid-out text, in the view's own coordinates (y grows down).
// Offsets are QString positions of the plain text the view shows.
#include <QPointF>
#include <QRectF>
#include <optional>

class QTextEdit;

namespace doctrine {

class DoctrineTextKitLayout {
public:
    DoctrineTextKitLayout() = delete;

    // Lays the text out for max(width, 1) and gives the view that width.
    static void prepare(QTextEdit& view, double width);
    // The line that holds the offset (clamped into the text); nothing for an empty text.
    static std::optional<QRectF> lineRect(QTextEdit& view, int64_t utf16Offset);
    // The character under a point; past the last character, the text's length.
    static std::optional<int64_t> utf16Offset(QTextEdit& view, QPointF point);
    // Height of the laid-out text for a width, rounded up to a whole point, at least 1.
    static int heightForWidth(QTextEdit& view, int width);
};

}  // namespace doctrine
