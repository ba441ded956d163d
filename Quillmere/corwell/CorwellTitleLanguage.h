#pragma once
// Language of the sermon title in a Corwell citation; stored by its Korean label.
#include <QString>
#include <optional>

namespace qm {

enum class CorwellTitleLanguage { korean,
                                  english,
                                  both };

inline QString rawValue(CorwellTitleLanguage l) {
    switch (l) {
    case CorwellTitleLanguage::korean: return QStringLiteral("한국어");
    case CorwellTitleLanguage::english: return QStringLiteral("영어");
    case CorwellTitleLanguage::both: return QStringLiteral("둘 다");
    }
    return {};
}
inline std::optional<CorwellTitleLanguage> corwellTitleLanguageFromRawValue(const QString& raw) {
    for (auto l : {CorwellTitleLanguage::korean, CorwellTitleLanguage::english, CorwellTitleLanguage::both})
        if (raw == rawValue(l)) return l;
    return std::nullopt;
}

}  // namespace qm
