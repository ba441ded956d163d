/*
 * Builds the modal citation dialog and keeps it in step with a shared DoctrineCitationFlow. The
 * flow holds the state: its changed signal runs refresh(), which rewrites texts, visibility and
 * button states from it, while copy and apply start tasks on the flow instead of touching the
 * widgets. Closing runs two ways: reject() is the user's and also dismisses the flow,
 * closeForFlow() is the flow's and just hides the dialog. Both raise m_closing so the owner can
 * tell that a close is already under way.
 */
#include "doctrine-ui/DoctrineDisciplineView/DoctrineCitationSheet.h"

#include "doctrine-ui/DoctrineCitationFlow.h"
#include "doctrine-ui/DoctrineDisciplineView/DoctrineViewSupport.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace doctrine {

namespace {

// Takes a label made without a parent, since setWidget() reparents it to the scroll area. The
// label is stretched to fill the viewport, so top alignment keeps a short text from sitting
// halfway down. The permanent scroll bar keeps the viewport width the same as the text grows.
QScrollArea* citationSheetScroll(QLabel* content, QWidget* parent) {
    content->setTextInteractionFlags(Qt::TextSelectableByMouse);
    content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(content);
    return scroll;
}

}  // namespace

DoctrineCitationSheet::DoctrineCitationSheet(std::shared_ptr<DoctrineCitationFlow> flow, QWidget* parent)
    : QDialog(parent), m_flow(std::move(flow)) {
    setWindowTitle(QStringLiteral("인용 미리보기"));
    setAccessibleName(QStringLiteral("인용 미리보기"));
    setModal(true);
    resize(620, 560);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(doctrineLabel(QStringLiteral("인용 미리보기"), this, DoctrineViewTextStyle::title2, true));

    m_details = new QWidget(this);
    auto* details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(12);
    m_targetHeading = doctrineLabel(QString(), m_details, DoctrineViewTextStyle::headline);
    m_documentName = doctrineLabel(QString(), m_details);
    m_targetDescription = doctrineLabel(QString(), m_details);
    doctrineSetSecondary(m_targetDescription);
    m_replacedCaption = doctrineLabel(QStringLiteral("교체할 내용"), m_details, DoctrineViewTextStyle::caption, true);
    m_replacedText = doctrineLabel(QString(), nullptr);
    m_replacedScroll = citationSheetScroll(m_replacedText, m_details);
    m_replacedScroll->setMaximumHeight(100);
    m_replacedScroll->setAccessibleName(QStringLiteral("교체할 내용"));
    m_pendingTarget = doctrineLabel(QString(), m_details);
    doctrineSetSecondary(m_pendingTarget);
    for (QWidget* w : {static_cast<QWidget*>(m_targetHeading), static_cast<QWidget*>(m_documentName),
                       static_cast<QWidget*>(m_targetDescription), static_cast<QWidget*>(m_replacedCaption),
                       static_cast<QWidget*>(m_replacedScroll), static_cast<QWidget*>(m_pendingTarget)})
        details->addWidget(w);
    auto* divider = new QFrame(m_details);
    divider->setFrameShape(QFrame::HLine);
    details->addWidget(divider);
    m_citationText = doctrineLabel(QString(), nullptr);
    auto* textScroll = citationSheetScroll(m_citationText, m_details);
    textScroll->setAccessibleName(QStringLiteral("인용할 내용"));
    details->addWidget(textScroll, 1);
    m_message = doctrineLabel(QString(), m_details);
    doctrineSetSecondary(m_message);
    details->addWidget(m_message);

    auto* row = new QHBoxLayout;
    m_close = new QPushButton(QStringLiteral("닫기"), m_details);
    m_copy = new QPushButton(QStringLiteral("인용 복사"), m_details);
    m_apply = new QPushButton(QStringLiteral("문서에 적용"), m_details);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take Return away from the apply button.
    m_close->setAutoDefault(false);
    m_copy->setAutoDefault(false);
    m_apply->setAutoDefault(false);
    m_apply->setDefault(true);  // Return applies, and only while the button is enabled
    m_spinner = new QProgressBar(m_details);
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setMaximumWidth(60);
    m_spinner->setAccessibleName(QStringLiteral("문서에 적용하는 중"));
    row->addWidget(m_close);
    row->addWidget(m_copy);
    row->addStretch(1);
    row->addWidget(m_spinner);
    row->addWidget(m_apply);
    details->addLayout(row);
    layout->addWidget(m_details, 1);

    connect(m_close, &QPushButton::clicked, this, &DoctrineCitationSheet::reject);
    connect(m_copy, &QPushButton::clicked, this, [this] {
        // The payload is optional, so the dereference below needs this check even though refresh()
        // hides the buttons without one. The task gets its own copy of the payload.
        if (!m_flow->payload()) return;
        [](std::shared_ptr<DoctrineCitationFlow> f, CitationPayload p) -> qm::Task<void> {
            auto copying = f->copy(std::move(p));
            co_await copying;
        }(m_flow, *m_flow->payload());
    });
    // The flow is passed as a parameter, not captured: a coroutine keeps its parameters in its
    // frame, whereas captures would die with the temporary lambda.
    connect(m_apply, &QPushButton::clicked, this, [this] {
        [](std::shared_ptr<DoctrineCitationFlow> f) -> qm::Task<void> { co_await f->apply(); }(m_flow);
    });
    connect(m_flow.get(), &DoctrineCitationFlow::changed, this, &DoctrineCitationSheet::refresh);
    refresh();
}

