#include "app/ui/components/QMPressableToggle.h"
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QRadioButton>

namespace qm::QMDesign {

namespace {

const char* const kMarker = "qm.pressActsAsClick";

class PressableToggleAccessible : public QAccessibleWidget {
public:
    PressableToggleAccessible(QAbstractButton* b, QAccessible::Role role) : QAccessibleWidget(b, role) {}
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
            QString text = button()->text();
            return text.remove(QLatin1Char('&'));
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        st.checkable = button()->isCheckable();
        st.checked = button()->isChecked();
        return st;
    }
    QStringList actionNames() const override {
        if (!widget()->isEnabled()) return QAccessibleWidget::actionNames();
        return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (!widget()->isEnabled()) return;
        if (name == pressAction() || name == toggleAction()) button()->click();
        else QAccessibleWidget::doAction(name);
    }
};

// Check boxes and radio buttons act on clicks here (a clicked signal carries the user's
// choice), while Qt's own toggle action only flips the state: every one of them toggles as a
// click does.
QAccessibleInterface* toggleFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    if (className == QLatin1String("QCheckBox") && qobject_cast<QCheckBox*>(object))
        return new PressableToggleAccessible(static_cast<QAbstractButton*>(object), QAccessible::CheckBox);
    if (className == QLatin1String("QRadioButton") && qobject_cast<QRadioButton*>(object))
        return new PressableToggleAccessible(static_cast<QAbstractButton*>(object), QAccessible::RadioButton);
    // Asked once per class of the object's hierarchy; answer for its own class only.
    if (!object->property(kMarker).toBool()) return nullptr;
    if (className != QLatin1String(object->metaObject()->className())) return nullptr;
    return new PressableToggleAccessible(static_cast<QAbstractButton*>(object), QAccessible::Button);
}

void installToggleFactory() {
    static const bool installed = (QAccessible::installFactory(toggleFactory), true);
    Q_UNUSED(installed);
}

}  // namespace

void pressActsAsClick(QAbstractButton* button) {
    installToggleFactory();
    button->setProperty(kMarker, true);
    // An interface made before (an accessibility event of the new widget) is dropped, so the
    // next query goes through the factory.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(button);
        made && !dynamic_cast<PressableToggleAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void checkBoxesActAsClicks() {
    // After QApplication's own factory, which would answer first otherwise.
    installToggleFactory();
}

}  // namespace qm::QMDesign
