#pragma once
// The reference parser's book table: the 66 full Korean book names of the Protestant canon
// and their OSIS identifiers. No abbreviations, no alternative names.
#include <QHash>
#include <QString>
#include <optional>

namespace CCBibleBooks {
// Keyed by the composed (NFC) name; built once, on first use.
const QHash<QString, QString>& koreanToOSIS();
// The OSIS id of a name written in any canonically equivalent form.
std::optional<QString> osisID(const QString& koreanName);
}  // namespace CCBibleBooks
