#pragma once
// Where the preferences record is kept: bytes under a key. The user defaults serve it.
#include <QByteArray>
#include <QString>
#include <optional>

namespace qm {

class UserDefaults;

class ChurchCalendarPreferencesPersisting {
public:
    virtual ~ChurchCalendarPreferencesPersisting() = default;
    virtual std::optional<QByteArray> data(const QString& key) const = 0;
    // No bytes remove the key.
    virtual void setData(const std::optional<QByteArray>& bytes, const QString& key) = 0;
};

// The user defaults of the run: a data value under the key (anything else reads as none).
class UserDefaultsPreferencesPersistence : public ChurchCalendarPreferencesPersisting {
public:
    explicit UserDefaultsPreferencesPersistence(UserDefaults& defaults) : m_defaults(defaults) {}
    std::optional<QByteArray> data(const QString& key) const override;
    void setData(const std::optional<QByteArray>& bytes, const QString& key) override;

private:
    UserDefaults& m_defaults;
};

}  // namespace qm
