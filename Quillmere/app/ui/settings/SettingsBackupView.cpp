/*
 * Exports the settings to a file and schedules a restore, either from a chosen backup or from the
 * copy kept before an import. Nothing in the running settings is replaced here: confirmRestore
 * checks the backup, asks the user and hands the data to the store, and the notice asks for a
 * restart. Outcomes are written to a user defaults key, whose change signal updates the notice
 * line. After an export, import, cancel or restore, refresh looks at the files on disk to decide
 * which optional buttons to show.
 */
#include "app/ui/settings/SettingsBackupView.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "foundation/Files.h"
#include "platform/Dialogs.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsBackupStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace qm {

namespace {

// The notice is kept in the user defaults and not in the widget, so it outlasts this card, and
// text stored under the key by other code is shown too.
const QString kBackupNoticeKey = QLatin1String(SettingsBackupStore::noticeKey);

QLabel* backupCardCaption(const QString& text, QWidget* parent) {
    auto* l = new QMLabel(text, QMDesign::TextStyle::caption, QMLabel::Tone::secondary, parent);
    l->setWordWrap(true);
    return l;
}

QPushButton* backupCardButton(const QString& title, QWidget* parent) {
    // Read out as it is shown, the "…" that says a file panel follows included.
    auto* b = new QPushButton(title, parent);
    b->setAccessibleName(title);
    return b;
}

// Works only inside a catch block, where current_exception holds the error being handled. It lets
// the handlers catch everything and still describe what went wrong.
QString backupCardError() { return settingsBackupErrorDescription(std::current_exception()); }

}  // namespace

// The model, defaults, dialogs and opener are kept as references and must outlive the card; the
// directory is the card's own copy.
SettingsBackupView::SettingsBackupView(AppModel& model, UserDefaults& defaults, QString supportDirectory,
                                       Dialogs& dialogs, UrlOpener& urlOpener, QWidget* parent)
    : QMSettingsCard(parent), m_model(model), m_defaults(defaults), m_supportDirectory(std::move(supportDirectory)),
      m_dialogs(dialogs), m_urlOpener(urlOpener) {
    setObjectName(QStringLiteral("scrivel.settings.backup"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 17, 18, 17);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(QMDesign::symbolLabel(QStringLiteral("externaldrive"), 16, QMDesign::accent(palette()), this));
    auto* title = new QMLabel(QStringLiteral("설정 백업과 복원"), QMDesign::TextStyle::headline, QMLabel::Tone::primary, this,
                              QFont::DemiBold);
    title->setAccessibleName(title->text());
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    column->addWidget(backupCardCaption(
        QStringLiteral("글꼴·날짜 형식·수정 도구 폴더·즐겨찾기·AI 지침·말씀 줄바꿈 설정을 보관합니다."), this));

    auto* actions = new QHBoxLayout;
    auto* exportButton = backupCardButton(QStringLiteral("설정 내보내기…"), this);
    exportButton->setObjectName(QStringLiteral("settings.backup.export"));
    auto* importButton = backupCardButton(QStringLiteral("설정 가져오기…"), this);
    importButton->setObjectName(QStringLiteral("settings.backup.import"));
    m_cancelButton = backupCardButton(QStringLiteral("예약한 복원 취소"), this);
    m_cancelButton->setObjectName(QStringLiteral("settings.backup.cancelRestore"));
    actions->addWidget(exportButton);
    actions->addWidget(importButton);
    actions->addWidget(m_cancelButton);
    actions->addStretch(1);
    column->addLayout(actions);

    auto* more = new QHBoxLayout;
    m_previousButton = backupCardButton(QStringLiteral("가져오기 전 설정 복원…"), this);
    m_previousButton->setObjectName(QStringLiteral("settings.backup.restorePrevious"));
    auto* folderButton = backupCardButton(QStringLiteral("백업 폴더 열기"), this);
    folderButton->setObjectName(QStringLiteral("settings.backup.openFolder"));
    more->addWidget(m_previousButton);
    more->addWidget(folderButton);
    more->addStretch(1);
    column->addLayout(more);

    m_notice = new QMLabel(QString(), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this);
    m_notice->setObjectName(QStringLiteral("settings.backup.notice"));
    // Notices can carry error descriptions, so characters such as "<" must be shown as they are
    // and not read as markup.
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_notice->setWordWrap(true);
    column->addWidget(m_notice);
    column->addWidget(backupCardCaption(
        QStringLiteral("가져온 설정은 앱을 완전히 종료한 뒤 다시 열면 적용됩니다. 업데이트 전·가져오기 전 백업은 각각 최근 "
                       "1개만 보관합니다. 템플릿 본문·교리와 장정 보관함·반토르 팩·로그인 정보와 API 키는 포함하지 "
                       "않습니다. 템플릿은 내 템플릿의 내보내기를 이용하세요."),
        this));

    connect(exportButton, &QPushButton::clicked, this, &SettingsBackupView::exportSettings);
    connect(importButton, &QPushButton::clicked, this, &SettingsBackupView::importSettings);
    connect(m_cancelButton, &QPushButton::clicked, this, &SettingsBackupView::cancelScheduledRestore);
    connect(m_previousButton, &QPushButton::clicked, this, &SettingsBackupView::restorePrevious);
    connect(folderButton, &QPushButton::clicked, this, &SettingsBackupView::openBackupFolder);
    // The signal reports changes to other keys as well, hence the filter. Because of this
    // connection, setNotice only has to store the text.
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == kBackupNoticeKey) showNotice();
    });
    // Disables the whole card while the model is busy. It is also called once directly, since the
    // signal reports only later changes.
    const auto followBusy = [this] { setEnabled(!m_model.isBusy()); };
    connect(&m_model, &AppModel::isBusyChanged, this, followBusy);
    followBusy();
    showNotice();
    // Both stay hidden until showEvent runs refresh, so building the card does not look at the
    // disk.
    m_cancelButton->setVisible(false);
    m_previousButton->setVisible(false);
}

