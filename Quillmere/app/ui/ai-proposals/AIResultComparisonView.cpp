/*
 * Shows a pending AI result next to its original text and lets the user choose suggestions, copy,
 * apply, discard or close. The model owns the result, the chosen suggestions and the busy state;
 * the view itself keeps little more than the key of the rows it has built and a size limit. User
 * actions call the model, and the model's change signals lead back to refresh, which sets the
 * widgets from the model's current values. Escape, the close button, discarding and a completed
 * apply all end in dismiss.
 */
#include "app/ui/ai-proposals/AIResultComparisonView.h"

#include "host-automation/HostName.h"

#include "app/AppModel.h"
#include "app/ui/components/QMCard.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMSectionHeading.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qm {

namespace {

// Marks what removes something: the discard button and the deletion suggestions.
const QColor kComparisonRed(255, 59, 48);

// Plain text format matters because the labels show document and AI text: a piece such as "<b>"
// must appear as written and not be read as markup.
QLabel* comparisonLabel(const QString& text, QMDesign::TextStyle style, QWidget* parent, int weight = QFont::Normal) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(QMDesign::font(style, weight));
    return l;
}

// Labels draw with WindowText and push buttons with ButtonText; setting both lets one helper serve
// either kind.
void comparisonColour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

// autoDefault is off so that Enter in a surrounding dialog does not press one of these buttons
// just because it has focus.
QPushButton* comparisonButton(const QString& title, const QString& identifier, QWidget* parent) {
    auto* b = new QPushButton(title, parent);
    b->setObjectName(identifier);
    b->setAccessibleName(title);
    b->setAutoDefault(false);
    return b;
}

// A titled column: the title, then a card holding a selectable, scrolling text.
QWidget* comparisonColumn(const QString& title, QTextEdit** text, QWidget* parent) {
    // The caller gets the whole column back, so title and card can be hidden together, and
    // receives the inner text view through the out parameter.
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(comparisonLabel(title, QMDesign::TextStyle::headline, column, QFont::DemiBold));
    auto* card = new QMCard(column);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(1, 1, 1, 1);
    auto* view = new QTextEdit(card);
    view->setReadOnly(true);
    view->setAcceptRichText(false);
    view->setFrameShape(QFrame::NoFrame);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->document()->setDocumentMargin(14);
    view->setFont(QMDesign::font(QMDesign::TextStyle::body));
    view->viewport()->setAutoFillBackground(false);
    view->setAccessibleName(title);
    cardLayout->addWidget(view);
    layout->addWidget(card, 1);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    *text = view;
    return column;
}

// Identifies a suggestion list by its content. Changing "big" to "small" in "the big cat" gives
// "the big cat", 0x1F, "big", 0x1E, "rsmall", 0x1F; a deletion has "d" in place of "r". The
// selected indices are left out on purpose, so ticking a box does not change the key and the rows
// stay.
QString suggestionsKey(const AISuggestionSelection& s) {
    QString key = s.original + u'\x1f';
    for (const auto& e : s.suggestions)
        key += e.original + u'\x1e' + (e.action == AIEditSuggestion::Action::delete_ ? u'd' : u'r') +
               e.replacement.value_or(QString()) + u'\x1f';
    return key;
}

}  // namespace

