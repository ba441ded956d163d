/*
 * Builds a template card once and refills it for whatever row it is given. The constructor lays
 * out the child widgets and connects them to the callbacks in m_actions, each of which is tested
 * first, so an unset one does nothing. bind() then replaces texts, icons, enabled state and drag
 * payload, and stores the template and folder ID that later clicks, menu openings and drops hand
 * to the callbacks. Before the first bind() those hold default values, so a card has to be bound
 * before it is used.
 */
#include "app/ui/templates/TemplateCard.h"

#include "host-automation/HostName.h"

#include "app/ui/components/QMAccessibleActions.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/templates/TemplateDragHandle.h"
#include "app/ui/templates/TemplateDragPayload.h"
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

namespace {

// Plain text keeps a name or preview that contains tags from being rendered as rich text. Mouse
// transparency lets a press on the label reach the paste button that holds it.
QLabel* templateCardText(QMDesign::TextStyle style, QMLabel::Tone tone, QWidget* parent, int weight = QFont::Normal) {
    auto* label = new QMLabel(QString(), style, tone, parent, weight);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

TemplateCard::TemplateCard(TemplateCardActions actions, QWidget* parent) : QMCard(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("templates.card"));
    setAcceptDrops(true);
    auto* row = new QHBoxLayout(this);
    // The 18 above and below are counted again in the fixed card height of TemplateCardList, so
    // both have to change together.
    row->setContentsMargins(18, 18, 18, 18);
    row->setSpacing(12);

    // The paste button takes the click anywhere in its rectangle, blank space included.
    m_paste = new QPushButton(this);
    m_paste->setObjectName(QStringLiteral("templates.card.paste"));
    m_paste->setFlat(true);
    m_paste->setCursor(Qt::PointingHandCursor);
    m_paste->setStyleSheet(QStringLiteral("QPushButton{border:none;text-align:left;padding:0;}"));
    m_paste->setToolTip(QStringLiteral("클릭하면 %1의 현재 커서 또는 선택 위치에 템플릿을 붙입니다.").arg(hostName()));
    m_paste->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* content = new QHBoxLayout(m_paste);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(12);
    m_icon = new QLabel(m_paste);
    m_icon->setFixedSize(42, 42);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    content->addWidget(m_icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    m_name = templateCardText(TextStyle::headline, QMLabel::Tone::primary, m_paste, QFont::DemiBold);
    m_preview = templateCardText(TextStyle::caption, QMLabel::Tone::secondary, m_paste);
    m_preview->setWordWrap(true);
    // Word wrap alone would let a long preview grow without limit. The cap is four line spacings,
    // for example 4 × 15 = 60, and text beyond it is cut off; the list reserves the same four
    // lines.
    m_preview->setMaximumHeight(m_preview->fontMetrics().lineSpacing() * 4);
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_folder = templateCardText(TextStyle::caption2, QMLabel::Tone::secondary, m_paste);
    texts->addWidget(m_name);
    texts->addWidget(m_preview);
    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(4);
    auto* folderIcon = symbolLabel(QStringLiteral("folder"), 11, withAlpha(secondary(palette()), 0.7), m_paste);
    folderIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    folderRow->addWidget(folderIcon);
    folderRow->addWidget(m_folder, 1);
    texts->addLayout(folderRow);
    texts->addStretch(1);
    content->addLayout(texts, 1);
    row->addWidget(m_paste, 1);
    connect(m_paste, &QPushButton::clicked, this, [this] {
        // m_template is read at the moment of the click, so the connection made once here stays
        // right after the card is bound to another row.
        if (m_actions.paste) m_actions.paste(m_template);
    });

    m_favorite = new QToolButton(this);
    m_favorite->setObjectName(QStringLiteral("templates.card.favorite"));
    m_favorite->setAutoRaise(true);
    m_favorite->setIconSize(QSize(18, 18));
    row->addWidget(m_favorite, 0, Qt::AlignTop);
    connect(m_favorite, &QToolButton::clicked, this, [this] {
        if (m_actions.toggleFavorite) m_actions.toggleFavorite(m_template.id);
    });

    m_handle = new TemplateDragHandle(this);
    row->addWidget(m_handle, 0, Qt::AlignTop);

    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(QStringLiteral("templates.card.menu"));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setIcon(symbol(QStringLiteral("ellipsis.circle"), secondary(palette())));
    m_menuButton->setIconSize(QSize(18, 18));
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    menuOpensOnPress(m_menuButton);
    m_menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator{image:none;width:0;}"));
    m_menu = new QMenu(m_menuButton);
    m_menuButton->setMenu(m_menu);
    row->addWidget(m_menuButton, 0, Qt::AlignTop);
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        // Emptying the menu at each opening removes the entries made for the template that was
        // bound at the previous one.
        m_menu->clear();
        if (m_actions.populateMenu) m_actions.populateMenu(m_menu, m_template, m_folderID);
    });
    // These three are the card's keyboard stops; the filter lets eventFilter() see focus arriving
    // at whichever of them gets it.
    for (QWidget* w : {static_cast<QWidget*>(m_paste), static_cast<QWidget*>(m_favorite), static_cast<QWidget*>(m_menuButton)})
        w->installEventFilter(this);
}

