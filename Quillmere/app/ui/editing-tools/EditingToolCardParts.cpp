/*
 * Supplies the parts a tool card is put together from, and the frame that holds them, handles
 * dragging and keeps the card's height. Heights travel in a circle: a show, a resize or a layout
 * request makes the frame report its natural height to the workspace, and the workspace's signal
 * makes the frames apply the common one. For a drag, event filters on the card's widgets turn a
 * press and a long enough move into startDrag, which returns when the drag has ended. The drag
 * session's sourceChanged signal then switches the faded look on or off. watchForDrags has to be
 * called after the child widgets have been added.
 */
#include "app/ui/editing-tools/EditingToolCardParts.h"

#include "app/ui/components/QMAccessibleActions.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/editing-tools/EditingNativeDropTarget.h"
#include "editing-tools/EditingToolsWorkspace.h"
#include "templates/LibraryUsageStore.h"

#include <QApplication>
#include <QDrag>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleOptionFocusRect>
#include <QTextLayout>
#include <QTextOption>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace qm {

using QMDesign::TextStyle;

namespace {

// The tile: the symbol in the title-3 size on a faint accent square with a faint accent edge.
class EditingToolIconTile final : public QWidget {
public:
    EditingToolIconTile(QString symbol, QWidget* parent) : QWidget(parent), m_symbol(std::move(symbol)) {
        setFixedSize(38, 38);
        // Clicks on the tile fall through to the parent, so the icon acts as part of the header
        // button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Drawn once per symbol, colours and scale, then copied: a screenful of cards repaints
        // every tile on each search keystroke.
        const QColor accent = QMDesign::accent(palette());
        const QColor ink = palette().color(QPalette::WindowText);
        const qreal dpr = devicePixelRatioF();
        // Scale and colours are in the key, so a palette change or a move to a screen of another
        // scale finds no old picture and draws a new one.
        const QString key = QStringLiteral("qm.toolIcon:%1:%2x%3@%4:%5:%6")
                                .arg(m_symbol)
                                .arg(width())
                                .arg(height())
                                .arg(dpr)
                                .arg(accent.rgba(), 0, 16)
                                .arg(ink.rgba(), 0, 16);
        QPixmap tile;
        if (!QPixmapCache::find(key, &tile)) {
            // At scale 2 the pixmap has 76 × 76 device pixels, yet the ratio set on it lets the
            // drawing below keep to 38 × 38 units.
            tile = QPixmap(size() * dpr);
            tile.setDevicePixelRatio(dpr);
            // A new pixmap's content is undefined; without this the corners outside the rounded
            // square could show rubbish.
            tile.fill(Qt::transparent);
            QPainter p(&tile);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            // The inset of half a unit puts the 1-wide edge wholly inside the tile: its line
            // covers 0 to 1 instead of being cut off at the border.
            path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
            p.fillPath(path, QMDesign::withAlpha(accent, 0.07));
            p.strokePath(path, QPen(QMDesign::withAlpha(accent, 0.12), 1));
            const int glyph = QFontMetrics(QMDesign::font(TextStyle::title3)).height();
            QMDesign::symbol(m_symbol, ink).paint(&p, QRect((width() - glyph) / 2, (height() - glyph) / 2, glyph, glyph));
            // The painter has to let go of the pixmap before the cache takes a share of it.
            p.end();
            QPixmapCache::insert(key, tile);
        }
        QPainter(this).drawPixmap(0, 0, tile);
    }

private:
    QString m_symbol;
};

// Plain text format makes a name containing "<" or "&" appear as typed instead of being read as
// markup. The labels also let the mouse through, so a press on a text reaches the widget behind
// it.
void cardPartsStyle(QLabel* label, TextStyle style, const QColor& color, int weight = QFont::Normal) {
    label->setTextFormat(Qt::PlainText);
    label->setFont(QMDesign::font(style, weight));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QLabel* cardPartsText(const QString& text, TextStyle style, const QColor& color, QWidget* parent, int weight = QFont::Normal) {
    auto* label = new QLabel(text, parent);
    cardPartsStyle(label, style, color, weight);
    return label;
}

// The card's wrapping description. Each relayout of the grid asks every card its height for
// its width, and a plain label lays its text out anew for each question; the answer depends
// only on the width, the text and the font, so it is kept until one of those changes.
class CardPartsDetailLabel final : public QLabel {
public:
    explicit CardPartsDetailLabel(QWidget* parent) : QLabel(parent) {}
    int heightForWidth(int width) const override {
        // QLabel::setText is not virtual, so a changed text is noticed here by comparison, at the
        // next question.
        if (m_heightsText != text()) {
            m_heights.clear();
            m_heightsText = text();
        }
        for (const auto& [w, h] : m_heights)
            if (w == width) return h;
        const int height = QLabel::heightForWidth(width);
        // The list holds 16 widths at most; a seventeenth pushes out the one that was added first,
        // whether or not it was asked for recently.
        if (m_heights.size() >= 16) m_heights.erase(m_heights.begin());
        m_heights.push_back({width, height});
        return height;
    }

protected:
    // More lines than the label has room for: the last one that fits ends in "…" (drawn from
    // the top), rather than every line being drawn centred and cut at both edges.
    void paintEvent(QPaintEvent* event) override {
        const QRect area = contentsRect();
        if (heightForWidth(width()) <= height()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics fm(font());
        // Whole lines only: 34 units of height at a line spacing of 16 give 2 lines. A label lower
        // than one line still draws one.
        const int lines = std::max(1, area.height() / fm.lineSpacing());
        QTextLayout layout(text(), font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int y = area.top();
        for (int n = 0; n < lines; ++n) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(area.width());
            line.setPosition(QPointF());
            if (n == lines - 1) {
                // The last line takes all the remaining text, not just its own part, so that
                // elidedText has something to cut. simplified() turns line breaks into spaces,
                // since the text is drawn as a single line.
                const QString rest = text().mid(line.textStart()).simplified();
                // drawText wants the baseline, hence the added ascent, whereas QTextLine::draw
                // below takes the top of the line.
                p.drawText(QPoint(area.left(), y + fm.ascent()), fm.elidedText(rest, Qt::ElideRight, area.width()));
                break;
            }
            line.draw(&p, QPointF(area.left(), y));
            y += fm.lineSpacing();
        }
        layout.endLayout();
    }

    void changeEvent(QEvent* event) override {
        // These events change the height without changing the text, which the comparison in
        // heightForWidth would miss. The list is emptied before the base class reacts, so a height
        // asked for during that is measured afresh.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
            event->type() == QEvent::ContentsRectChange)
            m_heights.clear();
        QLabel::changeEvent(event);
    }

private:
    mutable QString m_heightsText;
    mutable std::vector<std::pair<int, int>> m_heights;  // width → height, the last few asked
};

// Keeps a wrapping label at least as tall as its lines at its present width: the card's
// aligned layouts size it by its size hint, which would otherwise stay at one line when a
// narrow column wraps the text.
class CardPartsWrapFit final : public QObject {
public:
    // The label is also the parent, so this object is deleted along with it and m_label stays
    // valid for as long as the filter runs.
    explicit CardPartsWrapFit(QLabel* label) : QObject(label), m_label(label) { label->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            // Capped by the maximum so the minimum cannot exceed it: three lines of 16 need 48,
            // but a label limited to 34 gets 34. A new minimum may resize the label again; that
            // second pass finds the same value and stops.
            const int needed = std::min(m_label->heightForWidth(m_label->width()), m_label->maximumHeight());
            if (needed > 0 && needed != m_label->minimumHeight()) m_label->setMinimumHeight(needed);
        }
        return false;
    }

private:
    QLabel* m_label;
};

}  // namespace

