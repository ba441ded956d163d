/*
 * Builds two controls for the settings cards: a picker that mirrors the model's date format and a
 * button that resets the editing tools after a confirmation. The functions keep no state; each
 * returned widget belongs to its parent, and its handlers refer to the model, which must outlive
 * it.
 */
#include "app/ui/settings/WorkspaceSettings.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "platform/Dialogs.h"
#include <QComboBox>
#include <QPushButton>

namespace qm::WorkspaceSettings {

namespace {
// True only when the user confirms; the alert is always marked destructive and always offers a
// cancel button.
bool workspaceConfirmed(Dialogs& dialogs, const QString& title, const QString& message, const QString& destructive) {
    AlertOptions options;
    options.message = title;
    options.informativeText = message;
    options.defaultButton = destructive;
    options.cancelButton = QStringLiteral("취소");
    options.destructive = true;
    return dialogs.runAlert(options);
}
}  // namespace

QWidget* makeDateFormatPicker(AppModel& model, QWidget* parent) {
    auto* picker = new QComboBox(parent);
    picker->setObjectName(QStringLiteral("scrivel.settings.dateFormat"));
    picker->setAccessibleName(QStringLiteral("날짜 입력 형식"));
    picker->setFixedWidth(230);
    using F = NumericDateFormat;
    // The samples are fixed text, not formatter output, so a changed format needs its sample
    // changed here too. The enum value stored with each row links it to the model.
    const std::pair<F, const char*> rows[] = {
        {F::yearMonthDayWeekday, "2026년 09월 13일 일요일"},
        {F::yearMonthDayParenthesizedWeekday, "2026년 09월 13일 (일요일)"},
        {F::yearMonthDayShortWeekday, "2026년 09월 13일 (일)"},
        {F::dottedCompactWeekday, "2026. 09.13 (일요일)"},
        {F::dottedShortWeekday, "2026. 09. 13. (일)"},
    };
    for (const auto& [format, sample] : rows) picker->addItem(QString::fromUtf8(sample), int(format));
    const auto show = [&model, picker] {
        const QSignalBlocker block(picker);
        picker->setCurrentIndex(picker->findData(int(model.numericDateFormat())));
    };
    show();
    // The activated signal comes from a user's choice, not from setCurrentIndex, so showing the
    // model's value never writes it back.
    QObject::connect(picker, &QComboBox::activated, picker,
                     [&model, picker](int index) { model.setNumericDateFormat(NumericDateFormat(picker->itemData(index).toInt())); });
    // The picker is the connection's context object: once it is destroyed, the model no longer
    // calls the lambda that holds its pointer.
    QObject::connect(&model, &AppModel::numericDateFormatChanged, picker, show);
    return picker;
}

QWidget* makeRestoreToolLayoutButton(AppModel& model, Dialogs& dialogs, QWidget* parent) {
    // The icon's colour is read from the parent's palette, so the parent must not be null.
    auto* button = new QPushButton(QMDesign::symbol(QStringLiteral("arrow.counterclockwise"), QMDesign::accent(parent->palette())),
                                   QStringLiteral("처음 배치 복원"), parent);
    button->setObjectName(QStringLiteral("scrivel.settings.restoreEditingTools"));
    button->setAccessibleName(button->text());
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QObject::connect(button, &QPushButton::clicked, button, [&model, &dialogs] {
        if (workspaceConfirmed(dialogs, QStringLiteral("수정 도구 처음 배치 복원"),
                               QStringLiteral("사용자가 만든 도구 폴더와 현재 배치가 사라지고 처음 배치로 돌아갑니다. 변경한 도구 이름과 설명은 유지됩니다."),
                               QStringLiteral("복원")))
            model.restoreStandardEditingTools();
    });
    return button;
}

}  // namespace qm::WorkspaceSettings
