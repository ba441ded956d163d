/*
 * Gives a widget a chosen accessibility role and hides its children from assistive tools. combine
 * stores both choices as dynamic properties; when Qt next needs an interface for the widget it
 * calls factory, which reads them back and builds a CombinedAccessible.
 */
#include "suite-ui/VantorAccessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

const char* const roleProperty = "vantorAccessibleRole";
const char* const combinedProperty = "vantorAccessibleCombined";

// The three child methods must agree: a count of zero goes with no child at any index and no index
// for any child.
class CombinedAccessible : public QAccessibleWidget {
public:
    CombinedAccessible(QWidget* w, QAccessible::Role role, bool combined)
        : QAccessibleWidget(w, role), m_combined(combined) {}
    int childCount() const override { return m_combined ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        return m_combined ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        return m_combined ? -1 : QAccessibleWidget::indexOfChild(c);
    }
    QString text(QAccessible::Text t) const override {
        // Answers the accessible name as it is, so an empty one stays empty.
        if (t == QAccessible::Name) return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }

private:
    bool m_combined;
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    const QVariant role = w->property(roleProperty);
    // Qt offers objects of many kinds to this factory. Null declines, which leaves a widget that
    // was never marked to Qt's own interfaces.
    if (!role.isValid()) return nullptr;
    return new CombinedAccessible(w, QAccessible::Role(role.toInt()), w->property(combinedProperty).toBool());
}

void installOnce() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

}  // namespace

namespace VantorAccessibility {

void combine(QWidget* widget, QAccessible::Role role) {
    installOnce();
    widget->setProperty(roleProperty, int(role));
    widget->setProperty(combinedProperty, true);
    // An interface made before (setAccessibleName makes one) is dropped, so the next
    // query goes through the factory.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
        made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void markHeading(QWidget* widget) { combine(widget, QAccessible::Heading); }

}  // namespace VantorAccessibility
