/*
 * Builds the push buttons of the reading views, with their texts, object names and click actions.
 * They go through one factory that sets focus, accessibility and the click connection; the caller
 * gets raw pointers and places the buttons itself, while the Qt parent owns them.
 */
#include "suite-ui/VantorTopReadingButtons.h"

#include "suite-ui/VantorTopReadingActionPolicy.h"
#include <QPushButton>

namespace VantorTopReadingButtons {

void activationFocusable(QPushButton* button) {
    button->setFocusPolicy(Qt::TabFocus);
    button->setAutoDefault(false);
}

QPushButton* make(const QString& title, const QString& hint, const Action& action, QWidget* parent) {
    auto* b = new QPushButton(title, parent);
    activationFocusable(b);
    b->setAccessibleName(title);
    b->setAccessibleDescription(hint);
    b->setToolTip(hint);
    // The action is copied into the lambda, so the caller's object may go away first. An empty
    // std::function would throw when called, hence the test.
    QObject::connect(b, &QPushButton::clicked, b, [action] {
        if (action) action();
    });
    return b;
}

Set actionButtons(const VantorTopReadingSnapshot& snapshot, const Action& chooseAnother, const Action& openFullReading,
                  QWidget* parent) {
    Set set;
    set.chooseAnother = make(QStringLiteral("다른 말씀"), QStringLiteral("새로운 말씀을 선택합니다."), chooseAnother, parent);
    set.chooseAnother->setObjectName(QStringLiteral("vantor.topReading.chooseAnother"));
    // Decided once, here: a later snapshot does not change these buttons, so a new state needs a
    // new set.
    set.chooseAnother->setEnabled(VantorTopReadingActionPolicy::canChooseAnother(snapshot) && bool(chooseAnother));
    set.openFullReading = make(QStringLiteral("전체 읽기"), QStringLiteral("선택한 말씀의 전체 본문을 엽니다."), openFullReading, parent);
    set.openFullReading->setObjectName(QStringLiteral("vantor.topReading.openFullReading"));
    set.openFullReading->setEnabled(VantorTopReadingActionPolicy::canOpenFullReading(snapshot) && bool(openFullReading));
    return set;
}

QPushButton* retryButton(const Action& retry, QWidget* parent) {
    auto* b = make(QStringLiteral("다시 시도"), QStringLiteral("말씀 불러오기를 다시 시도합니다."), retry, parent);
    b->setObjectName(QStringLiteral("vantor.topReading.retry"));
    return b;
}

}  // namespace VantorTopReadingButtons
