#pragma once
// Pasteboard type identifiers used by the rich-text code. The host's own identifiers are
// configuration of the host integration; these are their defaults.
#include "platform/Pasteboard.h"
#include <QByteArray>
#include <QMap>
#include <QString>

namespace qm {

// One pasteboard item: type identifier -> bytes.
using PasteboardItemData = QMap<QString, QByteArray>;

namespace pasteboard_type {
// The host's XHTML clipboard format and the prefix that marks all of the host's private types.
inline const QString hostXhtml = QStringLiteral("com.orvaneoffice.scw.xhtmlclip.1");
inline const QString hostPrivatePrefix = QStringLiteral("com.orvaneoffice.");
}  // namespace pasteboard_type

}  // namespace qm
