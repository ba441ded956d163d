#include "app/ui/components/QMAccessibleActions.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace qm::QMDesign {

namespace {

const char* const kPressMarker = "qm.pressCalls";
const char* const kMenuMarker = "qm.menuOpensOnPress";

// Holds the press of one widget; a child of it, so it goes with the widget.
class PressHolder : public QObject {
public:
    PressHolder(QWidget* owner, std::function<void()> press) : QObject(owner), run(std::move(press)) {
        setObjectName(QLatin1String(kPressMarker));
    }
    std::function<void()> run;
};

class PressableAccessible : public QAccessibleWidget {
public:
    explicit PressableAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        if (!widget()->isEnabled()) return QAccessibleWidget::actionNames();
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name != pressAction()) return QAccessibleWidget::doAction(name);
        if (!widget()->isEnabled()) return;
        // From the event loop: the press may open a pop-up, and the caller waits for its answer.
        QPointer<QWidget> w = widget();
        QTimer::singleShot(0, w, [w] {
            if (auto* holder = w ? dynamic_cast<PressHolder*>(w->findChild<QObject*>(QLatin1String(kPressMarker),
                                                                                     Qt::FindDirectChildrenOnly))
                                 : nullptr)
                holder->run();
        });
    }
};

class MenuButtonAccessible : public QAccessibleWidget {
public:
    explicit MenuButtonAccessible(QToolButton* b) : QAccessibleWidget(b, QAccessible::ButtonMenu) {}
    QToolButton* button() const { return static_cast<QToolButton*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
            return button()->text();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        st.hasPopup = true;
        st.expanded = button()->isDown();
        return st;
    }
    QStringList actionNames() const override {
        if (!widget()->isEnabled()) return QAccessibleWidget::actionNames();
        return QStringList{pressAction(), showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name != pressAction() && name != showMenuAction()) return QAccessibleWidget::doAction(name);
        if (!widget()->isEnabled()) return;
        // showMenu() runs the menu's own loop until it closes: start it after this request.
        QPointer<QToolButton> b = button();
        QTimer::singleShot(0, b, [b] {
            if (b) b->showMenu();
        });
    }
};

