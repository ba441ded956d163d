#pragma once
// What a screen reader says beside what the screen shows: every button that shows a text of
// its own is named by that text (a mnemonic's "&" left out), and nothing a widget says — its
// accessible name, its text or its tool tip — calls the host by the design's name for it
// (the host is named after the profile in use here, "LibreOffice Writer").
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace qm::test {

inline QString withoutMnemonic(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        else if (text[i] == u'&') continue;
        out += text[i];
    }
    return out;
}

// Each button under `root` (itself included) whose accessible name differs from its text.
inline QStringList buttonsNamedOtherwise(QWidget* root) {
    QStringList out;
    QList<QAbstractButton*> buttons = root->findChildren<QAbstractButton*>();
    if (auto* self = qobject_cast<QAbstractButton*>(root)) buttons.prepend(self);
    for (QAbstractButton* b : buttons) {
        const QString shown = withoutMnemonic(b->text());
        if (shown.isEmpty()) continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
        const QString name = iface ? iface->text(QAccessible::Name) : QString();
        if (name != shown) out << b->objectName() + QStringLiteral(": \"") + name + QStringLiteral("\" for \"") + shown + u'"';
    }
    return out;
}

// Each widget under `root` whose name, text or tool tip says "스크리벨".
inline QStringList hostMisnamed(QWidget* root) {
    QStringList out;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    const QString design = QStringLiteral("스크리벨");
    for (QWidget* w : widgets) {
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
        for (const QString& said : {w->accessibleName(), text, w->toolTip(), w->accessibleDescription()})
            if (said.contains(design)) out << w->objectName() + QStringLiteral(": ") + said;
    }
    return out;
}

}  // namespace qm::test
