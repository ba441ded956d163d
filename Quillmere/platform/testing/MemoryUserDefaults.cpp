/*
 * Holds one defaults domain in a map guarded by a mutex, and announces changes by signal once the
 * lock is released. Faults are looked up through a shared pointer at the time of each call, so a
 * test that keeps the object can switch them during use. They touch only single-key reads and the
 * flush result; the stored values and the whole-domain reads stay true.
 */
#include "platform/testing/MemoryUserDefaults.h"

#include <mutex>

namespace qm {
namespace {

// Keeps the domain in memory only; signals exactly like the file store.
class MemoryUserDefaults final : public UserDefaults {
public:
    MemoryUserDefaults(QString name, std::shared_ptr<const MemoryUserDefaultsFaults> faults)
        : m_name(std::move(name)), m_faults(std::move(faults)) {}

    QString domainName() const override { return m_name; }
    std::optional<PlistValue> value(const QString& key) const override {
        std::optional<PlistValue> stored;
        {
            std::lock_guard lock(m_mutex);
            const auto it = m_values.find(key);
            if (it != m_values.end()) stored = it->second;
        }
        // Called outside the lock, so the function may use the store itself; for a missing key it
        // gets nullopt as the stored value.
        if (m_faults && m_faults->readBack) return m_faults->readBack(key, stored);
        return stored;
    }
    void set(const QString& key, const PlistValue& value) override {
        {
            std::lock_guard lock(m_mutex);
            m_values[key] = value;
        }
        // Emitted after the lock is gone: a directly connected slot may call value(), which would
        // deadlock on this non-recursive mutex. The signal comes even when the value is the same
        // as before.
        emit valueChanged(key);
    }
    void remove(const QString& key) override {
        {
            std::lock_guard lock(m_mutex);
            m_values.erase(key);
        }
        emit valueChanged(key);
    }
    Domain dictionary() const override {
        std::lock_guard lock(m_mutex);
        return m_values;
    }
    void replaceDomain(const Domain& d) override {
        QStringList keys;
        {
            std::lock_guard lock(m_mutex);
            // Compared before the assignment, because afterwards m_values equals d and no
            // difference would be left to report.
            keys = changedKeys(m_values, d);
            m_values = d;
        }
        for (const auto& key : keys) emit valueChanged(key);
    }
    bool flush() override { return !(m_faults && m_faults->flushFails); }
    Domain readBackDomain() const override { return dictionary(); }
    void removeDomain() override { replaceDomain({}); }

private:
    QString m_name;
    std::shared_ptr<const MemoryUserDefaultsFaults> m_faults;
    mutable std::mutex m_mutex;  // readers may be on any thread
    Domain m_values;
};

}  // namespace

std::unique_ptr<UserDefaults> makeMemoryUserDefaults(const QString& domainName) {
    return std::make_unique<MemoryUserDefaults>(domainName, nullptr);
}

std::unique_ptr<UserDefaults> makeMemoryUserDefaults(const QString& domainName,
                                                     std::shared_ptr<const MemoryUserDefaultsFaults> faults) {
    return std::make_unique<MemoryUserDefaults>(domainName, std::move(faults));
}

}  // namespace qm
