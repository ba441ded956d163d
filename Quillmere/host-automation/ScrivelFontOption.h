#pragma once
// One font family carried by the host application, as the settings offer it.
#include <QHashFunctions>
#include <QString>

namespace qm {

struct ScrivelFontOption {
    QString familyName;             // as the font files name the family
    QString displayName;            // shown to the user and written into the host document
    QString regularPostScriptName;  // the family's regular face

    const QString& id() const { return familyName; }
    bool operator==(const ScrivelFontOption&) const = default;
};

inline size_t qHash(const ScrivelFontOption& o, size_t seed = 0) noexcept {
    return qHashMulti(seed, o.familyName, o.displayName, o.regularPostScriptName);
}

}  // namespace qm