// A menu's entry. Qt's own triggers the entry inside the caller's request and leaves the menu
// open; a click closes the menu and every menu it opened from first, and the entry's work (an
// alert, a file panel with its own loop) runs while the caller's request returns.
class MenuEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuEntryAccessible(QMenu* menu, QAction* action) : m_menu(menu), m_action(action) {}
    bool isValid() const override { return m_menu && m_action; }
    QObject* object() const override { return m_action; }
    QWindow* window() const override { return m_menu ? m_menu->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_menu); }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && m_action && m_action->menu() ? QAccessible::queryAccessibleInterface(m_action->menu()) : nullptr;
    }
    int childCount() const override { return m_action && m_action->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* c) const override {
        return c && m_action && c->object() == m_action->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!m_action) return QString();
        if (t == QAccessible::Name) {
            // The mnemonic's "&" left out, "&&" read as one "&".
            const QString text = m_action->text();
            QString name;
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text[i] == u'&' && i + 1 < text.size()) ++i;
                else if (text[i] == u'&') continue;
                name += text[i];
            }
            return name;
        }
        if (t == QAccessible::Accelerator) return m_action->shortcut().toString(QKeySequence::NativeText);
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = m_menu->actionGeometry(m_action);
        return QRect(m_menu->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        if (!m_menu->isVisible() || !m_action->isVisible()) s.invisible = true;
        if (m_action->isSeparator()) return s;
        s.focusable = true;
        s.focused = m_menu->activeAction() == m_action;
        s.checkable = m_action->isCheckable();
        s.checked = m_action->isChecked();
        s.disabled = !m_action->isEnabled();
        s.hasPopup = m_action->menu() != nullptr;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override {
        if (!isValid() || m_action->isSeparator() || !m_action->isEnabled()) return {};
        return m_action->menu() ? QStringList{showMenuAction()} : QStringList{pressAction()};
    }
    void doAction(const QString& name) override {
        if (!isValid() || !m_action->isEnabled()) return;
        if (m_action->menu() && name == showMenuAction()) {
            m_menu->setActiveAction(m_action);
            return;
        }
        if (name != pressAction() || m_action->menu()) return;
        for (QWidget* w = m_menu; auto* menu = qobject_cast<QMenu*>(w); w = w->parentWidget()) menu->hide();
        QPointer<QAction> action = m_action;
        QTimer::singleShot(0, action, [action] {
            if (action) action->trigger();
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

// The menu that shows the entry (none in a menu bar: its entries stay Qt's).
QMenu* menuOf(QAction* action) {
    QMenu* menu = nullptr;
    for (QObject* o : action->associatedObjects()) {
        if (qobject_cast<QMenuBar*>(o)) return nullptr;
        if (!menu) menu = qobject_cast<QMenu*>(o);
    }
    return menu;
}

// The application with its open pop-ups after its other windows.
class ApplicationAccessible : public QAccessibleApplication {
public:
    static QList<QObject*> popups() {
        QList<QObject*> out;
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (w->type() != Qt::Popup || !w->isVisible()) continue;
            if (QAccessibleInterface* root = w->accessibleRoot(); root && root->object()) out << root->object();
        }
        return out;
    }
    int childCount() const override { return QAccessibleApplication::childCount() + int(popups().size()); }
    QAccessibleInterface* child(int index) const override {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows) return QAccessibleApplication::child(index);
        const QList<QObject*> open = popups();
        index -= windows;
        return index < open.size() ? QAccessible::queryAccessibleInterface(open.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        const int own = QAccessibleApplication::indexOfChild(c);
        if (own >= 0 || !c) return own;
        const int at = int(popups().indexOf(c->object()));
        return at < 0 ? -1 : QAccessibleApplication::childCount() + at;
    }
};

// A scrolling area's parts as Qt publishes them, each asked for by a checked index.
class ScrollAreaAccessible : public QAccessibleWidget {
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea* area) : QAccessibleWidget(area, QAccessible::Client) {}
    QWidgetList parts() const {
        QWidgetList out;
        auto* area = qobject_cast<QAbstractScrollArea*>(widget());
        if (!area) return out;
        if (QWidget* viewport = area->viewport()) out << viewport;
        for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
            if (bar && bar->isVisible() && bar->parentWidget()) out << bar->parentWidget();
        if (QWidget* corner = area->cornerWidget(); corner && corner->isVisible()) out << corner;
        return out;
    }
    int childCount() const override { return int(parts().size()); }
    QAccessibleInterface* child(int index) const override {
        const QWidgetList shown = parts();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        return c && c->object() ? int(parts().indexOf(qobject_cast<QWidget*>(c->object()))) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (!widget() || !widget()->isVisible()) return nullptr;
        for (QWidget* part : parts())
            if (QRect(part->mapToGlobal(QPoint(0, 0)), part->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(part);
        return nullptr;
    }
};

QAccessibleInterface* scrollAreaFactory(const QString& className, QObject* object) {
    // Qt's own classes by their names: a subclass of ours is met under its name first and
    // left alone there, and comes here under its Qt base's name.
    if (className != QLatin1String("QScrollArea") && className != QLatin1String("QAbstractScrollArea")) return nullptr;
    auto* area = qobject_cast<QAbstractScrollArea*>(object);
    return area ? new ScrollAreaAccessible(area) : nullptr;
}

QAccessibleInterface* actionsFactory(const QString& className, QObject* object) {
    if (!object) return nullptr;
    if (object == qApp) return className == QLatin1String(object->metaObject()->className()) ? new ApplicationAccessible : nullptr;
    if (auto* action = qobject_cast<QAction*>(object)) {
        QMenu* menu = className == QLatin1String(object->metaObject()->className()) ? menuOf(action) : nullptr;
        return menu ? new MenuEntryAccessible(menu, action) : nullptr;
    }
    if (!object->isWidgetType() || className != QLatin1String(object->metaObject()->className())) return nullptr;
    // A button being destroyed is a plain QWidget by then (its focus is cleared in ~QWidget).
    if (object->property(kMenuMarker).toBool()) {
        auto* button = qobject_cast<QToolButton*>(object);
        return button ? new MenuButtonAccessible(button) : nullptr;
    }
    if (object->property(kPressMarker).toBool()) return new PressableAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

void installActionsFactory() {
    static const bool installed = (QAccessible::installFactory(actionsFactory), true);
    Q_UNUSED(installed);
}

// An interface made before the factory was there is dropped, so the next query makes ours.
void dropMadeBefore(QObject* object, bool (*ours)(QAccessibleInterface*)) {
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object); made && !ours(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

// The widget's label: the name it was given, else what Qt reads from it (a combo box on Linux
// reads its current entry as its name).
QString publishedName(QWidget* w) {
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

const char* const kNamedAfterOpener = "qm.namedAfterOpener";

// Names `popup` after `opener` unless it has a name of its own; again on every opening, as
// the opener's name may have changed since.
void nameAfter(QWidget* popup, const QString& name) {
    if (name.isEmpty() || (!popup->accessibleName().isEmpty() && !popup->property(kNamedAfterOpener).toBool())) return;
    popup->setAccessibleName(name);
    popup->setProperty(kNamedAfterOpener, true);
}

// The button a menu opens from: the one it is set on, else its parent button.
QString menuOpenerName(QMenu* menu) {
    if (!menu->title().isEmpty()) return menu->title();  // a submenu reads as its entry
    for (QWidget* w = menu->parentWidget(); w; w = w->parentWidget())
        if (auto* button = qobject_cast<QToolButton*>(w); button && button->menu() == menu) return publishedName(button);
    if (auto* button = qobject_cast<QAbstractButton*>(menu->parentWidget())) return publishedName(button);
    return QString();
}

// A pop-up is named after what opened it when it shows: a combo box's list after the combo
// box, a menu after its button.
class PopupNames : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* popup = static_cast<QWidget*>(watched);
        if (popup->windowType() != Qt::Popup) return false;
        if (auto* menu = qobject_cast<QMenu*>(popup)) {
            nameAfter(menu, menuOpenerName(menu));
        } else if (auto* combo = qobject_cast<QComboBox*>(popup->parentWidget())) {
            const QString name = publishedName(combo);
            nameAfter(popup, name);
            nameAfter(combo->view(), name);
        }
        return false;
    }
};

class ScrollAreaFocusPolicy : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish)
            if (auto* area = qobject_cast<QScrollArea*>(watched); area && area->accessibleName().isEmpty())
                area->setFocusPolicy(Qt::NoFocus);
        return false;
    }
};

const char* const kComboLabel = "qm.comboLabel";

// Qt on Linux reads a combo box's current entry as its name and its label from the label whose
// buddy it is: a combo box given a name gets such a label, hidden, so a screen reader says what
// the box chooses before the entry chosen.
class ComboBoxLabels : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Polish) return false;
        auto* combo = qobject_cast<QComboBox*>(watched);
        if (!combo || combo->accessibleName().isEmpty() || !combo->parentWidget()) return false;
        QWidget* parent = combo->parentWidget();
        for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->buddy() == combo) {
                if (label->objectName() == QLatin1String(kComboLabel)) label->setText(combo->accessibleName());
                return false;
            }
        auto* label = new QLabel(combo->accessibleName(), parent);
        label->setObjectName(QLatin1String(kComboLabel));
        label->setBuddy(combo);
        label->hide();
        return false;
    }
};

}  // namespace

