#pragma once
// How a template import treats folders whose names clash; stored by its Korean label.
#include <QString>
#include <optional>

namespace qm {

enum class ImportConflictPolicy { rename,
                                  replace,
                                  skip };

inline QString rawValue(ImportConflictPolicy p) {
    switch (p) {
    case ImportConflictPolicy::rename: return QStringLiteral("중복 이름 자동 변경");
    case ImportConflictPolicy::replace: return QStringLiteral("기존 항목 교체");
    case ImportConflictPolicy::skip: return QStringLiteral("중복 항목 건너뛰기");
    }
    return {};
}
inline std::optional<ImportConflictPolicy> importConflictPolicyFromRawValue(const QString& raw) {
    for (auto p : {ImportConflictPolicy::rename, ImportConflictPolicy::replace, ImportConflictPolicy::skip})
        if (raw == rawValue(p)) return p;
    return std::nullopt;
}

}  // namespace qm