// The backup files can appear or go while the card is hidden, so they are looked up again at each
// showing.
void SettingsBackupView::showEvent(QShowEvent* event) {
    QMSettingsCard::showEvent(event);
    refresh();
}

void SettingsBackupView::refresh() {
    const SettingsBackupStore store = SettingsBackupStore::appStore(m_supportDirectory);
    // The path itself is examined without following links, so a symbolic link or a folder with the
    // expected name does not count as a backup and its button stays hidden.
    m_pending = files::lstatKind(store.filePath(SettingsBackupStore::pendingFileName)) == files::FileKind::Regular;
    m_hasPrevious = files::lstatKind(store.filePath(SettingsBackupStore::beforeImportFileName)) == files::FileKind::Regular;
    m_cancelButton->setVisible(m_pending);
    m_previousButton->setVisible(m_hasPrevious);
}

void SettingsBackupView::setNotice(const QString& text) { m_defaults.set(kBackupNoticeKey, text); }

// A key that was never set is treated as empty text, and empty text hides the line so that it
// takes no space.
void SettingsBackupView::showNotice() {
    const QString text = m_defaults.stringValue(kBackupNoticeKey).value_or(QString());
    m_notice->setText(text);
    m_notice->setAccessibleName(text);
    m_notice->setVisible(!text.isEmpty());
}

void SettingsBackupView::exportSettings() {
    // The disabled card already blocks clicks while busy; this also stops a call that does not
    // come from a click.
    if (m_model.isBusy()) return;
    SavePanelOptions options;
    options.allowedSuffixes = {QLatin1String(SettingsBackupStore::fileExtension)};
    options.typeName = QStringLiteral("퀼미어 설정 백업");
    options.proposedName = QLatin1String(SettingsBackupStore::exportFileName);
    const auto path = m_dialogs.chooseFileToSave(options);
    // Cancelling the panel leaves the earlier notice in place.
    if (!path) return;
    try {
        // The snapshot is taken after the panel closes, so it holds the settings as they are at
        // that moment. A failure in taking or writing it skips the success notice and ends in the
        // catch block.
        SettingsBackupStore::writePrivateFile(*path, SettingsBackupStore::snapshot(m_defaults));
        setNotice(QStringLiteral("설정을 내보냈습니다."));
    } catch (...) {
        setNotice(backupCardError());
    }
    refresh();
}

