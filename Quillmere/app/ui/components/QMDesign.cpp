#include "app/ui/components/QMDesign.h"

#include "app/ui/components/SymbolIconEngine.h"
#include "platform/FontCatalog.h"
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPainter>

namespace qm::QMDesign {

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

// The system blue: the palette's accent role when the theme gives a blue one, else the
// highlight colour, which desktop themes keep in their accent.
QColor accent(const QPalette& p) { return p.color(QPalette::Active, QPalette::Highlight); }
QColor canvas(const QPalette& p) { return p.color(QPalette::Window); }
QColor surface(const QPalette& p) { return p.color(QPalette::Base); }
QColor separator(const QPalette& p) { return withAlpha(p.color(QPalette::WindowText), 0.25); }
QColor border(const QPalette& p) {
    const QColor sep = separator(p);
    return withAlpha(sep, sep.alphaF() * 0.45);
}
QColor secondary(const QPalette& p) { return withAlpha(p.color(QPalette::WindowText), 0.55); }

QFont systemFont(double points, int weight) {
    QFont f = QApplication::font();
    FontCatalog::setPointSize(f, points);
    f.setWeight(QFont::Weight(weight));
    return f;
}

QFont font(TextStyle style, int weight) {
    double size = 13;
    int w = weight;
    switch (style) {
    case TextStyle::largeTitle: size = 26; break;
    case TextStyle::title: size = 22; break;
    case TextStyle::title2: size = 17; break;
    case TextStyle::title3: size = 15; break;
    case TextStyle::headline: size = 13; if (w == QFont::Normal) w = QFont::DemiBold; break;
    case TextStyle::body: size = 13; break;
    case TextStyle::callout: size = 12; break;
    case TextStyle::subheadline: size = 11; break;
    case TextStyle::footnote: size = 10; break;
    // Hangul at 10 pixels is hard to read; the captions stay one step larger.
    case TextStyle::caption: size = 11; break;
    case TextStyle::caption2: size = 10.5; break;
    }
    return systemFont(size, w);
}

namespace {

// System symbol names mapped to the desktop's symbolic theme icons.
const QHash<QString, QString>& symbolThemeNames() {
    static const QHash<QString, QString> map{
        {QStringLiteral("info.circle"), QStringLiteral("dialog-information-symbolic")},
        {QStringLiteral("gearshape"), QStringLiteral("emblem-system-symbolic")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("edit-find-symbolic")},
        {QStringLiteral("xmark.circle.fill"), QStringLiteral("edit-clear-symbolic")},
        {QStringLiteral("doc.text.magnifyingglass"), QStringLiteral("edit-find-replace-symbolic")},
        {QStringLiteral("hand.wave"), QStringLiteral("face-smile-symbolic")},
        {QStringLiteral("checkmark.circle"), QStringLiteral("emblem-ok-symbolic")},
        {QStringLiteral("lock"), QStringLiteral("changes-prevent-symbolic")},
        {QStringLiteral("doc.on.doc"), QStringLiteral("edit-copy-symbolic")},
        {QStringLiteral("square.and.arrow.down"), QStringLiteral("document-save-symbolic")},
        {QStringLiteral("externaldrive"), QStringLiteral("drive-harddisk-symbolic")},
        {QStringLiteral("doc.text.fill"), QStringLiteral("x-office-document-symbolic")},
        {QStringLiteral("book.closed"), QStringLiteral("accessories-dictionary-symbolic")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("dialog-warning-symbolic")},
        {QStringLiteral("square.stack"), QStringLiteral("view-list-symbolic")},
        {QStringLiteral("wand.and.stars"), QStringLiteral("tools-check-spelling-symbolic")},
        {QStringLiteral("book"), QStringLiteral("accessories-dictionary-symbolic")},
        {QStringLiteral("books.vertical"), QStringLiteral("folder-documents-symbolic")},
        {QStringLiteral("quote.bubble"), QStringLiteral("user-available-symbolic")},
        {QStringLiteral("sparkles"), QStringLiteral("starred-symbolic")},
        {QStringLiteral("rectangle.grid.3x2"), QStringLiteral("view-grid-symbolic")},
        {QStringLiteral("rectangle.split.2x1"), QStringLiteral("view-dual-symbolic")},
        {QStringLiteral("xmark.circle"), QStringLiteral("window-close-symbolic")},
        {QStringLiteral("text.cursor"), QStringLiteral("insert-text-symbolic")},
        {QStringLiteral("photo.badge.arrow.down"), QStringLiteral("insert-image-symbolic")},
        // Tool folders and the AI tool cards
        {QStringLiteral("folder"), QStringLiteral("folder-symbolic")},
        {QStringLiteral("character"), QStringLiteral("accessories-character-map-symbolic")},
        {QStringLiteral("paragraphsign"), QStringLiteral("format-justify-left-symbolic")},
        {QStringLiteral("number"), QStringLiteral("accessories-calculator-symbolic")},
        {QStringLiteral("quote.opening"), QStringLiteral("format-text-rich-symbolic")},
        {QStringLiteral("arrow.left.arrow.right"), QStringLiteral("object-flip-horizontal-symbolic")},
        {QStringLiteral("text.book.closed"), QStringLiteral("accessories-dictionary-symbolic")},
        {QStringLiteral("arrow.down.right"), QStringLiteral("go-down-symbolic")},
        {QStringLiteral("arrow.up.right"), QStringLiteral("go-up-symbolic")},
        {QStringLiteral("text.alignleft"), QStringLiteral("view-list-symbolic")},
        {QStringLiteral("person.wave.2"), QStringLiteral("user-available-symbolic")},
        {QStringLiteral("repeat"), QStringLiteral("media-playlist-repeat-symbolic")},
        {QStringLiteral("link"), QStringLiteral("insert-link-symbolic")},
        {QStringLiteral("textformat.size.smaller"), QStringLiteral("format-text-plaintext-symbolic")},
        {QStringLiteral("briefcase"), QStringLiteral("x-office-document-symbolic")},
        {QStringLiteral("textformat"), QStringLiteral("format-text-bold-symbolic")},
        {QStringLiteral("list.bullet"), QStringLiteral("view-list-bullet-symbolic")},
        {QStringLiteral("character.book.closed"), QStringLiteral("preferences-desktop-locale-symbolic")},
        {QStringLiteral("arrow.triangle.branch"), QStringLiteral("view-list-ordered-symbolic")},
        {QStringLiteral("person.wave.2.fill"), QStringLiteral("audio-input-microphone-symbolic")},
        {QStringLiteral("bubble.left.and.bubble.right"), QStringLiteral("system-users-symbolic")},
        {QStringLiteral("bubble.left.and.text.bubble.right"), QStringLiteral("chat-message-new-symbolic")},
    };
    return map;
}

}  // namespace

QIcon symbol(const QString& name, const QColor& color) {
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    const QString themeName = symbolThemeNames().value(name);
    // The theme is searched once per symbol it has; drawing waits until a size is asked for.
    static QHash<QString, QIcon> sources;
    auto it = sources.find(themeName);
    if (it == sources.end()) {
        const QIcon source = QIcon::fromTheme(themeName);
        if (source.isNull()) return {};
        it = sources.insert(themeName, source);
    }
    return QIcon(new SymbolIconEngine(*it, themeName, color));
}

namespace {

// Looks its symbol up and draws it when it is shown, for the screen it is shown on: a
// label that stays hidden (a notice with nothing to tell) never does either.
class SymbolLabel final : public QLabel {
public:
    SymbolLabel(QString name, QColor color, int size, QWidget* parent)
        : QLabel(parent), m_name(std::move(name)), m_color(color), m_size(size) {}

protected:
    void showEvent(QShowEvent* event) override {
        const qreal ratio = devicePixelRatioF();
        if (ratio != m_drawnRatio) {
            setPixmap(symbol(m_name, m_color).pixmap(QSize(m_size, m_size), ratio));
            m_drawnRatio = ratio;
        }
        QLabel::showEvent(event);
    }

private:
    QString m_name;
    QColor m_color;
    int m_size;
    qreal m_drawnRatio = 0;
};

}  // namespace

QLabel* symbolLabel(const QString& name, int size, const QColor& color, QWidget* parent) {
    auto* label = new SymbolLabel(name, color, size, parent);
    label->setFixedSize(size, size);
    label->setAccessibleName(QString());
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

void identify(QWidget* w, const QString& identifier, const QString& accessibleName) {
    w->setObjectName(identifier);
    if (!accessibleName.isEmpty()) w->setAccessibleName(accessibleName);
}

}  // namespace qm::QMDesign
