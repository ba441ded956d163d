/*
 * Builds a vertical block for one snapshot during construction. The constructor installs the stack
 * layout and then picks a builder by state; buildReady() and buildStatus() fetch that same layout
 * and append to it. Two local widgets derive their height from the width they are given: one
 * clamps a scrolling passage, the other chooses between a row and a stack of buttons.
 */
#include "suite-ui/VantorTopReadingView.h"

#include "suite-ui/VantorAccessibility.h"
#include "suite-ui/VantorActivityIndicator.h"
#include "suite-ui/VantorStyleTokens.h"
#include "suite-ui/VantorSymbols.h"
#include "suite-ui/VantorTextStyle.h"
#include "suite-ui/VantorTopReadingActionPolicy.h"
#include "suite-ui/VantorTopReadingButtons.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The passage at its reading size, scrolling inside 80…300 points of height.
class PassageArea : public QScrollArea {
public:
    // The label is created without a parent because setWidget() takes ownership of it.
    PassageArea(const QString& text, double size, QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        // Lets the label follow the viewport's width so that its text wraps; with the horizontal
        // bar switched off, overlong lines could not be reached by a scroll bar.
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_label = new VantorLabel(text, VantorText::systemFont(size), VantorLabel::Tone::primary, VantorLabel::Lines::wrap);
        m_label->setObjectName(QStringLiteral("vantor.topReading.passage"));
        m_label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
        setWidget(m_label);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Together with the hasHeightForWidth() override, this tells the enclosing layout that the
        // height depends on the width.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        // The scroll bar's width is set aside even when no bar shows, so its appearance does not
        // make the text need more height than was measured. With a 15 wide bar, width 240 measures
        // the text at 225; a result of 420 becomes 300 and scrolls, and 50 becomes 80. The lower
        // bound of 1 keeps the measured width positive in a very narrow view.
        const int content = m_label->heightForWidth(std::max(1, width - verticalScrollBar()->sizeHint().width()));
        return std::clamp(content, VantorTopReadingView::minimumPassageHeight, VantorTopReadingView::maximumPassageHeight);
    }
    // 240 is a nominal width; passing it through heightForWidth() keeps the hint inside the same
    // height limits.
    QSize sizeHint() const override { return QSize(240, heightForWidth(240)); }
    QSize minimumSizeHint() const override { return QSize(60, VantorTopReadingView::minimumPassageHeight); }

private:
    VantorLabel* m_label;
};

// The two buttons in a row at the trailing edge when they fit, otherwise stacked, trailing.
class FittingButtons : public QWidget {
public:
    // Takes over buttons made with another parent, since resizeEvent() places them in this
    // widget's coordinates. There is no layout here, so the size hints and the geometry are both
    // worked out by hand.
    FittingButtons(QPushButton* a, QPushButton* b, QWidget* parent) : QWidget(parent), m_a(a), m_b(b) {
        a->setParent(this);
        b->setParent(this);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool fitsInRow(int width) const { return width >= rowWidth(); }
    bool hasHeightForWidth() const override { return true; }
    // Must agree with resizeEvent(), which is why both ask fitsInRow(). With buttons of 90x24 and
    // 110x24 the row needs 90 + 8 + 110 = 208: at width 208 the height is 24, at 207 it is 24 + 8
    // + 24 = 56.
    int heightForWidth(int width) const override {
        const QSize a = m_a->sizeHint(), b = m_b->sizeHint();
        return fitsInRow(width) ? std::max(a.height(), b.height()) : a.height() + spacing + b.height();
    }
    QSize sizeHint() const override { return QSize(rowWidth(), heightForWidth(rowWidth())); }
    QSize minimumSizeHint() const override {
        // The wider button alone sets the minimum width. That is less than a full row, so the
        // minimum height is the stacked one.
        const int w = std::max(m_a->sizeHint().width(), m_b->sizeHint().width());
        return QSize(w, heightForWidth(w));
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        const QSize a = m_a->sizeHint(), b = m_b->sizeHint();
        if (fitsInRow(width())) {
            // Placed from the right edge inwards. At width 300, with b 110 wide and a 90 wide, b
            // starts at 190 and a at 300 - 110 - 8 - 90 = 92.
            m_b->setGeometry(width() - b.width(), 0, b.width(), b.height());
            m_a->setGeometry(width() - b.width() - rowSpacing - a.width(), 0, a.width(), a.height());
        } else {
            m_a->setGeometry(width() - a.width(), 0, a.width(), a.height());
            m_b->setGeometry(width() - b.width(), a.height() + spacing, b.width(), b.height());
        }
    }

private:
    static constexpr int spacing = 8;
    static constexpr int rowSpacing = 8;
    int rowWidth() const { return m_a->sizeHint().width() + rowSpacing + m_b->sizeHint().width(); }
    QPushButton* m_a;
    QPushButton* m_b;
};

}  // namespace

