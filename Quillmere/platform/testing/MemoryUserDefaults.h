#pragma once
// User defaults kept in memory only; they signal exactly like the file store.
#include "platform/UserDefaults.h"
#include <memory>

namespace qm {

std::unique_ptr<UserDefaults> makeMemoryUserDefaults(const QString& domainName = QStringLiteral("test"));

}  // namespace qm