void pressCalls(QWidget* widget, std::function<void()> press) {
    installActionsFactory();
    delete widget->findChild<QObject*>(QLatin1String(kPressMarker), Qt::FindDirectChildrenOnly);
    new PressHolder(widget, std::move(press));
    widget->setProperty(kPressMarker, true);
    dropMadeBefore(widget, [](QAccessibleInterface* i) { return dynamic_cast<PressableAccessible*>(i) != nullptr; });
}

void menuOpensOnPress(QToolButton* button) {
    installActionsFactory();
    button->setProperty(kMenuMarker, true);
    dropMadeBefore(button, [](QAccessibleInterface* i) { return dynamic_cast<MenuButtonAccessible*>(i) != nullptr; });
}

void publishOpenPopups() {
    installActionsFactory();
    if (!qApp) return;
    dropMadeBefore(qApp, [](QAccessibleInterface* i) { return dynamic_cast<ApplicationAccessible*>(i) != nullptr; });
    static QPointer<PopupNames> names;
    if (!names) qApp->installEventFilter(names = new PopupNames(qApp));
}

void keepUnnamedScrollAreasOutOfTabOrder() {
    static QPointer<ScrollAreaFocusPolicy> policy;
    if (policy || !qApp) return;
    policy = new ScrollAreaFocusPolicy(qApp);
    qApp->installEventFilter(policy);
}

void boundScrollAreaChildren() {
    static const bool installed = (QAccessible::installFactory(scrollAreaFactory), true);
    Q_UNUSED(installed);
}

void labelNamedComboBoxes() {
    static QPointer<ComboBoxLabels> labels;
    if (labels || !qApp) return;
    labels = new ComboBoxLabels(qApp);
    qApp->installEventFilter(labels);
}

}  // namespace qm::QMDesign