AIResultComparisonView::AIResultComparisonView(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    QMDesign::identify(this, QStringLiteral("scrivel.aiResult.view"), QStringLiteral("AI 결과 비교"));
    setAutoFillBackground(true);
    QPalette canvas = palette();
    canvas.setColor(QPalette::Window, QMDesign::canvas(palette()));
    setPalette(canvas);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);
    m_heading = new QMSectionHeading(QString(), QString(), this);
    layout->addWidget(m_heading);

    // The checklist of an inline proposal's suggestions.
    m_checklist = new QWidget(this);
    m_checklist->setObjectName(QStringLiteral("scrivel.aiResult.suggestions"));
    auto* checklist = new QVBoxLayout(m_checklist);
    checklist->setContentsMargins(0, 0, 0, 0);
    checklist->setSpacing(10);
    auto* header = new QHBoxLayout;
    m_count = comparisonLabel(QString(), QMDesign::TextStyle::headline, m_checklist, QFont::DemiBold);
    m_count->setWordWrap(false);
    m_selectAll = comparisonButton(QStringLiteral("전체 선택"), QStringLiteral("scrivel.aiResult.selectAll"), m_checklist);
    m_deselectAll = comparisonButton(QStringLiteral("전체 해제"), QStringLiteral("scrivel.aiResult.deselectAll"), m_checklist);
    header->addWidget(m_count);
    header->addStretch(1);
    header->addWidget(m_selectAll);
    header->addWidget(m_deselectAll);
    checklist->addLayout(header);
    auto* listCard = new QMCard(m_checklist);
    // The fixed height makes a long list scroll inside its card instead of taking room from the
    // text columns below.
    listCard->setFixedHeight(150);
    auto* listCardLayout = new QVBoxLayout(listCard);
    listCardLayout->setContentsMargins(1, 1, 1, 1);
    auto* scroll = new QScrollArea(listCard);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_rows = new QWidget(scroll);
    m_rows->setAutoFillBackground(false);
    m_rowLayout = new QVBoxLayout(m_rows);
    m_rowLayout->setContentsMargins(12, 12, 12, 12);
    m_rowLayout->setSpacing(12);
    // The stretch keeps a short list at the top. rebuildRows empties the layout, this item
    // included, and adds a new one after the last row.
    m_rowLayout->addStretch(1);
    scroll->setWidget(m_rows);
    listCardLayout->addWidget(scroll);
    checklist->addWidget(listCard);
    m_selectionNote = comparisonLabel(QString(), QMDesign::TextStyle::caption, m_checklist);
    comparisonColour(m_selectionNote, QMDesign::secondary(palette()));
    checklist->addWidget(m_selectionNote);
    layout->addWidget(m_checklist);

    m_wholeNote = comparisonLabel(QStringLiteral("전체 결과 · 이 응답은 개별 수정 선택 없이 한 번에 표시됩니다."),
                                  QMDesign::TextStyle::caption, this);
    comparisonColour(m_wholeNote, QMDesign::secondary(palette()));
    layout->addWidget(m_wholeNote);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    m_originalColumn = comparisonColumn(QStringLiteral("원문"), &m_originalText, this);
    QTextEdit* result = nullptr;
    auto* resultColumn = comparisonColumn(QStringLiteral("AI 결과"), &result, this);
    m_resultText = result;
    m_originalText->setObjectName(QStringLiteral("scrivel.aiResult.original"));
    m_resultText->setObjectName(QStringLiteral("scrivel.aiResult.result"));
    columns->addWidget(m_originalColumn, 1);
    columns->addWidget(resultColumn, 1);
    layout->addLayout(columns, 1);

    auto* buttons = new QHBoxLayout;
    m_discard = comparisonButton(QStringLiteral("보관 결과 지우기"), QStringLiteral("scrivel.aiResult.discard"), this);
    comparisonColour(m_discard, kComparisonRed);
    m_close = comparisonButton(QStringLiteral("닫기"), QStringLiteral("scrivel.aiResult.close"), this);
    m_copy = comparisonButton(QStringLiteral("결과 복사"), QStringLiteral("scrivel.aiResult.copy"), this);
    m_apply = comparisonButton(QString(), QStringLiteral("scrivel.aiResult.apply"), this);
    const QColor accent = QMDesign::accent(palette());
    // The disabled colours carry alpha, so they are written as HexArgb; plain name() would drop it
    // and leave them opaque.
    m_apply->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px;"
                                          " padding: 5px 14px; }"
                                          "QPushButton:disabled { background: %2; color: %3; }")
                               .arg(accent.name(), QMDesign::withAlpha(accent, 0.35).name(QColor::HexArgb),
                                    QColor(255, 255, 255, 190).name(QColor::HexArgb)));
    buttons->addWidget(m_discard);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_apply);
    layout->addLayout(buttons);

    // A plain QWidget has no Escape handling of its own. The context limits the shortcut to focus
    // in this view or its children, the read-only text views included.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &AIResultComparisonView::dismiss);
    connect(m_close, &QPushButton::clicked, this, &AIResultComparisonView::dismiss);
    // dismiss does not touch the model, so the result has to be dropped explicitly before closing.
    // The close button skips that step.
    connect(m_discard, &QPushButton::clicked, this, [this] {
        m_model.dismissPendingAIResult();
        dismiss();
    });
    connect(m_copy, &QPushButton::clicked, this, [this] { m_model.copyPendingAIResult(); });
    connect(m_apply, &QPushButton::clicked, this, &AIResultComparisonView::apply);
    // The check boxes are not set here; they follow when refresh next reads the selection from the
    // model.
    connect(m_selectAll, &QPushButton::clicked, this, [this] { m_model.selectAllPendingAISuggestions(true); });
    connect(m_deselectAll, &QPushButton::clicked, this, [this] { m_model.selectAllPendingAISuggestions(false); });

    // The loop works because these signals share one signature, so their member pointers have the
    // same type. A signal with other parameters needs its own connect.
    for (auto signal : {&AppModel::pendingAIProposalChanged, &AppModel::pendingAITitleChanged,
                        &AppModel::pendingAITextChanged, &AppModel::pendingAIOriginalChanged,
                        &AppModel::canApplyPendingAIResultChanged, &AppModel::isBusyChanged})
        connect(&model, signal, this, &AIResultComparisonView::refresh);
    refresh();
}