void SettingsBackupView::importSettings() {
    if (m_model.isBusy()) return;
    OpenPanelOptions options;
    options.allowedSuffixes = {QLatin1String(SettingsBackupStore::fileExtension)};
    options.typeName = QStringLiteral("퀼미어 설정 백업");
    const auto path = m_dialogs.chooseFileToOpen(options);
    if (!path) return;
    try {
        // The result is not needed: a refusal leaves the notice as it was, success sets its own
        // notice, and errors arrive as exceptions.
        confirmRestore(*path);
    } catch (...) {
        setNotice(backupCardError());
    }
    refresh();
}

// Returns true once the restore is scheduled and false when the user declines. Errors from reading
// or scheduling are not caught here, so each caller must turn them into a notice.
bool SettingsBackupView::confirmRestore(const QString& path) {
    // The backup is read twice. The first result is dropped: that read only makes a bad file throw
    // before the user is asked anything.
    const SettingsBackupStore store = SettingsBackupStore::appStore(m_supportDirectory);
    (void)store.readChecked(path);
    AlertOptions alert;
    alert.message = QStringLiteral("백업의 설정으로 복원할까요?");
    alert.informativeText = QStringLiteral(
        "앱을 다시 열 때 현재 도구·화면 설정을 바꿉니다. 바꾸기 전 설정은 별도 보관하며, 템플릿과 반토르 팩은 유지합니다.");
    alert.defaultButton = QStringLiteral("복원 예약");
    alert.cancelButton = QStringLiteral("취소");
    if (!m_dialogs.runAlert(alert)) return false;
    // Read anew: the file may have changed while the question was open.
    const QByteArray fresh = SettingsBackupStore::encode(store.readChecked(path));
    store.schedule(fresh);
    setNotice(QStringLiteral("설정 복원이 예약됐습니다. 앱을 완전히 종료한 뒤 다시 열어 주세요."));
    return true;
}

void SettingsBackupView::cancelScheduledRestore() {
    if (m_model.isBusy()) return;
    try {
        // The success notice is reached only if this returns; when it throws, the error text is
        // stored instead.
        SettingsBackupStore::appStore(m_supportDirectory).cancelRestore();
        setNotice(QStringLiteral("예약한 설정 복원을 취소했습니다."));
    } catch (...) {
        setNotice(backupCardError());
    }
    // Runs after success and failure alike, so the cancel button follows what is really on disk.
    refresh();
}

void SettingsBackupView::restorePrevious() {
    if (m_model.isBusy()) return;
    const SettingsBackupStore store = SettingsBackupStore::appStore(m_supportDirectory);
    try {
        // Takes the same path as an import, with the same check and question, but reads a file
        // from the store's own folder and needs no panel. It too only schedules the change.
        confirmRestore(store.filePath(SettingsBackupStore::beforeImportFileName));
    } catch (...) {
        setNotice(backupCardError());
    }
    refresh();
}

void SettingsBackupView::openBackupFolder() {
    if (m_model.isBusy()) return;
    const SettingsBackupStore store = SettingsBackupStore::appStore(m_supportDirectory);
    try {
        // Done before opening, because the folder may not exist until a first backup is made. If
        // it cannot be prepared, the opener is not called.
        store.prepareDirectory();  // private like every other way the folder comes to be
    } catch (...) {
        setNotice(backupCardError());
        return;
    }
    // This failure goes to the model's status with the folder's path, so the user can go there by
    // hand. The stored notice is left unchanged.
    if (!m_urlOpener.open(QUrl::fromLocalFile(store.directory())))
        m_model.setStatus(QStringLiteral("백업 폴더(%1)를 열지 못했습니다. 파일 관리자에서 직접 열어 주세요.").arg(store.directory()));
}

}  // namespace qm