// Everything that depends on the row is written again, so a reused card keeps nothing of its
// former template. Busy only disables pasting; the star, the handle and the menu button are left
// enabled.
void TemplateCard::bind(const SavedTemplate& t, const QUuid& folderID, const QString& folderName, bool favorite, bool busy) {
    m_template = t;
    m_folderID = folderID;
    const bool content = hasContent(t);
    // The gear icon marks a template with neither text nor pasteboard items, which is exactly when
    // hasContent() is false and the paste button stays disabled.
    m_iconName = t.text.isEmpty() && t.pasteboardItems.empty() ? QStringLiteral("doc.badge.gearshape")
                                                               : QStringLiteral("doc.richtext");
    const QColor tint = accent(palette());
    // The pixmap is allocated in device pixels and then given its ratio, so the painting below can
    // use 42-point coordinates. At a ratio of 2 it has 84 × 84 pixels and still fills the 42 × 42
    // label.
    QPixmap tile(QSize(42, 42) * devicePixelRatioF());
    tile.setDevicePixelRatio(devicePixelRatioF());
    tile.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the pixmap before the
        // label takes it.
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(tint, 0.08));
        painter.drawRoundedRect(QRectF(0, 0, 42, 42), 9, 9);
        // An inset of (42 − 22) / 2 = 10 centres the symbol in the tile.
        symbol(m_iconName, tint).paint(&painter, QRect(10, 10, 22, 22));
    }
    m_icon->setPixmap(tile);
    m_name->setText(t.name);
    m_preview->setText(t.preview);
    m_folder->setText(folderName);
    m_paste->setEnabled(!busy && content);
    m_paste->setAccessibleName(QStringLiteral("%1, %2에 템플릿 붙이기").arg(t.name, hostName()));
    // The text names what a click will do, while the icon below shows the present state: a filled
    // star goes with the text for removing.
    const QString favoriteText = favorite ? QStringLiteral("즐겨찾기 해제") : QStringLiteral("즐겨찾기 추가");
    m_favorite->setIcon(symbol(favorite ? QStringLiteral("star.fill") : QStringLiteral("star"),
                               favorite ? QColor(0xF2, 0xB7, 0x05) : secondary(palette())));
    m_favorite->setToolTip(favoriteText);
    m_favorite->setAccessibleName(favoriteText);
    // The folder goes into the payload with the template, because a drop on another card is
    // compared with it and a drop on a folder needs it as the source.
    m_handle->setPayload(TemplateDragPayload::templateItem(folderID, t.id));
    m_menuButton->setAccessibleName(t.name + QStringLiteral(" 템플릿 관리"));
    m_menuButton->setToolTip(t.name + QStringLiteral(" 템플릿 관리"));
}

void TemplateCard::dragEnterEvent(QDragEnterEvent* event) {
    // Text of any kind is accepted while hovering; what it means is decided at the drop. Without
    // accepting here, Qt would deliver no drop to the card.
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void TemplateCard::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void TemplateCard::dropEvent(QDropEvent* event) {
    std::optional<QString> text;
    if (event->mimeData()->hasText()) text = event->mimeData()->text();
    // A drop without text reaches the callback as an empty optional, which differs from an empty
    // string. Without a callback the result is false and the drop is ignored.
    const bool taken = m_actions.drop && m_actions.drop(text, m_template.id, m_folderID);
    if (taken)
        event->acceptProposedAction();
    else
        event->ignore();
}

bool TemplateCard::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed: it goes on to the base class, so the button still reacts to the
    // focus.
    if (event->type() == QEvent::FocusIn && m_actions.focused) m_actions.focused(m_template.id);
    return QMCard::eventFilter(watched, event);
}

}  // namespace qm
