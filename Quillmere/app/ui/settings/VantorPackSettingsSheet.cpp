/*
 * Shows the model's data pack state and starts imports and removals on it. The sheet holds no pack
 * state of its own: the buttons ask the user through the dialogs and then call the model, whose
 * change signals lead back to one function that redraws every changeable part. Status rows and
 * message are all created up front and only shown or hidden.
 */
#include "app/ui/settings/VantorPackSettingsSheet.h"

#include "app/AppModel.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/settings/SettingsView.h"
#include "platform/Dialogs.h"
#include "suite-ui/VantorActivityIndicator.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace qm {

namespace {
// Makes a spinner with a text beside it, wrapped in one widget so that the caller can show or hide
// both with a single call. The row is not hidden here; the sheet's first reload() decides that.
QWidget* vantorPackProgressRow(const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* spinner = new VantorActivityIndicator(16, row);
    spinner->setAccessibleName(QString());  // the row is named by its text
    layout->addWidget(spinner);
    auto* label = new QMLabel(text, QMDesign::TextStyle::body, QMLabel::Tone::primary, row);
    row->setAccessibleName(text);
    layout->addWidget(label);
    layout->addStretch(1);
    return row;
}
}  // namespace

// Both references are kept for the sheet's whole life, so the model and the dialogs must outlive
// it.
VantorPackSettingsSheet::VantorPackSettingsSheet(AppModel& model, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_model(model), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("scrivel.settings.vantorPackSheet"));
    setAccessibleName(QStringLiteral("반토르 팩 설정"));
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    // With the fixed width of 530, the margins leave 530 - 24 - 24 = 482 for the contents, so the
    // longer texts below are set to wrap.
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(QMDesign::symbolLabel(QStringLiteral("shippingbox"), 20, QMDesign::accent(palette()), this));
    auto* title = new QMLabel(QStringLiteral("반토르 팩 설정"), QMDesign::TextStyle::title2, QMLabel::Tone::primary, this, QFont::Bold);
    title->setAccessibleName(title->text());
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    auto* contents = new QMLabel(QStringLiteral("자료팩: 개역한글 · 찬송가 · 교독문 · 교회력 · 교리와 장정"), QMDesign::TextStyle::body,
                                 QMLabel::Tone::secondary, this);
    contents->setWordWrap(true);
    column->addWidget(contents);
    auto* hint = new QMLabel(QStringLiteral("반토르팩 1.1을 가져온 뒤 앱을 다시 열면 기본 자료와 추가 역본을 사용할 수 있습니다."),
                             QMDesign::TextStyle::body, QMLabel::Tone::primary, this);
    hint->setWordWrap(true);
    column->addWidget(hint);

    // A widget rather than a bare layout, so that the check mark and the pack name disappear
    // together. A hidden widget takes no room in the column.
    m_installedRow = new QWidget(this);
    auto* installedLayout = new QHBoxLayout(m_installedRow);
    installedLayout->setContentsMargins(0, 0, 0, 0);
    installedLayout->setSpacing(6);
    installedLayout->addWidget(
        QMDesign::symbolLabel(QStringLiteral("checkmark.circle.fill"), 16, QMLabel::positiveColor(), m_installedRow));
    m_installed = new QMLabel(QString(), QMDesign::TextStyle::body, QMLabel::Tone::positive, m_installedRow);
    m_installed->setObjectName(QStringLiteral("scrivel.settings.vantorPackSheet.installed"));
    installedLayout->addWidget(m_installed);
    installedLayout->addStretch(1);
    column->addWidget(m_installedRow);
    m_removing = vantorPackProgressRow(QStringLiteral("반토르팩을 제거하는 중…"), this);
    column->addWidget(m_removing);
    m_importing = vantorPackProgressRow(QStringLiteral("자료를 가져오는 중…"), this);
    column->addWidget(m_importing);
    m_message = new QMLabel(QString(), QMDesign::TextStyle::callout, QMLabel::Tone::primary, this);
    m_message->setObjectName(QStringLiteral("scrivel.settings.vantorPackSheet.message"));
    m_message->setWordWrap(true);
    // Selectable by mouse and keyboard, so that the model's message can be copied.
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(m_message);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_import = new QPushButton(QMDesign::symbol(QStringLiteral("square.and.arrow.down"), QMDesign::accent(palette())),
                               QStringLiteral("반토르 팩 가져오기…"), this);
    m_import->setObjectName(QStringLiteral("scrivel.settings.vantorPackSheet.import"));
    m_import->setAccessibleName(QStringLiteral("반토르 팩 가져오기"));
    // Return triggers the import. The other two buttons turn autoDefault off, since in a dialog an
    // autoDefault button becomes the default one as soon as it has the focus.
    m_import->setDefault(true);
    buttons->addWidget(m_import);
    m_remove = new QPushButton(QStringLiteral("반토르팩 제거"), this);
    m_remove->setObjectName(QStringLiteral("scrivel.settings.vantorPackSheet.remove"));
    m_remove->setAccessibleName(m_remove->text());
    m_remove->setAutoDefault(false);
    // Starts from the button's own palette and replaces one role, so the other colours stay as
    // they are. Without a colour group given, the red applies to the disabled state too.
    QPalette red = m_remove->palette();
    red.setColor(QPalette::ButtonText, QColor(255, 59, 48));
    m_remove->setPalette(red);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    m_close = new QPushButton(QStringLiteral("닫기"), this);
    m_close->setObjectName(QStringLiteral("scrivel.settings.vantorPackSheet.close"));
    m_close->setAccessibleName(m_close->text());
    m_close->setAutoDefault(false);
    buttons->addWidget(m_close);
    column->addLayout(buttons);

    connect(m_import, &QPushButton::clicked, this, &VantorPackSettingsSheet::chooseAndImport);
    connect(m_remove, &QPushButton::clicked, this, &VantorPackSettingsSheet::confirmAndRemove);
    // Signal joined to signal: the sheet does not close itself but passes the request on to its
    // host.
    connect(m_close, &QPushButton::clicked, this, &VantorPackSettingsSheet::closeRequested);
    // The list compiles only while these signals share one member pointer type, so a signal with
    // other parameters needs a connect of its own.
    for (auto signal : {&AppModel::vantorPackSummaryChanged, &AppModel::isBusyChanged, &AppModel::isImportingVantorPackChanged,
                        &AppModel::isRemovingVantorPackChanged, &AppModel::vantorPackMessageChanged})
        connect(&model, signal, this, &VantorPackSettingsSheet::reload);
    // Has to come last: reload() uses the widgets created above without checking them for null,
    // and it gives the rows their first visibility.
    reload();
}

