#pragma once
// Text set as a screen reader or switch access sets it: AT-SPI's set-text-contents reaches the
// widget through its accessible interface as a replaced text, never as typing.
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QWidget>

namespace qm::test {

inline bool setTextAsAssistiveTool(QWidget* field, const QString& text) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
    if (!iface || !iface->editableTextInterface() || !iface->textInterface()) return false;
    iface->editableTextInterface()->replaceText(0, iface->textInterface()->characterCount(), text);
    return true;
}

// Runs a button's accessible action by name; false when the button does not offer it.
inline bool runAccessibleAction(QWidget* widget, const QString& action) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface || !iface->actionInterface() || !iface->actionInterface()->actionNames().contains(action)) return false;
    iface->actionInterface()->doAction(action);
    return true;
}

}  // namespace qm::test
