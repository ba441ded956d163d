/*
 * Draws one reading snapshot: an icon or spinner with a state text while there is no verse, or a
 * block with the verse above its caption. The constructor builds the widgets for one snapshot.
 * Later snapshots go through show(), which keeps the view when nothing changed, adjusts it through
 * takeInPlace(), or swaps it for a new one. The block's height is set again when the body or the
 * caption reports new metrics. The block, body and caption pointers stay null in the states
 * without a verse.
 */
#include "app/ui/shell/header/ScrivelTopReadingCompactView.h"

#include "app/AppModel.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/shell/header/HeaderBibleBodyText.h"
#include "app/ui/shell/header/HeaderBibleMetadataText.h"
#include "suite-ui/VantorActivityIndicator.h"
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qm {

namespace {

// The verse in a scroll area without indicators, at the bottom of the area when shorter.
class BodyArea : public QScrollArea {
public:
    BodyArea(HeaderBibleBodyText* body, QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        // Lets the holder fill the viewport. Without it the stretch above the body would have no
        // spare height to take, and a short verse would not sink to the bottom.
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        auto* holder = new QWidget(this);
        holder->setAutoFillBackground(false);
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch(1);
        body->setParent(holder);
        column->addWidget(body);
        setWidget(holder);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // The height is a fixed 20 whatever the verse's length, so a long verse does not ask for its
    // full height; the expanding policy takes what the block leaves.
    QSize sizeHint() const override { return QSize(widget()->sizeHint().width(), 20); }
    QSize minimumSizeHint() const override { return QSize(40, 10); }
};

QLabel* stateText(const QString& text, QWidget* parent) {
    auto* label = new QMLabel(text, QMDesign::TextStyle::callout, QMLabel::Tone::secondary, parent);
    label->setObjectName(QStringLiteral("scrivel.header.reading.state"));
    label->setWordWrap(true);
    // With a line spacing of 17 the limit is 36. Text beyond it is clipped, not shortened.
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);  // two lines at most
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

}  // namespace

ScrivelTopReadingCompactView::ScrivelTopReadingCompactView(VantorTopReadingSnapshot snapshot, std::function<void()> retry,
                                                           AppModel& model, QWidget* parent)
    : QWidget(parent), m_snapshot(std::move(snapshot)) {
    setObjectName(QStringLiteral("scrivel.header.reading"));
    setAccessibleName(QStringLiteral("오늘의 말씀"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->setAlignment(Qt::AlignTop);
    using Case = VantorTopReadingSnapshot::Case;
    const QColor secondary = QMDesign::secondary(palette());
    // Each state without a verse fills the row and returns; only a ready snapshot goes on to build
    // the block.
    switch (m_snapshot.kind()) {
    case Case::preparing: {
        auto* spinner = new VantorActivityIndicator(14, this);
        spinner->setAccessibleName(QString());  // the text beside it speaks for it
        row->addWidget(spinner, 0, Qt::AlignTop);
        row->addWidget(stateText(QStringLiteral("말씀을 준비하고 있습니다…"), this), 1, Qt::AlignTop);
        return;
    }
    case Case::failed: {
        row->addWidget(QMDesign::symbolLabel(QStringLiteral("exclamationmark.triangle"), 16, QColor(0xF0, 0x8C, 0x00), this), 0, Qt::AlignTop);
        row->addWidget(stateText(m_snapshot.text(), this), 1, Qt::AlignTop);
        // An empty function gets no button, since calling it would throw.
        if (retry) {
            auto* button = new QPushButton(QStringLiteral("다시 시도"), this);
            QMDesign::identify(button, QStringLiteral("scrivel.header.reading.retry"), QStringLiteral("다시 시도"));
            button->setAccessibleDescription(QStringLiteral("말씀 불러오기를 다시 시도합니다."));
            button->setToolTip(QStringLiteral("말씀 불러오기를 다시 시도합니다."));
            button->setAutoDefault(false);
            button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            // The handler holds its own copy of retry, because the constructor's argument is gone
            // by the time of a click.
            connect(button, &QPushButton::clicked, this, [retry] { retry(); });
            row->addWidget(button, 0, Qt::AlignTop);
        }
        return;
    }
    case Case::unavailable:
        row->addWidget(QMDesign::symbolLabel(QStringLiteral("book.closed"), 16, secondary, this), 0, Qt::AlignTop);
        row->addWidget(stateText(m_snapshot.text(), this), 1, Qt::AlignTop);
        return;
    case Case::ready: break;
    }
    // Dereferenced without a test: a snapshot of kind ready must carry content.
    const VantorTopReadingContent& c = *m_snapshot.content();
    auto* block = new QWidget(this);
    m_block = block;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // No parent is passed here; BodyArea moves the body under its own holder.
    m_body = new HeaderBibleBodyText(c.previewText(), c.readingSize(), c.reference(), c.translationName(), model);
    column->addWidget(new BodyArea(m_body, block), 1);
    m_metadata = new HeaderBibleMetadataText(c.title(), c.reference(), c.translationName(), model.defaults(), block);
    column->addWidget(m_metadata);
    row->addWidget(block, 1);
    connect(m_body, &HeaderBibleBodyText::metricsChanged, this, &ScrivelTopReadingCompactView::fitBlock);
    connect(m_metadata, &HeaderBibleMetadataText::metricsChanged, this, &ScrivelTopReadingCompactView::fitBlock);
    fitBlock();
}

void ScrivelTopReadingCompactView::fitBlock() {
    if (!m_block) return;
    // A caption 18 high and three lines needing 72 give 90, which replaces the 76. If the lines
    // need only 48, the sum is 66 and the block stays at 76.
    m_block->setFixedHeight(std::max(readyHeight, m_metadata->sizeHint().height() + m_body->heightOfLines(linesAlwaysShown)));
}

bool ScrivelTopReadingCompactView::takeInPlace(const VantorTopReadingSnapshot& next) {
    const VantorTopReadingContent* now = m_snapshot.content();
    const VantorTopReadingContent* then = next.content();
    // Everything is compared before anything is changed, so a false answer leaves the view as it
    // was and show() can replace it.
    if (!now || !then || !m_body || now->previewText() != then->previewText() || now->reference() != then->reference() ||
        now->translationName() != then->translationName())
        return false;
    m_body->setSize(then->readingSize());
    m_metadata->setTitle(then->title());
    // Stored so that the next show() compares against what is now drawn.
    m_snapshot = next;
    return true;
}

ScrivelTopReadingCompactView* ScrivelTopReadingCompactView::show(ScrivelTopReadingCompactView* current, VantorTopReadingSnapshot next,
                                                                 std::function<void()> retry, AppModel& model, QLayout* slot,
                                                                 QWidget* parent) {
    // A kept view goes on using the retry it was built with; the one passed now is dropped.
    if (current && (current->snapshot() == next || current->takeInPlace(next))) return current;
    if (current) {
        // Its own button may be the sender of the event that led here.
        current->hide();
        slot->removeWidget(current);
        current->deleteLater();
    }
    auto* view = new ScrivelTopReadingCompactView(std::move(next), std::move(retry), model, parent);
    slot->addWidget(view);
    return view;
}

}  // namespace qm
