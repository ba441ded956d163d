#pragma once
// The three modes of the Corwell search field; stored and shown by their Korean titles.
#include <QString>
#include <optional>

namespace qm {

enum class CorwellSearchMode { number,
                               content,
                               meaning };

inline QString rawValue(CorwellSearchMode m) {
    switch (m) {
    case CorwellSearchMode::number: return QStringLiteral("번호");
    case CorwellSearchMode::content: return QStringLiteral("내용 검색");
    case CorwellSearchMode::meaning: return QStringLiteral("의미 검색");
    }
    return {};
}

inline std::optional<CorwellSearchMode> corwellSearchModeFromRawValue(const QString& raw) {
    for (auto m : {CorwellSearchMode::number, CorwellSearchMode::content, CorwellSearchMode::meaning})
        if (raw == rawValue(m)) return m;
    return std::nullopt;
}

}  // namespace qm
