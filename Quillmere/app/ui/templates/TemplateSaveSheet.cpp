/*
 * Asks for a template name and hands it, with the model's selected folder, to the callback given
 * by the opener; the sheet saves nothing itself. The save button's enabled state is the shared
 * rule: updateSaveButton() sets it from the name and the busy state, and saveNow() obeys it.
 */
#include "app/ui/templates/TemplateSaveSheet.h"

#include "host-automation/HostName.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "foundation/Text.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

namespace {

// Gives the full sentence on each call, because the label may hold a shortened one that cannot be
// widened again.
QString templateSaveHint() { return QStringLiteral("%1에서 저장할 템플릿 부분을 드래그하여 저장할 수 있습니다.").arg(hostName()); }

}  // namespace

TemplateSaveSheet::TemplateSaveSheet(AppModel& model, std::function<void(const QString&, const QUuid&)> save,
                                     QWidget* parent)
    : QDialog(parent), m_model(model), m_saveAction(std::move(save)) {
    setObjectName(QStringLiteral("templates.saveSheet"));
    setWindowTitle(QStringLiteral("새 템플릿 저장"));
    setAccessibleName(QStringLiteral("새 템플릿 저장"));
    setFixedWidth(510);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);
    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(symbolLabel(QStringLiteral("doc.badge.plus"), 22, palette().color(QPalette::WindowText), this));
    title->addWidget(new QMLabel(QStringLiteral("새 템플릿 저장"), TextStyle::title2, QMLabel::Tone::primary, this, QFont::Bold), 1);
    column->addLayout(title);
    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(QStringLiteral("템플릿 이름"));
    identify(m_name, QStringLiteral("templates.saveSheet.name"), QStringLiteral("템플릿 이름"));
    column->addWidget(m_name);
    m_hint = new QMLabel(templateSaveHint(), TextStyle::caption, QMLabel::Tone::secondary, this);
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(false);
    m_hint->setAccessibleName(templateSaveHint());
    // Ignored keeps the text's width out of the layout, so a long host name cannot ask for more
    // than the 462 pixels left of 510 after two margins of 24.
    m_hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_hint->installEventFilter(this);
    column->addWidget(m_hint);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("취소"), this);
    // Cancel does not become the default button when focused, so Enter stays with save.
    m_cancel->setAutoDefault(false);
    identify(m_cancel, QStringLiteral("templates.saveSheet.cancel"), QStringLiteral("취소"));
    m_save = new QPushButton(QStringLiteral("저장"), this);
    m_save->setDefault(true);
    identify(m_save, QStringLiteral("templates.saveSheet.save"), QStringLiteral("저장"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &TemplateSaveSheet::saveNow);
    connect(m_name, &QLineEdit::textChanged, this, &TemplateSaveSheet::updateSaveButton);
    connect(&m_model, &AppModel::isBusyChanged, this, &TemplateSaveSheet::updateSaveButton);
    // The signals report changes only, so the empty starting name needs this call to disable the
    // button.
    updateSaveButton();
    fitSheet(this);
}

void TemplateSaveSheet::updateSaveButton() {
    // A name of spaces alone trims to nothing and is refused. Trimming is for this test only;
    // saveNow() passes the text as typed.
    m_save->setEnabled(!m_model.isBusy() && !text::trimmedWhitespaceAndNewlines(m_name->text()).isEmpty());
}

void TemplateSaveSheet::saveNow() {
    if (!m_save->isEnabled()) return;
    const std::optional<QUuid> folder = m_model.selectedFolderID();
    if (!folder) return;  // the folder went away while the sheet was open: it stays
    const QString name = m_name->text();
    // Closes before the callback starts the save. Deletion on close is deferred to the event loop,
    // so m_saveAction still exists on the next line.
    accept();
    if (m_saveAction) m_saveAction(name, *folder);
}

bool TemplateSaveSheet::eventFilter(QObject* watched, QEvent* event) {
    // One line, cut at the end when it does not fit.
    if (watched == m_hint && event->type() == QEvent::Resize)
        m_hint->setText(m_hint->fontMetrics().elidedText(templateSaveHint(), Qt::ElideRight, std::max(0, m_hint->width())));
    // The resize is passed on, not consumed, so the label still handles it.
    return QDialog::eventFilter(watched, event);
}

}  // namespace qm
