/*
 * Shows a source's title above its locator. linkURL() decides in the initialiser list whether the
 * address may be opened; the constructor then builds either a flat button that passes the address
 * to the opener or a plain selectable label, and keeps it as m_title.
 */
#include "doctrine-ui/ContentViews/DoctrineSourceLink.h"

#include "doctrine-ui/SelectableTextBlock/DoctrineTextStyle.h"
#include "platform/UrlOpener.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace doctrine {
namespace {

QLabel* sourceLinkLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setAccessibleName(text);
    return label;
}

}  // namespace

std::optional<QUrl> DoctrineSourceLink::linkURL(const OfficialSource& source) {
    // Strict parsing rejects malformed addresses instead of repairing them.
    const QUrl url(source.url, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    // Lowercased so that HTTPS is accepted as https; file, mailto or an address without a scheme
    // yields no link.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) return std::nullopt;
    return url;
}

// m_url is computed from m_position, not from the moved-from parameter; this relies on m_position
// being declared first.
DoctrineSourceLink::DoctrineSourceLink(SourcePosition position, std::shared_ptr<qm::UrlOpener> opener, QWidget* parent)
    : QWidget(parent), m_position(std::move(position)), m_url(linkURL(m_position.source)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    const QFont caption = DoctrineTextStyle::systemFont(11);
    if (m_url) {
        auto* link = new QPushButton(this);
        link->setFlat(true);
        link->setText(m_position.source.title);
        link->setCursor(Qt::PointingHandCursor);
        QFont f = caption;
        f.setUnderline(true);
        link->setFont(f);
        QPalette p = link->palette();
        // A push button draws its text in ButtonText, so the link colour has to go there.
        p.setColor(QPalette::ButtonText, p.color(QPalette::Link));
        link->setPalette(p);
        link->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; text-align: left; }"));
        link->setAccessibleName(m_position.source.title);
        link->setAccessibleDescription(m_url->toString());
        link->setToolTip(m_url->toString());
        link->setObjectName(QStringLiteral("scrivel.doctrine.sourceLink"));
        const QUrl url = *m_url;
        // The lambda holds its own copies of the opener and the address, so the opener lives at
        // least as long as the connection; with a null opener a click does nothing.
        connect(link, &QPushButton::clicked, this, [opener, url] {
            if (opener) opener->open(url);
        });
        m_title = link;
    } else {
        auto* title = sourceLinkLabel(m_position.source.title, this);
        title->setFont(caption);
        m_title = title;
    }
    layout->addWidget(m_title, 0, Qt::AlignLeft);
    auto* locator = sourceLinkLabel(m_position.locator, this);
    locator->setFont(caption);
    locator->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(locator);
}

}  // namespace doctrine
