/*
 * Shows one search result as a card and turns it, together with the two checkboxes, into a
 * quotation with its citation. Control runs through refresh: it reads the stored result, looks up
 * the sermon in the model, resolves the selection and formats the citation, then fills the labels
 * and sets which controls are enabled. The buttons do not use the text shown; they hand the result
 * and the checkbox states to the model, which must accept them before anything is opened, copied
 * or inserted. The widgets are built once and refilled after that.
 */
#include "app/ui/corwell/CorwellSearchResultCard.h"

#include "host-automation/HostName.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/corwell/CorwellButtonRow.h"
#include "corwell/CorwellCitationFormatter.h"
#include "corwell/CorwellQuotationSelection.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

namespace {

// The label starts without text or parent; refresh supplies the text, and the layout it is added
// to gives it an owner.
QLabel* corwellCardText(QMDesign::TextStyle style, QMLabel::Tone tone, int weight = QFont::Normal) {
    auto* l = new QMLabel(QString(), style, tone, nullptr, weight);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return l;
}

QPushButton* corwellCardButton(const QString& text, const QString& icon, const QString& id) {
    auto* b = new QPushButton(text);
    b->setIcon(symbol(icon, b->palette().color(QPalette::ButtonText)));
    identify(b, id, text);
    return b;
}

}  // namespace

// The widgets must exist before the first refresh, which writes to them without null checks. The
// model is held by reference and has to outlive the card.
CorwellSearchResultCard::CorwellSearchResultCard(AppModel& model, CorwellSearchResult result,
                                                 std::function<void()> openPreview, QWidget* parent)
    : QFrame(parent), m_model(model), m_result(std::move(result)), m_openPreview(std::move(openPreview)) {
    build();
    refresh();
}