// Decides both the wording of the apply button and which model call apply makes, so the two agree.
// Without a pending proposal it is false.
bool AIResultComparisonView::usesCurrentSelection() const {
    const auto& pending = m_model.pendingAIProposal();
    return pending && pending->currentSelectionToken.has_value();
}

// The signal goes out first and serves any host; the reject only takes effect when the view sits
// inside a QDialog. A host that embeds the view elsewhere has to react to dismissed itself.
void AIResultComparisonView::dismiss() {
    emit dismissed();
    if (auto* dialog = qobject_cast<QDialog*>(window()); dialog && static_cast<QWidget*>(dialog) != this) dialog->reject();
}

void AIResultComparisonView::apply() {
    // The choice is made at the click; the sheet closes only when the model let the result go.
    const bool current = usesCurrentSelection();
    // The lambda captures nothing and takes parameters instead: they are copied into the
    // coroutine's frame, while captures would live in the temporary lambda object, which is gone
    // after this statement. The QPointer turns null if the view is destroyed during the wait. The
    // model is a raw pointer and must outlive the task.
    [](QPointer<AIResultComparisonView> view, AppModel* model, bool current) -> Task<void> {
        if (current) co_await model->applyPendingAIToCurrentSelection();
        else co_await model->applyPendingAIResult();
        // An empty title is the sign that the model no longer holds a result. If it is still set,
        // the view stays open with the result on show.
        if (view && model->pendingAITitle().isEmpty()) view->dismiss();
    }(QPointer<AIResultComparisonView>(this), &m_model, current);
}

// Each run starts from the view's own font and overrides only what it specifies, so attributes do
// not leak from one run into the next. Ranges are used as QString offsets, that is, in UTF-16
// units.
void AIResultComparisonView::showAttributedText(QTextEdit* view, const AttributedText& text) {
    view->clear();
    QTextCursor cursor(view->document());
    const QFont base = view->font();
    for (const auto& run : text.runs()) {
        const TextAttributes& a = *run.attributes;
        QTextCharFormat format;
        QFont font = base;
        if (a.font) {
            // The view's family follows as a fallback for when the run's family is not installed.
            if (!a.font->family.isEmpty()) font.setFamilies({a.font->family, base.family()});
            if (a.font->pointSize > 0) font.setPointSizeF(a.font->pointSize);
            font.setBold(a.font->bold);
            font.setItalic(a.font->italic);
        }
        format.setFont(font);
        if (a.foregroundColor)
            format.setForeground(QColor(a.foregroundColor->red, a.foregroundColor->green, a.foregroundColor->blue,
                                        a.foregroundColor->alpha));
        // Zero means no line; every other style is drawn as one plain underline, and strikethrough
        // is treated the same way.
        if (a.underlineStyle && *a.underlineStyle != 0) format.setFontUnderline(true);
        if (a.strikethroughStyle && *a.strikethroughStyle != 0) format.setFontStrikeOut(true);
        // An attachment has no picture here; its place holder character is left out.
        QString piece = text.string().mid(run.range.location, run.range.length);
        piece.remove(QChar(0xFFFC));
        cursor.insertText(piece, format);
    }
    // Inserting at the start pushes the view's own cursor along to the end, so it is moved back to
    // show the text from the top.
    view->moveCursor(QTextCursor::Start);
}

