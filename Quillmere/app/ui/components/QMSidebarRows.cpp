/*
 * Builds the lines of a sidebar's list. makeSidebarList turns the collections into lines, leaves
 * an empty column for the folder rows and hands the whole to the frame's scroll area. Collection
 * lines and folder rows share the select button, which tints itself when selected and, for a title
 * cut to fit, shortens its text again at each resize.
 */
#include "app/ui/components/QMSidebarRows.h"

#include "app/ui/components/QMAccessibleActions.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/components/QMPressableToggle.h"
#include "app/ui/components/QMSidebarFrame.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>

namespace qm {

using namespace QMDesign;

QMSidebarSelectButton::QMSidebarSelectButton(const QString& icon, QWidget* parent) : QPushButton(parent) {
    pressActsAsClick(this);
    setIcon(symbol(icon, palette().color(QPalette::WindowText)));
    setCheckable(true);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFont(QMDesign::font(TextStyle::body));
    // The text's width is ignored, so a long title cannot widen the line; the button takes what
    // the row's stretch leaves it, down to the minimum below.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMinimumWidth(40);
    setSelected(false);
}

void QMSidebarSelectButton::setTitle(const QString& text) {
    // Otherwise the next resize would put the text kept in m_full over this one.
    m_cuts = false;
    setText(text);
    setAccessibleName(text);
}

void QMSidebarSelectButton::setTitleCutToFit(const QString& text) {
    m_cuts = true;
    m_full = text;
    setAccessibleName(text);
    cutToFit();
}

void QMSidebarSelectButton::setSelected(bool on) {
    // setChecked emits no clicked signal, so showing a selection is not taken for a choice by the
    // user.
    setChecked(on);
    const QColor tint = withAlpha(accent(palette()), 0.16);
    // HexArgb keeps the tint's alpha in the colour name; the default format would drop it and give
    // a solid accent.
    const QString sheet = QStringLiteral("QPushButton{text-align:left;padding:6px 4px;border:none;border-radius:6px;background:%1;}")
                              .arg(on ? tint.name(QColor::HexArgb) : QStringLiteral("transparent"));
    // Every style sheet set, even the same one, makes Qt style the button anew and keep a little
    // more memory; the sidebar is refreshed after every operation.
    if (sheet != styleSheet()) setStyleSheet(sheet);
}

void QMSidebarSelectButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    if (m_cuts) cutToFit();
}

void QMSidebarSelectButton::cutToFit() {
    // With a button 150 wide and an icon 16 wide, the text gets 150 - 16 - 16 = 118. A button
    // narrower than 32 would give a negative room, hence the 0.
    const int room = std::max(0, width() - iconSize().width() - 16);
    const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, room);
    // Only the shown text is cut; m_full stays whole, so a wider button can bring the rest back.
    setText(shown);
    setToolTip(shown == m_full ? QString() : m_full);
}

QLabel* makeSidebarBadge(QWidget* parent) {
    auto* badge = new QMLabel(QString(), TextStyle::caption2, QMLabel::Tone::secondary, parent);
    badge->setTextFormat(Qt::PlainText);
    return badge;
}

void setSidebarCount(QLabel* badge, size_t count, const QString& what) {
    // The cast names one overload of QString::number, whatever type size_t is on the platform.
    const QString number = QString::number(qulonglong(count));
    badge->setText(number);
    badge->setAccessibleName(what + QLatin1Char(' ') + number + QStringLiteral("개"));
}

QMSidebarList makeSidebarList(const QMSidebarFrame& frame, const QString& caption,
                              const std::vector<QMSidebarCollection>& collections) {
    QMSidebarList list;
    // Made without a parent: setWidget below gives it to the scroll area, which then owns it.
    list.content = new QWidget;
    auto* rows = new QVBoxLayout(list.content);
    rows->setContentsMargins(8, 0, 8, 0);
    rows->setSpacing(2);
    if (!caption.isEmpty()) {
        auto* heading = new QMLabel(caption, TextStyle::caption, QMLabel::Tone::secondary, list.content, QFont::DemiBold);
        heading->setContentsMargins(4, 2, 0, 2);
        rows->addWidget(heading);
    }
    for (const QMSidebarCollection& c : collections) {
        QMSidebarLine line;
        line.key = c.key;
        line.layout = new QHBoxLayout;
        line.layout->setSpacing(8);
        line.button = new QMSidebarSelectButton(c.icon, list.content);
        line.button->setObjectName(c.identifier);
        line.button->setTitleCutToFit(c.title);
        line.layout->addWidget(line.button, 1);
        line.badge = makeSidebarBadge(list.content);
        line.layout->addWidget(line.badge);
        rows->addLayout(line.layout);
        list.collections.push_back(line);
    }
    auto* folders = new QMLabel(QStringLiteral("폴더"), TextStyle::caption, QMLabel::Tone::secondary, list.content, QFont::DemiBold);
    folders->setContentsMargins(4, 10, 0, 2);
    rows->addWidget(folders);
    list.folders = new QVBoxLayout;
    list.folders->setSpacing(2);
    rows->addLayout(list.folders);
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    rows->addStretch(1);
    // The content must have its layout by now, since a scroll area may not show a widget that gets
    // one later.
    frame.scroll->setWidget(list.content);
    frame.column->addWidget(frame.scroll, 1);
    return list;
}

// The row keeps `fill` for as long as it lives, so whatever it captures must last that long, and
// it must hold a function: calling an empty one throws.
QMSidebarFolderRow::QMSidebarFolderRow(const QString& menuIdentifier, std::function<void(QMenu*)> fill, QWidget* parent)
    : QWidget(parent) {
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 4, 0);
    m_layout->setSpacing(8);
    m_select = new QMSidebarSelectButton(QStringLiteral("folder"), this);
    m_layout->addWidget(m_select, 1);
    m_count = makeSidebarBadge(this);
    m_layout->addWidget(m_count);
    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(menuIdentifier);
    m_menuButton->setAutoRaise(true);
    m_menuButton->setIcon(symbol(QStringLiteral("ellipsis.circle"), secondary(palette())));
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    menuOpensOnPress(m_menuButton);
    m_menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator{image:none;width:0;}"));
    // setMenu does not take ownership; the parent given here is what deletes the menu with its
    // button.
    m_menu = new QMenu(m_menuButton);
    m_menuButton->setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, [this, fill = std::move(fill)] {
        // Without this the entries of the last opening would stay and `fill` would add to them.
        m_menu->clear();
        fill(m_menu);
    });
    m_layout->addWidget(m_menuButton);
}

}  // namespace qm
