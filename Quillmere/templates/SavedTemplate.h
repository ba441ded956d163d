#pragma once
// One saved template: captured host content that can be pasted back.
#include "host-automation/StoredPasteboardItem.h"
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <vector>

namespace qm {

struct SavedTemplate {
    QUuid id;
    QString name;
    QString preview;
    QString text;
    std::vector<StoredPasteboardItem> pasteboardItems;
    QDateTime createdAt;
    bool operator==(const SavedTemplate&) const = default;
};

}  // namespace qm
