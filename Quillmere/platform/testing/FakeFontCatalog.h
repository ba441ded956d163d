#pragma once
// A font catalogue with the families the test names.
#include "platform/FontCatalog.h"

namespace qm {

class FakeFontCatalog final : public FontCatalog {
public:
    explicit FakeFontCatalog(QStringList names = {}) : names(std::move(names)) {}
    QStringList families() const override { return names; }
    QStringList names;
};

}  // namespace qm