VantorTopReadingView::VantorTopReadingView(VantorTopReadingSnapshot snapshot, Action chooseAnother, Action openFullReading,
                                           Action retry, QWidget* parent)
    : QWidget(parent),
      m_snapshot(std::move(snapshot)),
      m_chooseAnother(std::move(chooseAnother)),
      m_openFullReading(std::move(openFullReading)),
      m_retry(std::move(retry)) {
    setObjectName(QStringLiteral("vantor.topReading"));
    // Passing this installs the stack as the widget's layout. It has to happen before the switch,
    // because the builders reach it through layout() and cast it to this type.
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(10);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    switch (m_snapshot.kind()) {
    // The dereference relies on a ready snapshot always holding content.
    case VantorTopReadingSnapshot::Case::ready: buildReady(*m_snapshot.content()); break;
    case VantorTopReadingSnapshot::Case::failed:
        buildStatus(QStringLiteral("말씀을 준비하지 못했습니다"), m_snapshot.text(), QStringLiteral("exclamationmark.triangle"), true);
        break;
    case VantorTopReadingSnapshot::Case::unavailable:
        buildStatus(QStringLiteral("말씀 자료를 사용할 수 없습니다"), m_snapshot.text(), QStringLiteral("book.closed"), false);
        break;
    case VantorTopReadingSnapshot::Case::preparing: {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new VantorActivityIndicator(14, this), 0, Qt::AlignVCenter);
        row->addWidget(new VantorLabel(QStringLiteral("말씀을 준비하고 있습니다…"), VantorText::font(VantorTextStyle::body),
                                       VantorLabel::Tone::primary, VantorLabel::Lines::wrap, this),
                       1, Qt::AlignVCenter);
        stack->addLayout(row);
        break;
    }
    }
    // Takes up spare height so that the content stays at the top.
    stack->addStretch(1);
}

void VantorTopReadingView::buildReady(const VantorTopReadingContent& c) {
    auto* stack = static_cast<QVBoxLayout*>(layout());
    auto* title = new VantorLabel(c.title(), VantorText::font(VantorTextStyle::headline), VantorLabel::Tone::primary,
                                  VantorLabel::Lines::wrap, this);
    title->setObjectName(QStringLiteral("vantor.topReading.title"));
    VantorAccessibility::markHeading(title);
    stack->addWidget(title);
    // A present caption is shown even when it is empty.
    if (c.translationName()) {
        auto* name = new VantorLabel(*c.translationName(), VantorText::font(VantorTextStyle::caption),
                                     VantorLabel::Tone::secondary, VantorLabel::Lines::wrap, this);
        name->setObjectName(QStringLiteral("vantor.topReading.translationName"));
        // Reserves the height of one text line, so an empty caption still takes up its place.
        name->setMinimumHeight(name->fontMetrics().height());
        stack->addWidget(name);
    }
    if (VantorTopReadingActionPolicy::isBlank(c.previewText())) {
        auto* none = new VantorLabel(QStringLiteral("표시할 말씀 본문이 없습니다."), VantorText::font(VantorTextStyle::body),
                                     VantorLabel::Tone::secondary, VantorLabel::Lines::wrap, this);
        none->setObjectName(QStringLiteral("vantor.topReading.noPassage"));
        stack->addWidget(none);
    } else {
        // The area limits its own height, so a long passage scrolls inside it instead of
        // stretching the whole block.
        auto* area = new PassageArea(c.previewText(), c.readingSize(), this);
        area->setObjectName(QStringLiteral("vantor.topReading.passageArea"));
        stack->addWidget(area);
    }
    if (c.reference()) {
        auto* reference = new VantorLabel(*c.reference(), VantorText::font(VantorTextStyle::caption),
                                          VantorLabel::Tone::secondary, VantorLabel::Lines::wrap, this);
        reference->setObjectName(QStringLiteral("vantor.topReading.reference"));
        reference->setMinimumHeight(reference->fontMetrics().height());
        stack->addWidget(reference);
    }
    // The buttons start as children of this view and are moved into FittingButtons on the next
    // line, which then arranges them.
    const auto set = VantorTopReadingButtons::actionButtons(m_snapshot, m_chooseAnother, m_openFullReading, this);
    stack->addWidget(new FittingButtons(set.chooseAnother, set.openFullReading, this));
}

// Shared by the failed and unavailable states, which differ in wording, icon and whether a retry
// may be offered.
void VantorTopReadingView::buildStatus(const QString& title, const QString& detail, const QString& icon, bool offersRetry) {
    auto* stack = static_cast<QVBoxLayout*>(layout());
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    const QColor tint = palette().color(QPalette::WindowText);
    row->addWidget(VantorSymbols::label(icon, 16, tint, this), 0, Qt::AlignVCenter);
    auto* heading = new VantorLabel(title, VantorText::font(VantorTextStyle::headline), VantorLabel::Tone::primary,
                                    VantorLabel::Lines::wrap, this);
    heading->setObjectName(QStringLiteral("vantor.topReading.statusTitle"));
    row->addWidget(heading, 1, Qt::AlignVCenter);
    stack->addLayout(row);
    auto* line = new VantorLabel(detail, VantorText::font(VantorTextStyle::callout), VantorLabel::Tone::secondary,
                                 VantorLabel::Lines::wrap, this);
    line->setObjectName(QStringLiteral("vantor.topReading.statusDetail"));
    stack->addWidget(line);
    // Needs both the state's permission and a supplied action; for an unavailable snapshot a retry
    // action is ignored.
    if (offersRetry && m_retry) stack->addWidget(VantorTopReadingButtons::retryButton(m_retry, this), 0, Qt::AlignLeading);
}