void CorwellSearchResultCard::build() {
    // The id goes into the identifiers of the card and its controls here and nowhere else.
    // setResult does not rename them, so a card must keep to results with the id it was built
    // with.
    const QString id = m_result.id();
    identify(this, QStringLiteral("corwell.quote.card.") + id, QString());
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(14, 14, 14, 14);
    v->setSpacing(12);
    m_title = corwellCardText(TextStyle::callout, QMLabel::Tone::primary, QFont::DemiBold);
    v->addWidget(m_title);

    auto* passage = new QVBoxLayout;
    passage->setSpacing(4);
    m_before = corwellCardText(TextStyle::caption, QMLabel::Tone::secondary);
    m_match = corwellCardText(TextStyle::body, QMLabel::Tone::primary, QFont::DemiBold);
    m_after = corwellCardText(TextStyle::caption, QMLabel::Tone::secondary);
    passage->addWidget(m_before);
    passage->addWidget(m_match);
    passage->addWidget(m_after);
    // The labels in the nested layout have no parent until this call, which hands them to the
    // card.
    v->addLayout(passage);

    auto* quote = new QVBoxLayout;
    quote->setSpacing(8);
    auto* rangeCaption = new QMLabel(QStringLiteral("인용 범위"), TextStyle::caption, QMLabel::Tone::primary, nullptr,
                                     QFont::DemiBold);
    quote->addWidget(rangeCaption);
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(16);
    m_includeBefore = new QCheckBox(QStringLiteral("앞 문장 포함"));
    m_includeAfter = new QCheckBox(QStringLiteral("뒤 문장 포함"));
    identify(m_includeBefore, QStringLiteral("corwell.quote.before.") + id, QStringLiteral("앞 문장 포함"));
    identify(m_includeAfter, QStringLiteral("corwell.quote.after.") + id, QStringLiteral("뒤 문장 포함"));
    for (QCheckBox* box : {m_includeBefore, m_includeAfter}) {
        box->setFont(QMDesign::font(TextStyle::callout));
        boxes->addWidget(box);
        // Toggling only redraws this card; the model's quotation stays.
        connect(box, &QCheckBox::toggled, this, &CorwellSearchResultCard::refresh);
    }
    boxes->addStretch(1);
    quote->addLayout(boxes);
    m_disclosure = new QToolButton;
    m_disclosure->setText(QStringLiteral("인용문과 출처 확인"));
    m_disclosure->setAccessibleName(QStringLiteral("인용문과 출처 확인"));
    m_disclosure->setCheckable(true);
    m_disclosure->setAutoRaise(true);
    m_disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_disclosure->setArrowType(Qt::RightArrow);
    m_disclosure->setFont(QMDesign::font(TextStyle::callout));
    quote->addWidget(m_disclosure);
    m_output = corwellCardText(TextStyle::callout, QMLabel::Tone::primary);
    m_output->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_output->setContentsMargins(0, 6, 0, 0);
    identify(m_output, QStringLiteral("corwell.quote.output.") + id, QStringLiteral("인용문과 출처"));
    // Matches the unchecked disclosure button and its right arrow. The toggled signal fires on a
    // change, not for the starting state, so that state is set by hand.
    m_output->hide();
    quote->addWidget(m_output);
    connect(m_disclosure, &QToolButton::toggled, this, [this](bool open) {
        m_disclosure->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_output->setVisible(open);
    });
    v->addLayout(quote);

    m_citation = corwellCardText(TextStyle::caption, QMLabel::Tone::secondary);
    v->addWidget(m_citation);

    m_locate = corwellCardButton(QStringLiteral("본문에서 보기"), QStringLiteral("text.magnifyingglass"),
                                 QStringLiteral("corwell.quote.locate.") + id);
    m_copy = corwellCardButton(QStringLiteral("인용문·출처 복사"), QStringLiteral("doc.on.doc"),
                               QStringLiteral("corwell.quote.copy.") + id);
    m_insert = corwellCardButton(QStringLiteral("%1에 인용").arg(hostName()), QStringLiteral("text.badge.plus"),
                                 QStringLiteral("corwell.quote.insert.") + id);
    m_insert->setDefault(true);
    connect(m_locate, &QPushButton::clicked, this, &CorwellSearchResultCard::showPassage);
    connect(m_copy, &QPushButton::clicked, this, &CorwellSearchResultCard::copyQuotation);
    connect(m_insert, &QPushButton::clicked, this, &CorwellSearchResultCard::insertQuotation);
    v->addWidget(new CorwellButtonRow({m_locate}, {m_copy, m_insert}, 10));
}

void CorwellSearchResultCard::setResult(const CorwellSearchResult& result) {
    // An equal result leaves the card as it is, so a list refreshed with the same values does not
    // undo the user's checkbox choices.
    if (result == m_result) return;
    m_result = result;
    {
        // Without the blockers each box that was on would emit toggled and run refresh, the first
        // time with the other box possibly still on. They end with this scope, before the single
        // refresh below, so later clicks are heard again.
        const QSignalBlocker b1(m_includeBefore), b2(m_includeAfter);
        m_includeBefore->setChecked(false);
        m_includeAfter->setChecked(false);
    }
    refresh();
}

