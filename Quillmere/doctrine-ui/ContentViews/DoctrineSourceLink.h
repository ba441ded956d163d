#pragma once
// The official source of a unit or block: its title (a link only for http and https addresses,
// in any letter case; otherwise plain text) and its locator in the secondary style.
#include "doctrine-core/SourcePosition.h"

#include <QUrl>
#include <QWidget>
#include <memory>
#include <optional>

namespace qm {
class UrlOpener;
}

namespace doctrine {

class DoctrineSourceLink : public QWidget {
    Q_OBJECT
public:
    DoctrineSourceLink(SourcePosition position, std::shared_ptr<qm::UrlOpener> opener, QWidget* parent = nullptr);

    // The address to open for a source, or nothing when it is not http or https.
    static std::optional<QUrl> linkURL(const OfficialSource& source);
    // The title control: a link button, or a label when there is no link.
    QWidget* titleView() const { return m_title; }
    bool isLink() const { return m_url.has_value(); }

private:
    SourcePosition m_position;
    std::optional<QUrl> m_url;
    QWidget* m_title;
};

}  // namespace doctrine