// Redraws everything from the model's current values, whichever signal arrived. It changes nothing
// in the model, so it can run any number of times and in any order of signals.
void VantorPackSettingsSheet::reload() {
    const auto& summary = m_model.vantorPackSummary();
    m_installedRow->setVisible(summary.has_value());
    // Without a summary the label keeps its old text, which is not seen because the whole row is
    // hidden.
    if (summary) {
        m_installed->setText(SettingsView::packDisplayName(summary->name));
        m_installed->setAccessibleName(m_installed->text());
    }
    m_removing->setVisible(m_model.isRemovingVantorPack());
    m_importing->setVisible(m_model.isImportingVantorPack());
    const auto& message = m_model.vantorPackMessage();
    m_message->setVisible(message.has_value());
    // No message clears the text and the accessible name as well, so an old outcome does not
    // linger in the hidden label.
    m_message->setText(message.value_or(QString()));
    m_message->setAccessibleName(m_message->text());
    // Either flag alone is enough to block a second import.
    m_import->setEnabled(!m_model.isBusy() && !m_model.isImportingVantorPack());
    // Removal is offered only while the model has a pack; during other work the button stays in
    // place but is disabled.
    m_remove->setVisible(m_model.hasVantorPack());
    m_remove->setEnabled(!m_model.isBusy());
}

void VantorPackSettingsSheet::chooseAndImport() {
    OpenPanelOptions options;
    // The dialog's filter ignores letter case; the model checks the extension itself.
    options.allowedSuffixes = {QStringLiteral("quillmerepack")};
    options.typeName = QStringLiteral("반토르 팩");
    const std::optional<QString> path = m_dialogs.chooseFileToOpen(options);
    // With no path or an empty one the model is not called, so its state and last message stay as
    // they were.
    if (!path || path->isEmpty()) return;
    // Not awaited: the model publishes its progress and outcome.
    [](AppModel& model, QUrl url) -> Task<void> { co_await model.vantorPacks().importVantorPack(std::move(url)); }(m_model, QUrl::fromLocalFile(*path));
}

// Asks before removing; unless the alert returns true, the pack is left alone.
void VantorPackSettingsSheet::confirmAndRemove() {
    AlertOptions options;
    options.message = QStringLiteral("반토르팩을 제거할까요?");
    options.informativeText = QStringLiteral(
        "추가 역본·코웰 설교·찬송가 악보가 앱에서 제거됩니다. 기본 자료와 템플릿·설정은 유지되며, 팩 파일을 다시 가져오면 사용할 수 있습니다.");
    options.defaultButton = QStringLiteral("제거");
    options.cancelButton = QStringLiteral("취소");
    options.destructive = true;
    if (!m_dialogs.runAlert(options)) return;
    // The lambda captures nothing and takes the model as a parameter. A coroutine keeps its
    // parameters in its own frame, whereas captures would die with the temporary lambda at the end
    // of this statement. The task uses the model and not the sheet, so closing the sheet leaves it
    // nothing dangling.
    [](AppModel& model) -> Task<void> { co_await model.vantorPacks().removeVantorPack(); }(m_model);
}

}  // namespace qm