// Safe to call repeatedly: it derives everything shown from the result, the model and the
// checkboxes, and leaves the checkboxes' checked state and the model's quotation alone.
void CorwellSearchResultCard::refresh() {
    const CorwellSearchResult& r = m_result;
    m_title->setText(QStringLiteral("[") + QString::number(r.sermonNumber) + QStringLiteral("번] : ") + r.koreanTitle);
    // With a context the match stands between its neighbours, and an empty neighbour is hidden so
    // that it leaves no gap. Without one the snippet takes the place of the match in normal
    // weight. Both branches set font and visibility, since setResult can move a card from one case
    // to the other.
    if (r.context) {
        m_before->setText(r.context->before);
        m_match->setText(r.context->match);
        m_after->setText(r.context->after);
        m_before->setVisible(!r.context->before.isEmpty());
        m_after->setVisible(!r.context->after.isEmpty());
        m_match->setFont(QMDesign::font(TextStyle::body, QFont::DemiBold));
    } else {
        m_match->setText(r.snippet);
        m_match->setFont(QMDesign::font(TextStyle::body));
        m_before->hide();
        m_after->hide();
    }
    // A box can be used only when there is a neighbouring sentence to add.
    m_includeBefore->setEnabled(r.context && !r.context->before.isEmpty());
    m_includeAfter->setEnabled(r.context && !r.context->after.isEmpty());

    // Worked out again on every redraw: the checkboxes, the collection and the citation
    // settings may all have changed.
    const CorwellSermon* sermon = m_model.corwellService ? m_model.corwellService->sermon(r.sermonNumber) : nullptr;
    // Stays empty without a data pack, without the sermon in the collection, or when resolve finds
    // no quotation. The citation, the output text and the buttons all depend on it.
    std::optional<CorwellQuotationSelection> selection;
    if (m_model.hasVantorPack() && sermon)
        selection = CorwellQuotationSelection::resolve(r, *sermon, m_includeBefore->isChecked(), m_includeAfter->isChecked());
    QString citation;
    if (sermon && selection)
        citation = CorwellCitationFormatter::citation(*sermon, selection->page, m_model.corwellCitationPreferences());
    // The quotation, a line break, then the citation. On failure the member stays empty while the
    // label shows a message, so outputText() never returns that message as if it were a quotation.
    m_outputText = sermon && selection ? selection->text + u'\n' + citation : QString();
    m_output->setText(m_outputText.isEmpty() ? QStringLiteral("원문을 확인하지 못했습니다. 다시 검색해 주세요.") : m_outputText);
    m_citation->setText(citation);
    m_citation->setVisible(sermon && selection);

    const bool busy = m_model.isBusy();
    // Disables the checkboxes and the disclosure button too while the model is busy. The three
    // buttons also need a selection, so they can stay disabled after the card itself is enabled
    // again.
    setEnabled(!busy);
    for (QPushButton* b : {m_locate, m_copy, m_insert}) b->setEnabled(!busy && selection.has_value());
}

// The model's quotation is prepared first, so the preview opens on this passage. If preparation
// fails, or no callback was given, no window opens.
void CorwellSearchResultCard::showPassage() {
    if (m_model.corwell().prepareCorwellSearchQuotation(m_result, m_includeBefore->isChecked(), m_includeAfter->isChecked()) &&
        m_openPreview)
        m_openPreview();
}

// Copying takes the quotation from the model, so it must follow a successful preparation;
// otherwise it could act on an earlier one.
void CorwellSearchResultCard::copyQuotation() {
    if (m_model.corwell().prepareCorwellSearchQuotation(m_result, m_includeBefore->isChecked(), m_includeAfter->isChecked()))
        m_model.corwell().copyCorwellQuotation();
}

void CorwellSearchResultCard::insertQuotation() {
    // The checkboxes as they stand at the click; the preparation runs inside the task.
    [](AppModel* model, CorwellSearchResult result, bool before, bool after) -> Task<void> {
        // The lambda captures nothing, because its closure is gone once the call expression ends
        // while the coroutine may still be suspended. Its parameters are copied into the coroutine
        // frame, so the task does not depend on the card or on later checkbox changes; the model
        // must outlive it.
        if (!model->corwell().prepareCorwellSearchQuotation(result, before, after)) co_return;
        co_await model->corwell().insertCorwellQuotation();
    }(&m_model, m_result, m_includeBefore->isChecked(), m_includeAfter->isChecked());
}

void CorwellSearchResultCard::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The 1-pixel pen is centred on the path, so half a pixel of inset keeps the outline inside
    // the widget. At a width of 200 the path runs from 0.5 to 199.5 and the stroke covers 0 to
    // 200.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const QColor secondaryColour = secondary(palette());
    p.fillPath(shape, withAlpha(secondaryColour, 0.06));
    p.setPen(QPen(withAlpha(secondaryColour, 0.2), 1));
    p.drawPath(shape);
    QFrame::paintEvent(event);
}

}  // namespace qm
