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
// LibreOffice's own clipboard document (an OpenDocument text package) and the object
// descriptor that names it a text document; Writer pastes the document only beside it.
inline const QString officeDocument =
    QStringLiteral("application/x-openoffice-embed-source-xml;windows_formatname=\"Star Embed Source (XML)\"");
inline const QString officeDescriptor = QStringLiteral(
    "application/x-openoffice-objectdescriptor-xml;windows_formatname=\"Star Object Descriptor (XML)\";"
    "classname=\"8BC6B165-B1B2-4EDD-aa47-dae2ee689dd6\";typename=\"LibreOffice Text Document\";viewaspect=\"1\";"
    "width=\"0\";height=\"0\";posx=\"0\";posy=\"0\"");
// Whether a type is the clipboard document, whatever parameters it carries.
inline bool isOfficeDocument(const QString& type) {
    return type.startsWith(QLatin1String("application/x-openoffice-embed-source-xml"));
}
inline bool isOfficeDescriptor(const QString& type) {
    return type.startsWith(QLatin1String("application/x-openoffice-objectdescriptor-xml"));
}
}  // namespace pasteboard_type

}  // namespace qm
