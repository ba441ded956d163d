#pragma once
// Pasteboard type identifiers used by the rich-text code. The host's own identifiers are
// configuration of the host integration; these are their defaults.
#include <QByteArray>
#include <QMap>
#include <QString>

namespace qm {

// One pasteboard item: type identifier -> bytes.
using PasteboardItemData = QMap<QString, QByteArray>;

namespace pasteboard_type {
inline const QString string = QStringLiteral("public.utf8-plain-text");
inline const QString rtf = QStringLiteral("public.rtf");
inline const QString html = QStringLiteral("public.html");
inline const QString rtfd = QStringLiteral("com.apple.rtfd");
inline const QString flatRtfd = QStringLiteral("com.apple.flat-rtfd");
// The host's XHTML clipboard format and the prefix that marks all of the host's private types.
inline const QString hostXhtml = QStringLiteral("com.orvaneoffice.scw.xhtmlclip.1");
inline const QString hostPrivatePrefix = QStringLiteral("com.orvaneoffice.");
}  // namespace pasteboard_type

}  // namespace qm
