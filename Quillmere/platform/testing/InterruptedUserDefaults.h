#pragma once
// User defaults over another store that let only the first n writes through and drop every
// later one, as if the program had stopped just before write n + 1. Reads see the store
// beneath, so a new reader over it is the program's next start.
#include "platform/UserDefaults.h"
#include <limits>

namespace qm {

class InterruptedUserDefaults final : public UserDefaults {
public:
    explicit InterruptedUserDefaults(UserDefaults& beneath, int writesLetThrough = std::numeric_limits<int>::max())
        : m_beneath(beneath), m_left(writesLetThrough) {}

    int writesAttempted() const { return m_attempted; }
    // From now on let only n more writes through.
    void letThrough(int n) { m_left = n; }

    QString domainName() const override { return m_beneath.domainName(); }
    std::optional<PlistValue> value(const QString& key) const override { return m_beneath.value(key); }
    void set(const QString& key, const PlistValue& value) override {
        if (letThrough()) m_beneath.set(key, value);
    }
    void remove(const QString& key) override {
        if (letThrough()) m_beneath.remove(key);
    }
    Domain dictionary() const override { return m_beneath.dictionary(); }
    void replaceDomain(const Domain& d) override {
        if (letThrough()) m_beneath.replaceDomain(d);
    }
    void flush() override {}
    void removeDomain() override {
        if (letThrough()) m_beneath.removeDomain();
    }

private:
    bool letThrough() {
        ++m_attempted;
        if (m_left <= 0) return false;
        --m_left;
        return true;
    }
    UserDefaults& m_beneath;
    int m_left;
    int m_attempted = 0;
};

}  // namespace qm
