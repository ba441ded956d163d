#pragma once
// Opens web addresses, folders and system settings pages with the desktop's handler.
#include <QUrl>
#include <memory>

namespace qm {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when a handler accepted the address.
    virtual bool open(const QUrl& url) = 0;
};

// xdg-open, the desktop's handler; false when it reports none.
std::unique_ptr<UrlOpener> makeDesktopUrlOpener();

}  // namespace qm
