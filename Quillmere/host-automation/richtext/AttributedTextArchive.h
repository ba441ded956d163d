#pragma once
// An in-memory archive of AttributedText with a closed list of value kinds: archiving refuses a
// text carrying a custom attribute whose value is not a plain string, number, Boolean or bytes,
// and unarchiving refuses anything it does not know, so stored bytes can never smuggle in an
// object of another kind.
#include "host-automation/richtext/AttributedText.h"

#include <QByteArray>
#include <optional>

namespace qm {

class AttributedTextArchive {
public:
    AttributedTextArchive() = delete;
    static constexpr qsizetype kMaxArchiveBytes = 64 * 1024 * 1024;

    static bool isSecurelyEncodable(const AttributedText& text);
    static std::optional<QByteArray> archived(const AttributedText& text);
    static std::optional<AttributedText> unarchived(const QByteArray& bytes);
};

}  // namespace qm
