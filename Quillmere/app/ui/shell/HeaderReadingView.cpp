/*
 * Turns the model's verse state into a row of widgets. Three model signals lead to one refresh,
 * which throws the old row away, takes a new snapshot and builds the row again from it. Nothing
 * inside the row survives a refresh, so lasting state belongs in the model or in the members
 * outside it.
 */
#include "app/ui/shell/HeaderReadingView.h"

#include "app/AppModel.h"
#include "app/ui/components/BusySpinner.h"
#include "app/ui/shell/HeaderReadingSnapshot.h"
#include "app/ui/components/QMDesign.h"
#include <QLabel>
#include "app/ui/components/QMLabel.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

// The model is kept by reference and must outlive the view. The retry hook is copied and may be
// empty.
HeaderReadingView::HeaderReadingView(const WindowContext& context, QWidget* parent)
    : QWidget(parent), m_model(*context.model), m_retry(context.actions.refreshHeaderBibleVerseTranslation) {
    QMDesign::identify(this, QStringLiteral("scrivel.header.reading"), QStringLiteral("오늘의 말씀"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 6, 0, 6);
    m_row->setSpacing(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The braced list needs one pointer type for its entries, so a signal with other parameters
    // would have to be connected separately.
    for (auto signal : {&AppModel::headerBibleLoadingStateChanged, &AppModel::headerBibleResolvedContentChanged,
                        &AppModel::headerBibleTextSizeChanged})
        connect(&m_model, signal, this, &HeaderReadingView::refresh);
    // The signals report changes only, so the first row has to be drawn here.
    refresh();
}

void HeaderReadingView::refresh() {
    // Deleting the container takes its layout and child widgets along and removes it from the
    // outer row. On the first call the pointer is null and the delete does nothing.
    delete m_content;
    m_content = new QWidget(this);
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_row->addWidget(m_content, 1);

    // One snapshot serves the whole pass, so the symbol, the text and the buttons agree on the
    // state.
    const auto s = HeaderReadingSnapshot::make(m_model.headerBibleLoadingState(), m_model.headerBibleResolvedContent(),
                                               m_model.headerBibleTextSize());
    using State = HeaderReadingSnapshot::State;
    const QColor secondary = QMDesign::secondary(palette());
    switch (s.state) {
    case State::preparing: row->addWidget(new BusySpinner(14, m_content), 0, Qt::AlignVCenter); break;
    case State::failed:
        row->addWidget(QMDesign::symbolLabel(QStringLiteral("exclamationmark.triangle"), 16, QColor(0xF0, 0x8C, 0x00), m_content),
                       0, Qt::AlignVCenter);
        break;
    // Covers both ready and unavailable: a missing verse gets the same book symbol, and only its
    // text tells the difference.
    default: row->addWidget(QMDesign::symbolLabel(QStringLiteral("book.closed"), 16, secondary, m_content), 0, Qt::AlignVCenter);
    }

    if (s.state != State::ready) {
        // A preparing snapshot carries no message, so its text is supplied here.
        const QString text = s.state == State::preparing ? QStringLiteral("말씀을 준비하고 있습니다…") : s.message;
        auto* label = new QMLabel(text, QMDesign::TextStyle::callout, QMLabel::Tone::secondary, m_content);
        row->addWidget(label, 0, Qt::AlignVCenter);
        row->addStretch(1);
        // The button appears only for a failure and only when there is a hook to call; an
        // unavailable verse shows its reason alone.
        if (s.state == State::failed && m_retry) {
            auto* retry = new QPushButton(QStringLiteral("다시 시도"), m_content);
            QMDesign::identify(retry, QStringLiteral("scrivel.header.reading.retry"), QStringLiteral("다시 시도"));
            retry->setToolTip(QStringLiteral("말씀 불러오기를 다시 시도합니다."));
            retry->setAutoDefault(false);
            connect(retry, &QPushButton::clicked, this, [this] { m_retry(); });
            row->addWidget(retry, 0, Qt::AlignVCenter);
        }
        return;
    }

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* caption = new QHBoxLayout;
    caption->setSpacing(4);
    caption->addWidget(new QMLabel(s.title, QMDesign::TextStyle::caption, QMLabel::Tone::primary, m_content, QFont::DemiBold));
    // Empty parts are left out altogether, so they add no label and no extra 4-pixel gap to the
    // caption.
    if (!s.reference.isEmpty())
        caption->addWidget(new QMLabel(s.reference, QMDesign::TextStyle::caption, QMLabel::Tone::primary, m_content));
    if (!s.translationName.isEmpty())
        caption->addWidget(new QMLabel(s.translationName, QMDesign::TextStyle::caption, QMLabel::Tone::secondary, m_content));
    caption->addStretch(1);
    column->addLayout(caption);
    auto* passage = new QMLabel(s.previewText, QMDesign::TextStyle::body, QMLabel::Tone::primary, m_content);
    // The size from the snapshot replaces that of the body style.
    passage->setFont(QMDesign::systemFont(s.readingSize));
    passage->setWordWrap(true);
    passage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    passage->setAccessibleName(QStringLiteral("말씀 본문: ") + s.previewText);
    column->addWidget(passage);
    // The stretch gives the column the width that the symbol and the buttons leave over, and the
    // passage wraps within it.
    row->addLayout(column, 1);
    // Neither action applies to the day's verse: shown, but disabled.
    for (const auto& [title, hint] : {std::pair{QStringLiteral("다른 말씀"), QStringLiteral("새로운 말씀을 선택합니다.")},
                                      std::pair{QStringLiteral("전체 읽기"), QStringLiteral("선택한 말씀의 전체 본문을 엽니다.")}}) {
        auto* b = new QPushButton(title, m_content);
        b->setAccessibleName(title);
        b->setAccessibleDescription(hint);
        b->setEnabled(false);
        b->setAutoDefault(false);
        row->addWidget(b, 0, Qt::AlignVCenter);
    }
}

}  // namespace qm
