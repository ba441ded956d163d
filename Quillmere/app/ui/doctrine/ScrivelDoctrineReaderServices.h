#pragma once
// What the doctrine section needs of the running program; main() fills it in.
#include "platform/ResourceBundle.h"

#include <QString>
#include <functional>
#include <memory>

namespace qm {

class PackResourceLookup;
class UserDefaults;
class UrlOpener;

struct ScrivelDoctrineReaderServices {
    const ResourceBundle* bundle = nullptr;  // the application's own resources
    QString supportDirectory;                // the backup copy goes in its "Doctrine" folder
    std::shared_ptr<const PackResourceLookup> packs;
    UserDefaults* defaults = nullptr;                  // the reading font, size and memo keywords
    UrlOpener* urlOpener = nullptr;                    // "공식 원문"
    std::function<void(const QString&)> reportStatus;  // the window's status line
};

}  // namespace qm
