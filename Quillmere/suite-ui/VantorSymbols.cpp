/*
 * Turns symbol names into tinted icons in two steps: a fixed table translates the name to a theme
 * icon name, and the theme icon found under it is wrapped in an engine that draws it in the
 * requested colour. Theme icons are kept in a static hash for the life of the program, so
 * different colours of one symbol share a single lookup. The label variant stores name, colour and
 * size and goes through the same path when it is shown. The hash has no lock, so calls belong on
 * the GUI thread, like other Qt widget code.
 */
#include "suite-ui/VantorSymbols.h"

#include "suite-ui/VantorSymbolIconEngine.h"

#include <QHash>
#include <QLabel>

namespace VantorSymbols {

namespace {

// Maps symbol names to icon names of the desktop theme. Keys must match exactly, including case
// and suffixes, and must be unique, since a later entry with the same key would replace the
// earlier one. Values may repeat: "gearshape" and "gearshape.fill" both give
// "emblem-system-symbolic", so the two forms look the same. The map is built on the first call and
// then only read.
const QHash<QString, QString>& symbolThemeNames() {
    static const QHash<QString, QString> map{
        {QStringLiteral("info.circle"), QStringLiteral("dialog-information-symbolic")},
        {QStringLiteral("gearshape"), QStringLiteral("emblem-system-symbolic")},
        {QStringLiteral("gearshape.fill"), QStringLiteral("emblem-system-symbolic")},
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("emblem-ok-symbolic")},
        {QStringLiteral("shippingbox"), QStringLiteral("package-x-generic-symbolic")},
        {QStringLiteral("arrow.clockwise"), QStringLiteral("view-refresh-symbolic")},
        {QStringLiteral("bolt.horizontal.circle"), QStringLiteral("network-transmit-receive-symbolic")},
        {QStringLiteral("person.crop.circle.badge.checkmark"), QStringLiteral("avatar-default-symbolic")},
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
        // The sermon screen's materials: people reading in turn, a hymn's notes
        {QStringLiteral("person.2"), QStringLiteral("system-users-symbolic")},
        {QStringLiteral("music.note.list"), QStringLiteral("emblem-music-symbolic")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("dialog-warning-symbolic")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("dialog-warning-symbolic")},
        {QStringLiteral("clock"), QStringLiteral("document-open-recent-symbolic")},
        {QStringLiteral("calendar.badge.clock"), QStringLiteral("x-office-calendar-symbolic")},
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
        {QStringLiteral("photo.on.rectangle"), QStringLiteral("image-x-generic-symbolic")},
        {QStringLiteral("photo.badge.exclamationmark"), QStringLiteral("image-missing-symbolic")},
        {QStringLiteral("chevron.left"), QStringLiteral("go-previous-symbolic")},
        {QStringLiteral("chevron.right"), QStringLiteral("go-next-symbolic")},
        {QStringLiteral("plus"), QStringLiteral("list-add-symbolic")},
        // Tool folders and the AI tool cards
        {QStringLiteral("folder"), QStringLiteral("folder-symbolic")},
        {QStringLiteral("character"), QStringLiteral("accessories-character-map-symbolic")},
        {QStringLiteral("paragraphsign"), QStringLiteral("format-justify-left-symbolic")},
        {QStringLiteral("number"), QStringLiteral("accessories-calculator-symbolic")},
        {QStringLiteral("quote.opening"), QStringLiteral("format-text-rich-symbolic")},
        {QStringLiteral("arrow.left.arrow.right"), QStringLiteral("object-flip-horizontal-symbolic")},
        {QStringLiteral("text.book.closed"), QStringLiteral("x-office-address-book-symbolic")},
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
        // The Corwell sermon card, result cards and preview window
        {QStringLiteral("xmark"), QStringLiteral("window-close-symbolic")},
        {QStringLiteral("sparkle.magnifyingglass"), QStringLiteral("system-search-symbolic")},
        {QStringLiteral("list.number"), QStringLiteral("view-list-ordered-symbolic")},
        {QStringLiteral("text.magnifyingglass"), QStringLiteral("edit-find-symbolic")},
        {QStringLiteral("text.badge.plus"), QStringLiteral("insert-text-symbolic")},
        {QStringLiteral("macwindow"), QStringLiteral("window-new-symbolic")},
        // The template screen and the editing tool cards: sidebar, cards, menus and sheets
        {QStringLiteral("folder.badge.plus"), QStringLiteral("folder-new-symbolic")},
        {QStringLiteral("square.grid.2x2"), QStringLiteral("view-grid-symbolic")},
        {QStringLiteral("star"), QStringLiteral("non-starred-symbolic")},
        {QStringLiteral("star.fill"), QStringLiteral("starred-symbolic")},
        {QStringLiteral("arrow.clockwise.circle"), QStringLiteral("view-refresh-symbolic")},
        {QStringLiteral("square.and.arrow.up"), QStringLiteral("document-send-symbolic")},
        {QStringLiteral("ellipsis.circle"), QStringLiteral("view-more-symbolic")},
        {QStringLiteral("line.3.horizontal"), QStringLiteral("list-drag-handle-symbolic")},
        {QStringLiteral("arrow.up"), QStringLiteral("go-up-symbolic")},
        {QStringLiteral("arrow.down"), QStringLiteral("go-down-symbolic")},
        {QStringLiteral("pencil"), QStringLiteral("document-edit-symbolic")},
        {QStringLiteral("trash"), QStringLiteral("user-trash-symbolic")},
        {QStringLiteral("plus.rectangle.on.folder"), QStringLiteral("folder-new-symbolic")},
        {QStringLiteral("doc.richtext"), QStringLiteral("x-office-document-symbolic")},
        {QStringLiteral("doc.badge.gearshape"), QStringLiteral("document-properties-symbolic")},
        {QStringLiteral("doc.badge.plus"), QStringLiteral("document-new-symbolic")},
        {QStringLiteral("plus.square.on.square"), QStringLiteral("edit-copy-symbolic")},
        {QStringLiteral("arrow.right"), QStringLiteral("go-next-symbolic")},
        {QStringLiteral("slider.horizontal.3"), QStringLiteral("preferences-other-symbolic")},
        {QStringLiteral("chevron.up"), QStringLiteral("pan-up-symbolic")},
        {QStringLiteral("chevron.down"), QStringLiteral("pan-down-symbolic")},
        {QStringLiteral("arrow.counterclockwise"), QStringLiteral("document-revert-symbolic")},
        {QStringLiteral("arrow.uturn.backward"), QStringLiteral("edit-undo-symbolic")},
        {QStringLiteral("arrow.uturn.forward"), QStringLiteral("edit-redo-symbolic")},
        {QStringLiteral("checkmark.seal.fill"), QStringLiteral("security-high-symbolic")},
        {QStringLiteral("tray"), QStringLiteral("folder-symbolic")},
        {QStringLiteral("hammer.fill"), QStringLiteral("applications-engineering-symbolic")},
    };
    return map;
}

}  // namespace

