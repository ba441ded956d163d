#include "app/ui/components/QMPressableToggle.h"
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>

namespace qm::QMDesign {

namespace {

const char* const kMarker = "qm.pressActsAsClick";

class PressableToggleAccessible : public QAccessibleWidget {
public:
    explicit PressableToggleAccessible(QAbstractButton* b) : QAccessibleWidget(b, QAccessible::Button) {}
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
            return button()->text();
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

QAccessibleInterface* factory(const QString& className, QObject* object) {
    // Asked once per class of the object's hierarchy; answer for its own class only.
    if (!object || !object->isWidgetType() || !object->property(kMarker).toBool()) return nullptr;
    if (className != QLatin1String(object->metaObject()->className())) return nullptr;
    return new PressableToggleAccessible(static_cast<QAbstractButton*>(object));
}

}  // namespace

void pressActsAsClick(QAbstractButton* button) {
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed);
    button->setProperty(kMarker, true);
}

}  // namespace qm::QMDesign
