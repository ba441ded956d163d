/*
 * Builds the settings card that deletes the saved AI proposal. The constructor gives the base
 * class two builder functions instead of finished widgets: one makes the button, the other the
 * explanatory text. The button follows the model's busy state through a signal, and a click passes
 * through confirmAndClear, where the model is told to clear its history only after the user
 * agrees.
 */
#include "app/ui/settings/AIHistorySettingsCard.h"

#include "host-automation/HostName.h"

#include "app/AppModel.h"
#include "app/ui/components/QMLabel.h"
#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace qm {

namespace {

QWidget* aiHistoryCardAccessory(AppModel& model, Dialogs* dialogs, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* clear = new QPushButton(QStringLiteral("마지막 기록 삭제"), row);
    clear->setObjectName(QStringLiteral("scrivel.settings.clearAIHistory"));
    clear->setAccessibleName(QStringLiteral("마지막 기록 삭제"));
    // A destructive action: the system's red text.
    QPalette red = clear->palette();
    // Active and Inactive are both set so the red stays when the window loses focus. The Disabled
    // group keeps its own colour, so a disabled button still looks disabled.
    red.setColor(QPalette::Active, QPalette::ButtonText, QColor(255, 59, 48));
    red.setColor(QPalette::Inactive, QPalette::ButtonText, QColor(255, 59, 48));
    clear->setPalette(red);
    layout->addWidget(clear);
    layout->addStretch(1);
    const QPointer<QPushButton> button(clear);
    const auto update = [&model, dialogs, button] {
        if (button) button->setEnabled(dialogs && !model.isBusy());
    };
    // The button is the context object of both connections, so they end when it is destroyed. The
    // model is held by reference and has to outlive the card.
    QObject::connect(&model, &AppModel::isBusyChanged, clear, update);
    QObject::connect(clear, &QPushButton::clicked, clear, [&model, dialogs] {
        if (dialogs) AIHistorySettingsCard::confirmAndClear(model, *dialogs);
    });
    // The signal reports later changes only, so the first enabled state is set by hand.
    update();
    return row;
}

QWidget* aiHistoryCardDetails(QWidget* parent) {
    auto* label = new QMLabel(QStringLiteral("기록을 삭제하면 앱에서 해당 제안을 되돌릴 수 없습니다. 이미 %1 문서에 "
                                             "반영한 내용은 유지됩니다.")
                                  .arg(hostName()),
                              QMDesign::TextStyle::caption, QMLabel::Tone::secondary, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

AIHistorySettingsCard::AIHistorySettingsCard(AppModel& model, Dialogs* dialogs, QWidget* parent)
    : DeferredSettingsCard(
          title(), QStringLiteral("마지막 제안의 원문과 결과는 이 컴퓨터에 한 건 저장됩니다."),
          [&model, dialogs](QWidget* p) { return aiHistoryCardAccessory(model, dialogs, p); },
          [](QWidget* p) { return aiHistoryCardDetails(p); }, parent) {}

QString AIHistorySettingsCard::title() { return QStringLiteral("AI 기록 보관"); }

void AIHistorySettingsCard::confirmAndClear(AppModel& model, Dialogs& dialogs) {
    AlertOptions alert;
    alert.message = QStringLiteral("마지막 AI 기록 삭제");
    alert.informativeText = QStringLiteral(
                                "이 컴퓨터에 저장된 마지막 제안의 원문·결과와 앱의 되돌리기 기록을 삭제합니다. %1 문서는 바뀌지 않습니다.")
                                .arg(hostName());
    alert.defaultButton = QStringLiteral("기록 삭제");
    alert.cancelButton = QStringLiteral("취소");
    alert.destructive = true;
    // Declining the alert leaves the model untouched.
    if (dialogs.runAlert(alert)) model.clearAIHistory();
}

}  // namespace qm
