/*
 * Joins the reader's screens to the content views, so that a screen needs neither their types nor
 * their constructors. makeDoctrineUnitBody moves one bundle of arguments into the content and
 * callbacks the body takes. The highlighted label is made once and can be given new text or a new
 * range later through the same setter that filled it first. The widgets made here go to the given
 * parent.
 */
#include "doctrine-ui/DoctrineDisciplineView/DoctrineUnitBodySlot.h"

#include "doctrine-ui/ContentViews/DoctrineEmptyState.h"
#include "doctrine-ui/ContentViews/DoctrineHighlightedText.h"
#include "doctrine-ui/ContentViews/DoctrineSourceLink.h"
#include "doctrine-ui/ContentViews/DoctrineUnitBody.h"
#include "doctrine-ui/DoctrineDisciplineView/DoctrineViewSupport.h"

#include <QLabel>
#include <QVBoxLayout>

namespace doctrine {

QWidget* makeDoctrineUnitBody(DoctrineBodySlotArguments arguments, QWidget* parent) {
    // The arguments came by value, so these moves empty this function's own copy; a field must not
    // be read again after its move.
    DoctrineUnitBodyContent content{std::move(arguments.unit), arguments.size, std::move(arguments.highlight),
                                    std::move(arguments.scrollRequest), arguments.contentGeneration};
    DoctrineUnitBodyCallbacks callbacks;
    callbacks.visibleTextPosition = std::move(arguments.callbacks.visibleTextPosition);
    callbacks.scrollWillApply = std::move(arguments.callbacks.scrollWillApply);
    callbacks.scrollApplied = std::move(arguments.callbacks.scrollApplied);
    callbacks.scrollInterrupted = std::move(arguments.callbacks.scrollInterrupted);
    callbacks.scrollAttemptFailed = std::move(arguments.callbacks.scrollAttemptFailed);
    callbacks.selectParagraph = std::move(arguments.callbacks.selectParagraph);
    // The screens' model owns the source and outlives the page: the body borrows it.
    std::shared_ptr<DoctrineDataSource> source;
    // Aliasing an empty shared_ptr gives a pointer that works but owns nothing, so the body's end
    // never deletes the source. An absent source stays a null pointer.
    if (arguments.source) source = std::shared_ptr<DoctrineDataSource>(std::shared_ptr<void>{}, arguments.source);
    auto* body = new DoctrineUnitBody(std::move(content), std::move(source), std::move(callbacks), nullptr, parent);
    body->setObjectName(QStringLiteral("doctrine.unitBody"));
    return body;
}

QWidget* makeDoctrineEmptyState(const QString& title, const QString& detail, QWidget* parent) {
    return new DoctrineEmptyState(title, detail, parent);
}

QLabel* makeDoctrineHighlightedLabel(const QString& text, std::optional<TextOffsetRange> range, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    setDoctrineHighlightedLabel(label, text, range);
    return label;
}

void setDoctrineHighlightedLabel(QLabel* label, const QString& text, std::optional<TextOffsetRange> range) {
    // The same rule as every other mark: inside the text and on character boundaries.
    const DoctrineHighlightedText marked = highlighted(text, range);
    if (!marked.isMarked()) {
        // Set in both branches, because a reused label may still be in rich text from an earlier
        // mark.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        return;
    }
    // Every piece is escaped: the text comes from data.
    const qsizetype at = marked.markStart, n = marked.markLength;
    label->setTextFormat(Qt::RichText);
    // The cuts are made before escaping, since the offsets count raw characters and escaping
    // lengthens the text. With "a<bc", start 2 and length 1, the pieces are "a&lt;", a bold "b"
    // and "c". arg() acts on the tag alone, so a "%1" inside the text stays as it is.
    label->setText(text.left(at).toHtmlEscaped() + QStringLiteral("<b style=\"color:%1\">").arg(doctrineOrange().name()) +
                   text.mid(at, n).toHtmlEscaped() + QStringLiteral("</b>") + text.mid(at + n).toHtmlEscaped());
}

QWidget* makeDoctrineSourceLink(const SourcePosition& position, QWidget* parent) {
    return new DoctrineSourceLink(position, nullptr, parent);
}

}  // namespace doctrine