QWidget* makeEditingToolIcon(const QString& symbol, QWidget* parent) { return new EditingToolIconTile(symbol, parent); }

// Sets word wrap only. Font, colour and any height limit are left to the caller.
QLabel* makeEditingToolWrappingLabel(QWidget* parent) {
    auto* label = new CardPartsDetailLabel(parent);
    label->setWordWrap(true);
    return label;
}

QToolButton* makeEditingToolMenuButton(QWidget* card) {
    auto* button = new QToolButton(card);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    QMDesign::menuOpensOnPress(button);
    button->setIcon(QMDesign::symbol(QStringLiteral("ellipsis.circle"), QMDesign::secondary(card->palette())));
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    button->setMenu(new QMenu(button));
    return button;
}

// A button without text or painting of its own: child labels make up its face, and because they
// ignore the mouse, a click anywhere on them counts as a click on the header.
EditingToolCardHeader::EditingToolCardHeader(const QString& symbol, const QString& folderName, QWidget* parent)
    : QAbstractButton(parent) {
    // Reached by Tab; a click does not leave a focus ring over the texts.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(3, 3, 3, 3);
    m_row->setSpacing(12);
    m_row->addWidget(makeEditingToolIcon(symbol, this), 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    const QColor text = palette().color(QPalette::WindowText);
    m_name = cardPartsText(QString(), TextStyle::headline, text, this);
    m_detail = new CardPartsDetailLabel(this);
    cardPartsStyle(m_detail, TextStyle::caption, QMDesign::secondary(palette()));
    m_detail->setWordWrap(true);
    // At most two lines, never squeezed below what they need.
    m_detail->setMaximumHeight(QFontMetrics(m_detail->font()).lineSpacing() * 2 + 2);
    m_detail->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    new CardPartsWrapFit(m_detail);
    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(4);
    folderRow->addWidget(QMDesign::symbolLabel(QStringLiteral("folder"), 11, QMDesign::withAlpha(text, 0.4), this));
    folderRow->addWidget(cardPartsText(folderName, TextStyle::caption2, QMDesign::withAlpha(text, 0.45), this));
    folderRow->addStretch(1);
    texts->addWidget(m_name);
    texts->addWidget(m_detail);
    texts->addLayout(folderRow);
    m_row->addLayout(texts, 1);
}

// The button has no text() of its own, so the accessible name must be set separately. The tooltip
// carries the full description, which the face cuts after two lines.
void EditingToolCardHeader::setTexts(const QString& name, const QString& detail) {
    m_name->setText(name);
    m_detail->setText(detail);
    setAccessibleName(name);
    setToolTip(detail);
}

// The widget ends up at the right edge, since the texts before it take all the spare width. It
// gets no mouse input itself: a click on it presses the header.
void EditingToolCardHeader::setTrailing(QWidget* trailing) {
    trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->addWidget(trailing, 0, Qt::AlignTop);
}

QString EditingToolCardHeader::shownName() const { return m_name->text(); }
QString EditingToolCardHeader::shownDetail() const { return m_detail->text(); }

// Draws just the focus ring, underneath the child labels. Inset by 1 with a pen of 1.5, the ring
// keeps inside the widget and mostly within the 3-unit margin around the content.
void EditingToolCardHeader::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QMDesign::withAlpha(QMDesign::accent(palette()), 0.6), 1.5));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
}

