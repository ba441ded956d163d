#pragma once
// Zero-copy bridges between QString and ICU (internal to the text helpers).
#include <QString>
#include <unicode/unistr.h>

namespace qm::text::detail {

// Read-only ICU view of a QString's UTF-16; valid while s is alive and unchanged.
inline icu::UnicodeString alias(const QString& s) {
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(s.constData()), int32_t(s.size()));
}

inline QString fromIcu(const icu::UnicodeString& u) {
    return QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
}

}  // namespace qm::text::detail
