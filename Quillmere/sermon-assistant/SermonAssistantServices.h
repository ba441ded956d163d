#pragma once
// The services the sermon assistant's actions are built with.
#include "host-automation/StoredPasteboardItem.h"
#include "sermon-assistant/SermonHostWriter.h"
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>

namespace qm {

class SermonDataService;

struct SermonAssistantServices {
    // The shared sermon data; when it could not be made, creationError says why.
    std::shared_ptr<SermonDataService> dataService;
    QString creationError;
    SermonHostWriter* host = nullptr;
    // The host product's name in messages ("LibreOffice Writer").
    QString hostDisplayName = QStringLiteral("LibreOffice Writer");
    // Interface timing (optional): begin(kind, renderID) and finish(renderID, outcome).
    std::function<void(const QString& kind, const QUuid& renderID)> beginTiming;
    std::function<void(const QUuid& renderID, const QString& outcome)> finishTiming;
    // The pasteboard item of a copied score image; throws SermonLookupError.
    std::function<StoredPasteboardItem(const QString& imagePath)> hymnImagePasteboardItem;
};

}  // namespace qm