// Keeps a reference to the workspace, which therefore has to outlive the star. The click handler
// leaves the icon alone; the icon follows from usageChanged.
EditingToolFavoriteStar::EditingToolFavoriteStar(EditingToolsWorkspace& workspace, QString toolID, QWidget* parent)
    : QToolButton(parent), m_workspace(workspace), m_toolID(std::move(toolID)) {
    setAutoRaise(true);
    setIconSize(QSize(16, 16));
    connect(this, &QToolButton::clicked, this, [this] { m_workspace.toggleFavorite(m_toolID); });
    connect(&workspace.usage(), &LibraryUsageStore::usageChanged, this, &EditingToolFavoriteStar::refresh);
    refresh();
}

// Asks the workspace each time instead of keeping a state, so a favourite changed through another
// card of the same tool shows here too.
void EditingToolFavoriteStar::refresh() {
    const bool favorite = m_workspace.isFavorite(m_toolID);
    setIcon(QMDesign::symbol(favorite ? QStringLiteral("star.fill") : QStringLiteral("star"),
                             favorite ? QColor(0xF5, 0xB4, 0x00) : QMDesign::secondary(palette())));
    const QString what = favorite ? QStringLiteral("즐겨찾기 해제") : QStringLiteral("즐겨찾기 추가");
    setToolTip(what);
    setAccessibleName(what);
}

