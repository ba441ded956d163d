/*
 * Shows a pending template import as a dialog with two pages in a stack: the preview with its
 * counts, and a short notice for when nothing is pending. The dialog keeps no import data of its
 * own. refresh() reads it from the model, once at construction and again whenever the pending
 * import, the policy or the busy state changes. Cancelling drops the pending import in the model,
 * while confirming asks the model to carry it out and then looks at what is still pending to
 * decide whether to close.
 */
#include "app/ui/templates/TemplateImportPreviewSheet.h"

#include "app/AppModel.h"
#include "app/ui/components/QMCard.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/components/QMSectionHeading.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

namespace {

// A plain QFrame line is drawn in the palette's WindowText colour, so the separator colour has to
// be put there.
QFrame* templateImportSeparator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette p = line->palette();
    p.setColor(QPalette::WindowText, separator(p));
    line->setPalette(p);
    return line;
}

}  // namespace

TemplateImportPreviewSheet::TemplateImportPreviewSheet(AppModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setObjectName(QStringLiteral("templates.importPreview"));
    setWindowTitle(QStringLiteral("템플릿 불러오기 확인"));
    setAccessibleName(QStringLiteral("템플릿 불러오기 확인"));
    setFixedWidth(500);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The order of addWidget() fixes the page numbers: preview 0, fallback 1. refresh() and
    // showsPreview() rely on them.
    m_bodies = new QStackedWidget(this);
    outer->addWidget(m_bodies);

    // The preview.
    auto* preview = new QWidget(m_bodies);
    // Without this a child widget does not paint its own Window colour, and the canvas colour set
    // next would not show.
    preview->setAutoFillBackground(true);
    QPalette cp = preview->palette();
    cp.setColor(QPalette::Window, canvas(cp));
    preview->setPalette(cp);
    auto* column = new QVBoxLayout(preview);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);
    column->addWidget(new QMSectionHeading(QStringLiteral("템플릿 불러오기 확인"),
                                           QStringLiteral("파일을 저장하기 전에 폴더·템플릿 수와 충돌 처리 결과를 확인하세요."),
                                           preview));
    auto* card = new QMCard(preview);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(12);
    // The order is shared with the values array in refresh(), which is matched by position alone.
    // A label added, removed or moved here needs the same change there: that loop runs over the
    // labels, so one label too many would read past the end of the array.
    const QStringList labels{QStringLiteral("가져올 폴더"), QStringLiteral("가져올 템플릿"), QStringLiteral("이름 충돌"),
                             QStringLiteral("이름 변경"), QStringLiteral("기존 항목 교체"), QStringLiteral("중복 항목 건너뜀"),
                             QStringLiteral("ID 충돌 · 재발급"), QStringLiteral("저장 후 폴더"), QStringLiteral("저장 후 템플릿")};
    for (qsizetype i = 0; i < labels.size(); ++i) {
        auto* row = new QHBoxLayout;
        auto* label = new QMLabel(labels[i], TextStyle::body, QMLabel::Tone::secondary, card);
        auto* value = new QMLabel(QString(), TextStyle::body, QMLabel::Tone::primary, card, QFont::DemiBold);
        value->setTextFormat(Qt::PlainText);
        row->addWidget(label);
        row->addSpacing(16);
        row->addStretch(1);
        row->addWidget(value);
        rows->addLayout(row);
        m_rows.emplace_back(labels[i], value);
        // Lines after the second and the seventh row split the nine into what comes in (2), how
        // conflicts are handled (5) and the totals after saving (2).
        if (i == 1 || i == 6) rows->addWidget(templateImportSeparator(card));
    }
    column->addWidget(card);
    m_policy = new QMLabel(QString(), TextStyle::caption, QMLabel::Tone::secondary, preview);
    m_policy->setTextFormat(Qt::PlainText);
    m_policy->setWordWrap(true);  // never cut
    column->addWidget(m_policy);
    auto* buttons = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("취소"), preview);
    m_confirm = new QPushButton(symbol(QStringLiteral("checkmark.circle.fill"), palette().color(QPalette::ButtonText)),
                                QStringLiteral("불러오기 확정"), preview);
    // Neither is the default: Return confirms nothing.
    for (QPushButton* b : {m_cancel, m_confirm}) {
        // Push buttons in a QDialog are auto-default from the start, so clearing the default alone
        // would still let Return press one of them.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    identify(m_cancel, QStringLiteral("templates.importPreview.cancel"), QStringLiteral("취소"));
    identify(m_confirm, QStringLiteral("templates.importPreview.confirm"), QStringLiteral("불러오기 확정"));
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
    m_bodies->addWidget(preview);

    // Nothing pending.
    auto* fallback = new QWidget(m_bodies);
    auto* notice = new QVBoxLayout(fallback);
    notice->setContentsMargins(32, 32, 32, 32);
    notice->setSpacing(14);
    notice->addStretch(1);
    auto* text = new QMLabel(QStringLiteral("불러오기 미리보기를 사용할 수 없습니다."), TextStyle::body, QMLabel::Tone::primary, fallback);
    text->setAlignment(Qt::AlignHCenter);
    notice->addWidget(text, 0, Qt::AlignHCenter);
    m_close = new QPushButton(QStringLiteral("닫기"), fallback);
    m_close->setAutoDefault(false);
    identify(m_close, QStringLiteral("templates.importPreview.close"), QStringLiteral("닫기"));
    notice->addWidget(m_close, 0, Qt::AlignHCenter);
    notice->addStretch(1);
    m_bodies->addWidget(fallback);

    connect(m_cancel, &QPushButton::clicked, this, &TemplateImportPreviewSheet::reject);
    connect(m_confirm, &QPushButton::clicked, this, &TemplateImportPreviewSheet::confirm);
    // Goes straight to the base class and past the reject() of this class. Its page shows only
    // with nothing pending, so there is nothing to drop, report or log.
    connect(m_close, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(&m_model, &AppModel::pendingTemplateImportChanged, this, &TemplateImportPreviewSheet::refresh);
    connect(&m_model, &AppModel::importPolicyChanged, this, &TemplateImportPreviewSheet::refresh);
    connect(&m_model, &AppModel::isBusyChanged, this, &TemplateImportPreviewSheet::refresh);
    // Needed once by hand: the signals tell of later changes only, and until now the rows and the
    // policy line are empty.
    refresh();
}

bool TemplateImportPreviewSheet::showsPreview() const { return m_bodies->currentIndex() == 0; }

// Compares with the exact label text. An unknown label gives a null string.
QString TemplateImportPreviewSheet::rowValue(const QString& label) const {
    for (const auto& [name, value] : m_rows)
        if (name == label) return value->text();
    return {};
}

// Sets page, size policies, button and policy line in any case, but the row values only with an
// import pending. The page must be chosen first, since the size policies follow the current index.
void TemplateImportPreviewSheet::refresh() {
    const auto& pending = m_model.pendingTemplateImport();
    m_bodies->setCurrentIndex(pending ? 0 : 1);
    // The sheet takes the size of the body it shows, not of the larger one.
    for (int i = 0; i < m_bodies->count(); ++i)
        m_bodies->widget(i)->setSizePolicy(i == m_bodies->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                           i == m_bodies->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    // The layouts keep the old body's hints until they are told: only then does the sheet fit.
    m_bodies->updateGeometry();
    // Only confirming waits for the model. Cancel stays usable while it is busy.
    m_confirm->setEnabled(!m_model.isBusy());
    m_policy->setText(QStringLiteral("현재 설정: ") + rawValue(m_model.importPolicy()) +
                      QStringLiteral(". 실제 저장은 ‘확정’ 버튼을 누른 뒤에만 진행됩니다."));
    // Comes after the page change and the policy text, because both affect the height: the policy
    // line wraps.
    fitSheet(this);
    // The rows keep their last values, hidden behind the fallback page, so rowValue() can still
    // return them.
    if (!pending) return;
    const TemplateImportPreview& p = *pending;
    // In the order of the labels in the constructor. The seventh entry joins two counts: 2
    // collisions and 3 reissued ids read "2개 · 3개".
    const QString values[] = {count(p.incomingFolderCount), count(p.incomingTemplateCount),
                              count(p.conflictingFolderCount), count(p.renamedFolderCount),
                              count(p.replacedFolderCount), count(p.skippedFolderCount),
                              count(p.identifierCollisionCount) + QStringLiteral(" · ") + count(p.reassignedIdentifierCount),
                              count(p.resultingFolderCount), count(p.resultingTemplateCount)};
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_rows[i].second->setText(values[i]);
        // Label and value in one name, such as "가져올 폴더 3개", so a screen reader does not announce a
        // bare number.
        m_rows[i].second->setAccessibleName(m_rows[i].first + QStringLiteral(" ") + values[i]);
    }
}

// QDialog calls this for Escape and for closing the window as well as for the cancel button, so
// every one of these ways drops the import. The test comes before the clearing and keeps the
// status text and the log entry away when there was nothing to cancel.
void TemplateImportPreviewSheet::reject() {
    if (m_model.pendingTemplateImport()) {
        m_model.templates().clearPendingTemplateImport();
        m_model.setStatus(QStringLiteral("템플릿 불러오기를 취소했습니다."));
        m_model.diagnosticLog().record(SessionDiagnosticLog::Event::templateImportCancelled);
    }
    QDialog::reject();
}

// Closes with accept(), not reject(), so a finished import is not reported as cancelled. The
// outcome is read from the model right after the call, not from a return value, so it must be
// settled by then.
void TemplateImportPreviewSheet::confirm() {
    m_model.templates().confirmTemplateLibraryImport();
    // Applied or refused: nothing pending, the sheet closes. A failed save keeps it open.
    if (!m_model.pendingTemplateImport()) accept();
}

}  // namespace qm