void DoctrineCitationSheet::refresh() {
    const auto& flow = *m_flow;
    const auto phase = flow.phase();
    const bool committing = phase == DoctrineCitationPhase::committing;
    m_details->setVisible(flow.payload().has_value());
    const auto& preview = flow.preview();
    m_targetHeading->setVisible(preview.has_value());
    m_documentName->setVisible(preview.has_value());
    m_targetDescription->setVisible(preview.has_value());
    // Tests whether a selection preview is present, not whether it has characters, so an empty one
    // still shows the caption and the box.
    const bool replaced = preview && preview->target.selectedTextPreview;
    m_replacedCaption->setVisible(replaced);
    m_replacedScroll->setVisible(replaced);
    m_pendingTarget->setVisible(!preview);
    if (preview) {
        m_targetHeading->setText(preview->target.kind == CitationTargetKind::caretInsertion
                                     ? QStringLiteral("커서 위치에 삽입")
                                     : QStringLiteral("선택한 내용 교체"));
        m_documentName->setText(preview->target.documentDisplayName);
        m_targetDescription->setText(preview->target.displayDescription);
        m_replacedText->setText(preview->target.selectedTextPreview.value_or(QString()));
        m_citationText->setText(preview->payload.renderedText());
    } else {
        // Without a preview, preparing shows the waiting text and any other phase says that
        // applying could not be prepared. The citation then comes from the flow's own payload, so
        // it can still be read.
        m_pendingTarget->setText(phase == DoctrineCitationPhase::preparing
                                     ? QStringLiteral("문서의 적용 위치를 확인하는 중입니다.")
                                     : QStringLiteral("문서 적용을 준비하지 못했습니다. 아래 내용은 직접 복사할 수 있습니다."));
        m_citationText->setText(flow.payload() ? flow.payload()->renderedText() : QString());
    }
    m_message->setVisible(flow.message().has_value());
    m_message->setText(flow.message().value_or(QString()));
    m_spinner->setVisible(committing);
    m_close->setEnabled(!committing);
    // A pending document inspection turns off both copy and apply. Apply also needs the preview
    // phase, so it is off while preparing, when copy may still be on.
    m_copy->setEnabled(!committing && !flow.needsDocumentInspection());
    m_apply->setEnabled(phase == DoctrineCitationPhase::preview && !flow.needsDocumentInspection());
}

// Esc and the window's close button arrive here too, through QDialog. m_closing goes up before
// dismiss() because DoctrineDisciplineView::presentationChanged() reacts to the flow ending and
// skips closeForFlow() while isClosing() is true; otherwise the sheet could be closed a second
// time from inside this call.
void DoctrineCitationSheet::reject() {
    if (m_flow->phase() == DoctrineCitationPhase::committing) return;  // a commit cannot be walked away from
    m_closing = true;
    if (m_flow->isPresented()) m_flow->dismiss();
    QDialog::reject();
    m_closing = false;
}

// Calls the base reject() directly, because the override would refuse during a commit and could
// dismiss the flow.
void DoctrineCitationSheet::closeForFlow() {
    m_closing = true;
    QDialog::reject();
    m_closing = false;
}

}  // namespace doctrine
