/*
 * Builds a single horizontal strip from the stored snapshot, once, during construction. build()
 * first places a spinner or a state icon, then branches on whether the snapshot has content. With
 * content it adds a column of captions, passage and buttons and returns; the other states fall
 * through to one line of text and, if a matching action was supplied, one button.
 */
#include "suite-ui/VantorTopReadingCompactView.h"

#include "suite-ui/VantorAccessibility.h"
#include "suite-ui/VantorActivityIndicator.h"
#include "suite-ui/VantorStyleTokens.h"
#include "suite-ui/VantorSymbols.h"
#include "suite-ui/VantorTextStyle.h"
#include "suite-ui/VantorTopReadingActionPolicy.h"
#include "suite-ui/VantorTopReadingButtons.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

VantorTopReadingCompactView::VantorTopReadingCompactView(VantorTopReadingSnapshot snapshot, Action chooseAnother,
                                                         Action openFullReading, Action openUnavailableFullReading,
                                                         Action retry, QWidget* parent)
    : QWidget(parent),
      m_snapshot(std::move(snapshot)),
      m_chooseAnother(std::move(chooseAnother)),
      m_openFullReading(std::move(openFullReading)),
      m_openUnavailableFullReading(std::move(openUnavailableFullReading)),
      m_retry(std::move(retry)) {
    // Runs in the body because build() reads the snapshot and tests which actions are empty, so
    // those members must already be set.
    build();
}

// The three empty actions mean an unavailable snapshot gets no button here, while a failed one
// still gets its retry if that action is set.
VantorTopReadingCompactView::VantorTopReadingCompactView(VantorTopReadingSnapshot snapshot, Action retry, QWidget* parent)
    : VantorTopReadingCompactView(std::move(snapshot), {}, {}, {}, std::move(retry), parent) {}

QString VantorTopReadingCompactView::stateIconName(const VantorTopReadingSnapshot& snapshot) {
    switch (snapshot.kind()) {
    case VantorTopReadingSnapshot::Case::preparing: return {};
    case VantorTopReadingSnapshot::Case::failed: return QStringLiteral("exclamationmark.triangle");
    case VantorTopReadingSnapshot::Case::unavailable:
    case VantorTopReadingSnapshot::Case::ready: return QStringLiteral("book.closed");
    }
    // Reached only for a value outside the enum. The switch has no default, so a compiler can warn
    // when a new case is left out.
    return {};
}

