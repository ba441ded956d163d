#include "platform/testing/MemoryUserDefaults.h"

#include <mutex>

namespace qm {
namespace {

// Keeps the domain in memory only; signals exactly like the file store.
class MemoryUserDefaults final : public UserDefaults {
public:
    explicit MemoryUserDefaults(QString name) : m_name(std::move(name)) {}

    QString domainName() const override { return m_name; }
    std::optional<PlistValue> value(const QString& key) const override {
        std::lock_guard lock(m_mutex);
        const auto it = m_values.find(key);
        if (it == m_values.end()) return std::nullopt;
        return it->second;
    }
    void set(const QString& key, const PlistValue& value) override {
        {
            std::lock_guard lock(m_mutex);
            m_values[key] = value;
        }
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
            keys = changedKeys(m_values, d);
            m_values = d;
        }
        for (const auto& key : keys) emit valueChanged(key);
    }
    bool flush() override { return true; }
    Domain readBackDomain() const override { return dictionary(); }
    void removeDomain() override { replaceDomain({}); }

private:
    QString m_name;
    mutable std::mutex m_mutex;   // readers may be on any thread
    Domain m_values;
};

}  // namespace

std::unique_ptr<UserDefaults> makeMemoryUserDefaults(const QString& domainName) {
    return std::make_unique<MemoryUserDefaults>(domainName);
}

}  // namespace qm
