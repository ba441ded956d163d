#pragma once
// User defaults kept in memory only; they signal exactly like the file store.
#include "platform/UserDefaults.h"
#include <functional>
#include <memory>

namespace qm {

// Faults a test switches on while the store is in use: the bytes a read of a key gives back
// (the value written stays as it was) and a flush that reports failure.
struct MemoryUserDefaultsFaults {
    bool flushFails = false;
    std::function<std::optional<PlistValue>(const QString& key, const std::optional<PlistValue>& stored)> readBack;
};

std::unique_ptr<UserDefaults> makeMemoryUserDefaults(const QString& domainName = QStringLiteral("test"));
std::unique_ptr<UserDefaults> makeMemoryUserDefaults(const QString& domainName,
                                                     std::shared_ptr<const MemoryUserDefaultsFaults> faults);

}  // namespace qm
