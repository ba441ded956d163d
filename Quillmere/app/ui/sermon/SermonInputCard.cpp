/*
 * Holds what the material input cards share: make() picks the card for the model's kind, and the
 * add functions build a field, buttons or a template picker into a row the caller supplies. Typing
 * goes through the onEdited callback, clicks and Return through the actions, and refresh() brings
 * model state back into the controls. A control that was never added stays null and refresh()
 * skips it. While refresh() writes the field, m_echoingModel keeps that write from being taken for
 * typing.
 */
#include "app/ui/sermon/SermonInputCard.h"

#include "host-automation/HostName.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/sermon/BibleInputCard.h"
#include "app/ui/sermon/CorwellInputCard.h"
#include "app/ui/sermon/HymnInputCard.h"
#include "app/ui/sermon/ResponsiveReadingInputCard.h"
#include "app/ui/sermon/SermonCardParts.h"
#include "app/ui/sermon/SermonTemplatePicker.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

namespace {

// Returns a reference into the model, not a copy, and an empty optional is passed on as it is. The
// last return is reached only by a value outside the four cases.
const std::optional<QUuid>& templateID(const AppModel& m, SermonMaterialKind kind) {
    switch (kind) {
    case SermonMaterialKind::bible: return m.bibleSermonTemplateID();
    case SermonMaterialKind::responsiveReading: return m.responsiveReadingSermonTemplateID();
    case SermonMaterialKind::hymn: return m.hymnSermonTemplateID();
    case SermonMaterialKind::corwell: return m.corwellSermonTemplateID();
    }
    return m.bibleSermonTemplateID();
}

// The default case also takes corwell, which has no input text of its own here. refresh() asks
// only when the card has a field.
const QString& typedInput(const AppModel& m, SermonMaterialKind kind) {
    switch (kind) {
    case SermonMaterialKind::responsiveReading: return m.responsiveReadingInput();
    case SermonMaterialKind::hymn: return m.hymnInput();
    default: return m.bibleReferenceInput();
    }
}

}  // namespace

// Each call allocates a new card. A card's kind is const, so a change of kind in the model calls
// for another make() rather than a refresh().
SermonInputCard* SermonInputCard::make(AppModel& model, const SermonScreenActions& actions) {
    switch (model.sermonMaterialKind()) {
    case SermonMaterialKind::bible: return new BibleInputCard(model, actions);
    case SermonMaterialKind::responsiveReading: return new ResponsiveReadingInputCard(model, actions);
    case SermonMaterialKind::hymn: return new HymnInputCard(model, actions);
    case SermonMaterialKind::corwell: return new CorwellInputCard(model, actions);
    }
    return new BibleInputCard(model, actions);
}

SermonInputCard::SermonInputCard(AppModel& model, SermonScreenActions actions, SermonMaterialKind kind,
                                 const QString& title, const QString& objectName)
    : QMGroupBox(title), m_model(model), m_actions(std::move(actions)), m_kind(kind) {
    setObjectName(objectName);
}

void SermonInputCard::refresh() {
    const bool busy = m_model.isBusy();
    if (m_field) {
        const QString& text = typedInput(m_model, m_kind);
        // Writes only on a real difference. After a keystroke the model already holds the same
        // text, and setting it again would throw the cursor to the end and clear the undo history.
        if (m_field->text() != text) {
            // textChanged is emitted inside setText(), so the flag has to be up around exactly
            // this call. Without it the model's own text would be reported back through onEdited.
            m_echoingModel = true;
            m_field->setText(text);
            m_echoingModel = false;
        }
    }
    if (m_insert) {
        const bool ready = m_actions.isSermonMaterialReady && m_actions.isSermonMaterialReady(m_kind);
        m_insert->setEnabled(!busy && ready && m_actions.insertSermonMaterial);
    }
    if (m_search) m_search->setEnabled(!busy);
    if (m_template) m_template->setEntries(m_model.folders(), templateID(m_model, m_kind));
}

void SermonInputCard::runPreview() {
    // The measurement begins before the preview is requested, and its id travels with the request,
    // so the two can be matched.
    const QUuid id = beginUserEventMeasurement(m_actions.timing, m_kind);
    if (m_actions.previewSermonMaterial) m_actions.previewSermonMaterial(m_kind, id);
}

void SermonInputCard::addMaterialField(QHBoxLayout* row, const QString& objectName, const QString& placeholder,
                                       const QString& accessibleName, std::function<void(const QString&)> onEdited) {
    // refresh() knows one field per card: a second call would replace m_field, and the first field
    // would no longer follow the model.
    m_field = new QLineEdit;
    m_field->setObjectName(objectName);
    m_field->setPlaceholderText(placeholder);
    m_field->setAccessibleName(accessibleName);
    // Any change that is not the card's own echo of the model counts as typed: keys, paste,
    // and text set by an assistive technology (which arrives as setText, not as an edit).
    connect(m_field, &QLineEdit::textChanged, this, [this, onEdited = std::move(onEdited)](const QString& t) {
        if (!m_echoingModel) onEdited(t);
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { runPreview(); });
    row->addWidget(m_field, 1);
}

// The prefix goes into both ids: "bible" gives "sermon.bible.preview" and "sermon.bible.insert".
// Only the insert button is kept in a member, because refresh() enables and disables it; the
// preview button stays enabled.
void SermonInputCard::addPreviewAndInsertButtons(QHBoxLayout* row, const QString& idPrefix) {
    auto* preview = SermonCardParts::iconButton(QStringLiteral("미리보기"), QStringLiteral("magnifyingglass"), false,
                                                QStringLiteral("sermon.%1.preview").arg(idPrefix));
    connect(preview, &QPushButton::clicked, this, [this] { runPreview(); });
    row->addWidget(preview);
    const QString insertTitle = QStringLiteral("%1에 입력").arg(hostName());
    m_insert = SermonCardParts::iconButton(insertTitle, QStringLiteral("text.cursor"), true,
                                           QStringLiteral("sermon.%1.insert").arg(idPrefix));
    connect(m_insert, &QPushButton::clicked, this, [this] {
        if (m_actions.insertSermonMaterial) m_actions.insertSermonMaterial(m_kind);
    });
    row->addWidget(m_insert);
}

// The picker is created without entries; they arrive with the first refresh(), which also passes
// the chosen template.
void SermonInputCard::addTemplatePicker(QHBoxLayout* row, const QString& caption, const QString& objectName) {
    row->addWidget(SermonCardParts::caption(caption));
    m_template = new SermonTemplatePicker(m_kind);
    m_template->setObjectName(objectName);
    m_template->setFixedWidth(190);
    connect(m_template, &SermonTemplatePicker::templateChosen, this, [this](auto id, auto kind) {
        if (m_actions.selectSermonTemplate) m_actions.selectSermonTemplate(id, kind);
    });
    row->addWidget(m_template);
}

}  // namespace qm