void AIResultComparisonView::rebuildRows(const AISuggestionSelection& selection) {
    const QString key = suggestionsKey(selection);
    // refresh calls this on each model change. Keeping the rows while the list is the same
    // preserves keyboard focus and scroll position, also while a row's own click is being handled.
    if (m_rowsBuilt && key == m_rowsKey) return;
    m_rowsBuilt = true;
    m_rowsKey = key;
    // A layout item does not own its widget, so both are released separately. deleteLater is
    // needed because the rebuild can be reached from the click of a check box in one of these
    // rows, which must outlive its own signal.
    while (m_rowLayout->count() > 0) {
        QLayoutItem* item = m_rowLayout->takeAt(0);
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    // These pointers belong to the rows just scheduled for deletion, and refresh walks this list,
    // so it has to be emptied with them.
    m_toggles.clear();
    for (int i = 0; i < int(selection.suggestions.size()); ++i) {
        const AIEditSuggestion& s = selection.suggestions[size_t(i)];
        const bool deletion = s.action == AIEditSuggestion::Action::delete_;
        auto* row = new QWidget(m_rows);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(8);
        auto* toggle = new QCheckBox(row);
        // Object names and spoken numbers count from 1, while the model is addressed from 0:
        // suggestion.1 belongs to index 0.
        toggle->setObjectName(QStringLiteral("scrivel.aiResult.suggestion.%1").arg(i + 1));
        // arg is applied before the document text is appended, so a "%1" inside that text is left
        // alone.
        toggle->setAccessibleName(QStringLiteral("수정 제안 %1, 원문 ").arg(i + 1) + s.original + QStringLiteral(", ") +
                                  (deletion ? QStringLiteral("삭제") : s.replacement.value_or(QString())));
        rowLayout->addWidget(toggle, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* original = comparisonLabel(QStringLiteral("원문: ") + s.original, QMDesign::TextStyle::callout, row);
        original->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* change = comparisonLabel(deletion ? QStringLiteral("삭제 제안")
                                                : QStringLiteral("수정: ") + s.replacement.value_or(QString()),
                                       QMDesign::TextStyle::callout, row);
        change->setTextInteractionFlags(Qt::TextSelectableByMouse);
        comparisonColour(change, deletion ? kComparisonRed : QMDesign::accent(palette()));
        texts->addWidget(original);
        texts->addWidget(change);
        rowLayout->addLayout(texts, 1);
        // clicked comes only from the user, so the setChecked calls in refresh cannot loop back
        // into the model. The captured index stays valid because a changed list gets new rows.
        connect(toggle, &QCheckBox::clicked, this, [this, i](bool on) {
            m_model.setPendingAISuggestionSelected(on, i);
            refresh();  // a refused change shows the model's value again
        });
        m_rowLayout->addWidget(row);
        m_toggles << toggle;
    }
    m_rowLayout->addStretch(1);
}

// Takes everything from the model and relies on no earlier call, so it may run at any time and
// repeatedly.
void AIResultComparisonView::refresh() {
    const auto& pending = m_model.pendingAIProposal();
    const bool busy = m_model.isBusy();
    const bool canApply = m_model.canApplyPendingAIResult();
    const bool current = usesCurrentSelection();

    const QString title = m_model.pendingAITitle();
    m_heading->titleLabel()->setText(title.isEmpty() ? QStringLiteral("보관된 AI 결과") : title);
    // Three cases: the result can replace the current selection, it can be shown as a proposal in
    // the document, or it cannot be applied and is only there to read and copy.
    m_heading->subtitleLabel()->setText(
        canApply && current
            ? QStringLiteral("원문과 결과를 비교하세요. 같은 %1 문서에서 원문을 선택한 상태로 적용하면 현재 선택한 글을 다시 확인하고 바꿉니다.").arg(hostName())
        : canApply ? QStringLiteral("원문과 결과를 확인한 뒤 %1에 제안을 표시하세요. 문서가 바뀌면 적용을 중단합니다.").arg(hostName())
                   : QStringLiteral("현재 문서에 적용할 수 없는 결과입니다. 필요한 내용을 확인하고 복사하세요."));

    // With a proposal, either the checklist or the whole-result note is visible; without one,
    // neither is.
    const bool hasSelection = pending && pending->selection.has_value();
    m_checklist->setVisible(hasSelection);
    m_wholeNote->setVisible(pending && !hasSelection);
    if (hasSelection) {
        const AISuggestionSelection& selection = *pending->selection;
        // Has to precede the loop over m_toggles below, which relies on toggle i standing for
        // suggestion i.
        rebuildRows(selection);
        const auto n = qlonglong(selection.suggestions.size());
        const auto chosen = qlonglong(selection.selectedIndices.size());
        // With five suggestions and indices 0 and 2 selected, this reads 2/5.
        m_count->setText(QStringLiteral("수정 제안 %1/%2개 선택").arg(chosen).arg(n));
        m_selectionNote->setText(chosen == 0
                                     ? QStringLiteral("선택한 제안이 없어 원문을 유지합니다. %1에 표시할 내용이 없습니다.").arg(hostName())
                                     : QStringLiteral("선택한 제안만 아래 결과와 %1의 괄호·취소선 표시에 반영됩니다.").arg(hostName()));
        for (int i = 0; i < m_toggles.size(); ++i) {
            const QSignalBlocker block(m_toggles[i]);
            m_toggles[i]->setChecked(selection.selectedIndices.count(i) > 0);
        }
        // Disabling the container also disables the select buttons and each check box inside it.
        m_checklist->setEnabled(!busy);
    }

    const QString original = m_model.pendingAIOriginal();
    // With no original text the column disappears and the result takes the full width.
    m_originalColumn->setVisible(!original.isEmpty());
    // Rewriting equal text would lose the reader's scroll position and text selection.
    if (m_originalText->toPlainText() != original) m_originalText->setPlainText(original);
    // Formatted text takes precedence; the plain text is used only when there is none.
    if (pending && !pending->attributedText.isEmpty()) {
        showAttributedText(m_resultText, pending->attributedText);
    } else {
        // An empty result is shown as a sentence about full deletion. That sentence exists only in
        // the view: the copy button goes by the model's text and stays disabled.
        const QString text = m_model.pendingAIText();
        m_resultText->setPlainText(text.isEmpty()
                                       ? QStringLiteral("전체 삭제 제안입니다. 원문 보호를 위해 자동 적용하지 않습니다.")
                                       : text);
    }

    m_copy->setEnabled(!busy && !m_model.pendingAIText().isEmpty());
    const QString applyTitle = current ? QStringLiteral("현재 선택한 원문에 적용") : QStringLiteral("%1에 제안 표시").arg(hostName());
    m_apply->setText(applyTitle);
    m_apply->setAccessibleName(applyTitle);
    // Being busy blocks copying and applying, but discard and close remain available.
    m_apply->setEnabled(!busy && canApply);
    const QSize size(sheetWidth, hasSelection ? sheetHeightWithSuggestions : sheetHeight);
    // boundedTo takes the smaller width and the smaller height separately: a 900 by 700 sheet in a
    // room of 800 by 1000 becomes 800 by 700. Until a room is set, the default QSize is invalid
    // and no limit applies.
    setFixedSize(m_screenRoom.isValid() ? size.boundedTo(m_screenRoom) : size);
}

// The size is worked out in refresh, so a new limit takes effect through it. Passing an invalid
// size removes the limit.
void AIResultComparisonView::setScreenRoom(QSize room) {
    m_screenRoom = room;
    refresh();
}

}  // namespace qm