EditingToolCardFrame::EditingToolCardFrame(EditingToolsWorkspace& workspace, const EditingDragItem& item, QWidget* parent)
    : QMCard(parent), m_workspace(workspace), m_item(item) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(13, 13, 13, 13);
    // All content sits in this one inner widget so that it can be faded as a whole while the
    // frame's own painting keeps its full strength.
    m_body = new QWidget(this);
    outer->addWidget(m_body);
    m_content = new QVBoxLayout(m_body);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(10);
    m_content->setAlignment(Qt::AlignTop);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_dropTarget = new EditingNativeDropTarget(this, [this] { return m_workspace.dropDelegate(m_item); });
    auto& session = workspace.dragSession();
    connect(&session, &EditingDragSession::sourceChanged, this, &EditingToolCardFrame::applyAppearance);
    connect(&workspace, &EditingToolsWorkspace::uniformCardHeightChanged, this, &EditingToolCardFrame::applyHeight);
    // Takes over the common height for now; the card's own height is reported once it is resized
    // or shown and its width counts.
    applyHeight();
}

// Covers the widgets that exist at the time of the call, at any depth. Calling it again after
// adding more is harmless, as Qt keeps one installation per filter and object.
void EditingToolCardFrame::watchForDrags() {
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Returns false if the workspace gives nothing to drag. Otherwise it blocks until the drag is over
// and returns true, whatever the drop led to.
bool EditingToolCardFrame::startDrag() {
    EditingDragProvider provider = m_workspace.beginToolDrag(m_item);
    if (provider.isEmpty()) return false;
    // exec runs an event loop in which this card may be deleted, so members are touched afterwards
    // only if the pointer is still set.
    QPointer<EditingToolCardFrame> self(this);
    auto* drag = new QDrag(this);
    drag->setMimeData(provider.takeMimeData());
    const QPixmap picture = grab();
    // Wide cards are shrunk, narrow ones never enlarged: a picture 480 wide becomes 320, one of
    // 200 stays at 200.
    drag->setPixmap(picture.scaledToWidth(std::min(picture.width(), 320), Qt::SmoothTransformation));
    drag->setHotSpot(QPoint(20, 20));
    drag->exec(EditingDragProvider::supportedActions(), Qt::MoveAction);
    // The provider's end tells the session the system drag is over, however it ended.
    if (self) {
        // The system drag swallows the mouse release, so the button the press began on would go on
        // looking pressed. setDown does not emit clicked.
        for (auto* button : findChildren<QAbstractButton*>()) button->setDown(false);
    }
    return true;
}

// Presses and releases are only noted and then passed on, so ordinary clicks keep working. A move
// is consumed only when a drag really took place.
bool EditingToolCardFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_pressed = mouse->button() == Qt::LeftButton;
        m_pressPosition = mouse->globalPosition().toPoint();
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        break;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton)) break;
        // The distance is the sum of both axes: with a threshold of 10, a move by 6 and 5 starts a
        // drag and one by 6 and 3 does not.
        if ((mouse->globalPosition().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
            break;
        // Cleared before the attempt, so a move that starts nothing is not tried again until the
        // next press.
        m_pressed = false;
        // Menus, fields and pickers keep their own pointer handling, and so do their popups.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != window()) break;
        // The header derives from QAbstractButton and not from QToolButton, so it passes this test
        // and can start a drag; the star and the menu button cannot.
        if (qobject_cast<QToolButton*>(watched) || watched->inherits("QComboBox") || watched->inherits("QLineEdit")) break;
        // The card may no longer exist after the drag, so this returns at once without touching a
        // member.
        if (startDrag()) return true;
        break;
    }
    default:
        break;
    }
    return QMCard::eventFilter(watched, event);
}

