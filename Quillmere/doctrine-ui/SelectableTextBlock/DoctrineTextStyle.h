#pragma once
// The reader's type and marks: the interface font at a size in points, and how a search hit
// is drawn (bold, orange).
#include <QColor>
#include <QFont>
#include <QTextCharFormat>

namespace doctrine {

class DoctrineTextStyle {
public:
    DoctrineTextStyle() = delete;

    static QFont systemFont(double points, QFont::Weight weight = QFont::Normal);
    static QColor orange();
    static QTextCharFormat hitFormat(double points);
};

}  // namespace doctrine
