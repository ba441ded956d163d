#pragma once
// One pasteboard item kept as plain data: type identifier -> bytes.
#include <QByteArray>
#include <QString>
#include <map>

namespace qm {

struct StoredPasteboardItem {
    std::map<QString, QByteArray> dataByType;
    bool operator==(const StoredPasteboardItem&) const = default;
};

}  // namespace qm