void EditingToolCardFrame::applyAppearance() {
    const EditingDragAppearance look = m_workspace.dragAppearance(m_item);
    // The content fades; the dashed outline the frame draws stays.
    if (look.isSource) {
        // An effect from an earlier call is reused, and only its opacity is set again.
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_body->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(m_body);
            m_body->setGraphicsEffect(effect);
        }
        effect->setOpacity(look.contentOpacity());
    } else if (m_body->graphicsEffect()) {
        // QWidget owns the effect, so setting null also deletes it.
        m_body->setGraphicsEffect(nullptr);
    }
    update();
}

// The dashes go over the card's background but under the content, as child widgets paint after
// their parent. The two insets add up to 1.5 units per side, which keeps the line clear of the
// card's edge.
void EditingToolCardFrame::paintEvent(QPaintEvent* event) {
    QMCard::paintEvent(event);
    if (!m_workspace.dragAppearance(m_item).isSource) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPen pen(QMDesign::accent(palette()), EditingDragAppearance::sourceLineWidth, Qt::CustomDashLine);
    pen.setDashPattern({EditingDragAppearance::sourceDash, EditingDragAppearance::sourceGap});
    p.setPen(pen);
    p.setBrush(QMDesign::withAlpha(QMDesign::accent(palette()), EditingDragAppearance::sourceFillOpacity));
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), QMCard::radius, QMCard::radius);
}

// The faint outline over the card's own edge, kept with the background (cards of one size
// share both); the card a drag started from shows its dashed outline instead.
QColor EditingToolCardFrame::outlineColor() const {
    return QMDesign::withAlpha(palette().color(QPalette::WindowText), 0.22);
}

// Must stay in step with paintDecoration: whatever changes the outline's look has to change the
// key as well, or cards sharing a picture would show the wrong outline.
QString EditingToolCardFrame::decorationKey() const {
    if (m_workspace.dragAppearance(m_item).isSource) return {};
    return QStringLiteral(":toolOutline:%1").arg(outlineColor().rgba(), 0, 16);
}

void EditingToolCardFrame::paintDecoration(QPainter& p) const {
    if (m_workspace.dragAppearance(m_item).isSource) return;
    p.setPen(QPen(outlineColor(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QMCard::radius, QMCard::radius);
}

// Measures the outer layout, so the result includes the 13-unit padding above and below. Wrapped
// texts make the height depend on the width, and a card that has no width yet is measured at 1.
int EditingToolCardFrame::naturalHeight() const {
    QLayout* outer = layout();
    return outer->hasHeightForWidth() ? outer->totalHeightForWidth(std::max(width(), 1)) : outer->totalSizeHint().height();
}

// The larger value wins, so content is not cut while the common height lags behind: with a common
// 120, a card needing 150 gets 150 and one needing 90 gets 120.
void EditingToolCardFrame::applyHeight() {
    setFixedHeight(std::max(int(m_workspace.uniformCardHeight()), naturalHeight()));
}

// Reports first, so that the common height read by applyHeight can already take this card into
// account.
void EditingToolCardFrame::reportHeight() {
    m_workspace.reportCardHeight(naturalHeight());
    applyHeight();
}

bool EditingToolCardFrame::event(QEvent* event) {
    const bool handled = QMCard::event(event);
    // Content that grew or shrank (a field shown in the options) refits the card.
    if (event->type() == QEvent::LayoutRequest) reportHeight();
    return handled;
}

// A new width can wrap the texts differently. Setting the height may bring another resize, but at
// the same width the result is the same, setFixedHeight changes nothing and the chain ends.
void EditingToolCardFrame::resizeEvent(QResizeEvent* event) {
    QMCard::resizeEvent(event);
    reportHeight();
}

void EditingToolCardFrame::showEvent(QShowEvent* event) {
    QMCard::showEvent(event);
    reportHeight();
}

}  // namespace qm
