/*
 * Builds the widgets that show a unit: a column of hierarchy headings followed by one label per
 * block, and beside it a centred empty state, a label with one marked hit and a source line. Each
 * block is first flattened to a string, then styled by its kind and the requested size. The
 * functions keep no state; what they build is a child of the given parent, which frees it, and
 * with a null parent the caller owns it.
 */
#include "DoctrineDisciplineUI/DoctrineDisciplineView/DoctrineUnitBodySlot.h"

#include "DoctrineDisciplineUI/DoctrineDisciplineView/DoctrineViewSupport.h"

#include <QLabel>
#include <QVBoxLayout>

namespace doctrine {

namespace {

// Raw text wins over a table, and a table over an image. A block with none of them gives an empty
// string and still gets its label. Two rows of two cells become "a | b", a line feed, then "c |
// d".
QString unitBodyBlockText(const ContentBlock& block) {
    if (block.rawText) return *block.rawText;
    if (block.table) {
        QStringList rows;
        for (const auto& row : block.table->rows) {
            QStringList cells;
            for (const auto& cell : row) cells << cell.rawText;
            rows << cells.join(QStringLiteral(" | "));
        }
        return rows.join(QLatin1Char('\n'));
    }
    if (block.image) return block.image->alternativeText;
    return {};
}

}  // namespace

QWidget* makeDoctrineUnitBody(DoctrineBodySlotArguments arguments, QWidget* parent) {
    auto* body = new QWidget(parent);
    body->setObjectName(QStringLiteral("doctrine.unitBody"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (const auto& component : arguments.unit.hierarchy) {
        auto* heading = doctrineLabel(component.displayTitle, body, DoctrineViewTextStyle::headline);
        heading->setObjectName(QStringLiteral("heading:") + component.id);
        layout->addWidget(heading);
    }
    for (const auto& block : arguments.unit.blocks) {
        auto* label = doctrineLabel(unitBodyBlockText(block), body);
        QFont f = label->font();
        // Cut to whole pixels: a size of 15.8 gives 15.
        f.setPixelSize(int(arguments.size));
        f.setBold(block.kind == ContentBlockKind::heading);
        label->setFont(f);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setObjectName(block.id.rawValue());
        layout->addWidget(label);
    }
    return body;
}

QWidget* makeDoctrineEmptyState(const QString& title, const QString& detail, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    // Equal stretches above and below keep the two labels in the vertical middle.
    layout->addStretch(1);
    auto* t = doctrineLabel(title, box, DoctrineViewTextStyle::headline);
    t->setAlignment(Qt::AlignHCenter);
    auto* d = doctrineLabel(detail, box, DoctrineViewTextStyle::callout);
    d->setAlignment(Qt::AlignHCenter);
    doctrineSetSecondary(d);
    layout->addWidget(t);
    layout->addWidget(d);
    layout->addStretch(1);
    return box;
}

QLabel* makeDoctrineHighlightedLabel(const QString& text, std::optional<TextOffsetRange> range, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    // Without a usable range the text is shown unmarked. In a text of 10 units, location 7 with
    // length 3 is accepted, but 8 with length 3 ends past the text. The plain format stops Qt from
    // taking markup in the text for rich text.
    if (!range || range->location < 0 || range->length <= 0 || range->location + range->length > text.size()) {
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        return label;
    }
    // Every piece is escaped: the text comes from data.
    const auto at = qsizetype(range->location), n = qsizetype(range->length);
    label->setTextFormat(Qt::RichText);
    // The colour is filled into the opening tag before the pieces are joined, so a "%1" in the
    // text itself stays as it is.
    label->setText(text.left(at).toHtmlEscaped() + QStringLiteral("<b style=\"color:%1\">").arg(doctrineOrange().name()) +
                   text.mid(at, n).toHtmlEscaped() + QStringLiteral("</b>") + text.mid(at + n).toHtmlEscaped());
    return label;
}

QWidget* makeDoctrineSourceLink(const SourcePosition& position, QWidget* parent) {
    auto* label = doctrineLabel(position.source.title + QStringLiteral(" · ") + position.locator, parent,
                                DoctrineViewTextStyle::caption);
    doctrineSetSecondary(label);
    return label;
}

}  // namespace doctrine