void VantorTopReadingCompactView::build() {
    setObjectName(QStringLiteral("vantor.topReading.compact"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(8);

    using Case = VantorTopReadingSnapshot::Case;
    const QColor secondary = VantorStyleTokens::secondary(palette());
    // Preparing is split off first because stateIconName() returns an empty name for it, which
    // gives no symbol to draw.
    if (m_snapshot.kind() == Case::preparing) {
        row->addWidget(new VantorActivityIndicator(14, this), 0, Qt::AlignVCenter);
    } else {
        const QColor tint = m_snapshot.kind() == Case::failed ? QColor(0xFF, 0x95, 0x00) : secondary;
        QWidget* icon = VantorSymbols::label(stateIconName(m_snapshot), 16, tint, this);
        icon->setObjectName(QStringLiteral("vantor.topReading.stateIcon"));
        row->addWidget(icon, 0, Qt::AlignVCenter);
    }

    // Content is non-null exactly for a ready snapshot, so this block is the ready branch. Its
    // return keeps the state line below from being added as well.
    if (const VantorTopReadingContent* c = m_snapshot.content()) {
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        // A widget rather than a bare layout, so that the captions can carry one accessible name
        // and one heading mark together.
        auto* caption = new QWidget(this);
        caption->setObjectName(QStringLiteral("vantor.topReading.caption"));
        auto* captionRow = new QHBoxLayout(caption);
        captionRow->setContentsMargins(0, 0, 0, 0);
        captionRow->setSpacing(4);
        // Gathers the shown captions in display order. With title "A", reference "B" and no
        // translation name, the accessible name becomes "A B".
        QStringList spoken{c->title()};
        captionRow->addWidget(new VantorLabel(c->title(), VantorText::font(VantorTextStyle::caption, QFont::DemiBold),
                                              VantorLabel::Tone::primary, VantorLabel::Lines::one, caption));
        // An absent and an empty caption are treated alike: neither adds a label or a spoken part,
        // so the joined name gets no stray space.
        if (c->reference() && !c->reference()->isEmpty()) {
            captionRow->addWidget(new VantorLabel(*c->reference(), VantorText::font(VantorTextStyle::caption),
                                                  VantorLabel::Tone::primary, VantorLabel::Lines::one, caption));
            spoken << *c->reference();
        }
        if (c->translationName() && !c->translationName()->isEmpty()) {
            captionRow->addWidget(new VantorLabel(*c->translationName(), VantorText::font(VantorTextStyle::caption),
                                                  VantorLabel::Tone::secondary, VantorLabel::Lines::one, caption));
            spoken << *c->translationName();
        }
        captionRow->addStretch(1);
        caption->setAccessibleName(spoken.join(QLatin1Char(' ')));
        VantorAccessibility::markHeading(caption);
        column->addWidget(caption);

        // A blank passage is replaced by a fixed sentence, while the button row below is still
        // added.
        if (VantorTopReadingActionPolicy::isBlank(c->previewText())) {
            column->addWidget(new VantorLabel(QStringLiteral("표시할 말씀 본문이 없습니다."), VantorText::font(VantorTextStyle::callout),
                                              VantorLabel::Tone::secondary, VantorLabel::Lines::one, this));
        } else {
            auto* passage = new VantorLabel(c->previewText(), VantorText::systemFont(c->readingSize()),
                                            VantorLabel::Tone::primary, VantorLabel::Lines::wrap, this);
            passage->setObjectName(QStringLiteral("vantor.topReading.passage"));
            passage->setAccessibleName(QStringLiteral("말씀 본문: ") + c->previewText());
            column->addWidget(passage);
        }
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addStretch(1);
        // Both returned pointers are used without a null test, so the helper has to supply two
        // buttons for any ready snapshot, including one whose actions are empty.
        const auto set = VantorTopReadingButtons::actionButtons(m_snapshot, m_chooseAnother, m_openFullReading, this);
        // Fixed in both directions holds each button at its size hint; the leading stretch takes
        // the spare width and pushes the pair to the trailing edge.
        set.chooseAnother->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        set.openFullReading->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        buttons->addWidget(set.chooseAnother);
        buttons->addWidget(set.openFullReading);
        column->addLayout(buttons);
        row->addLayout(column, 1);
        // The alignment can be set only after addLayout(), because the row looks the column up
        // among its own items.
        row->setAlignment(column, Qt::AlignVCenter);
        return;
    }

    QString text;
    // Stays null unless the state has an action of its own and the caller supplied it.
    QPushButton* button = nullptr;
    switch (m_snapshot.kind()) {
    case Case::preparing: text = QStringLiteral("말씀을 준비하고 있습니다…"); break;
    case Case::failed:
        text = m_snapshot.text();
        if (m_retry) button = VantorTopReadingButtons::retryButton(m_retry, this);
        break;
    case Case::unavailable:
        text = m_snapshot.text();
        // Uses its own action, separate from the one behind the ready state's button, so a caller
        // can offer full reading in one state and not in the other.
        if (m_openUnavailableFullReading) {
            button = VantorTopReadingButtons::make(QStringLiteral("전체 읽기"), QStringLiteral("선택한 말씀의 전체 본문을 엽니다."),
                                                   m_openUnavailableFullReading, this);
            button->setObjectName(QStringLiteral("vantor.topReading.openFullReading"));
        }
        break;
    // Ready has already returned above; the case only completes the switch.
    case Case::ready: break;
    }
    auto* state = new VantorLabel(text, VantorText::font(VantorTextStyle::callout), VantorLabel::Tone::secondary,
                                  VantorLabel::Lines::one, this);
    state->setObjectName(QStringLiteral("vantor.topReading.stateText"));
    row->addWidget(state, 0, Qt::AlignVCenter);
    // Keeps the text at the leading edge and moves the optional button to the trailing one.
    row->addStretch(1);
    if (button) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
}