// A name that is not in the table gives an empty string rather than an error, so a missing entry
// shows up as a missing picture.
QString themeName(const QString& symbolName) { return symbolThemeNames().value(symbolName); }

// The returned icon holds the colour it was given and does not watch the palette, so a new colour
// needs a new call. For example, "clock" becomes "document-open-recent-symbolic", is found in the
// theme once, and each call then puts its own engine around that one source.
QIcon symbol(const QString& name, const QColor& color) {
    // "hicolor" is the fallback theme of the icon theme standard, and with it or with no theme the
    // symbolic names used here may not be found. Adwaita is then set for the whole application,
    // and this has to happen before the lookup below, which searches the current theme.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    const QString theme = themeName(name);
    // The theme is searched once per symbol it has; drawing waits until a size is asked for.
    static QHash<QString, QIcon> sources;
    // The key is the theme name, not the symbol name, so symbols that share a picture, such as
    // "star.fill" and "sparkles", share one entry.
    auto it = sources.find(theme);
    if (it == sources.end()) {
        const QIcon source = QIcon::fromTheme(theme);
        // A miss returns before the insert, so the hash holds only icons that were found, and the
        // same name is searched again on the next call.
        if (source.isNull()) return {};
        it = sources.insert(theme, source);
    }
    // QIcon takes ownership of the engine. The engine gets its own QIcon handle, so it does not
    // depend on the hash entry staying in place when later inserts move it.
    return QIcon(new VantorSymbolIconEngine(*it, theme, color));
}

namespace {

// Looks its symbol up and draws it when it is shown, for the screen it is shown on: a
// label that stays hidden (a notice with nothing to tell) never does either.
class SymbolLabel final : public QLabel {
public:
    // Stores the request without looking anything up; a wrong name is noticed only as a blank
    // label once it is shown.
    SymbolLabel(QString name, QColor color, int size, QWidget* parent)
        : QLabel(parent), m_name(std::move(name)), m_color(color), m_size(size) {}

protected:
    // Runs before the label is painted, so the pixmap is in place for the first paint. Showing the
    // label again at the same ratio keeps the image; showing it after a move from a 1x to a 2x
    // screen draws it anew, and size 16 goes from 16 to 32 pixels a side.
    void showEvent(QShowEvent* event) override {
        const qreal ratio = devicePixelRatioF();
        if (ratio != m_drawnRatio) {
            setPixmap(symbol(m_name, m_color).pixmap(QSize(m_size, m_size), ratio));
            // Recorded even when the symbol was unknown and the pixmap is empty, so such a label
            // does not repeat the lookup at each show.
            m_drawnRatio = ratio;
        }
        QLabel::showEvent(event);
    }

private:
    QString m_name;
    QColor m_color;
    int m_size;
    // Zero is no real ratio, so the first show always differs from it and draws.
    qreal m_drawnRatio = 0;
};

}  // namespace

QLabel* label(const QString& name, int size, const QColor& color, QWidget* parent) {
    auto* l = new SymbolLabel(name, color, size, parent);
    // There is no pixmap until the first show, so the size hint could not reserve the space. The
    // fixed square keeps the row from shifting when the image arrives, and an unknown symbol takes
    // up the same room.
    l->setFixedSize(size, size);
    // The picture adds nothing to read aloud; the widget around it carries the words, as
    // VantorStatusText does with its message.
    l->setAccessibleName(QString());
    l->setFocusPolicy(Qt::NoFocus);
    return l;
}

}  // namespace VantorSymbols
