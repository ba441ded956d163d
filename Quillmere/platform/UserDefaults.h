#pragma once
// Typed user defaults: one property-list domain per store. Values are plist values
// (bool, integer, real, string, data, date, array, dictionary). Every set() writes
// through and emits valueChanged(key), also when the value is unchanged; so does remove().
// Safe to use from any thread; the signal is emitted on the writing thread.
#include "foundation/Plist.h"
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace qm {

using plist::PlistValue;

class UserDefaults : public QObject {
    Q_OBJECT
public:
    using Domain = std::map<QString, PlistValue>;
    using QObject::QObject;
    ~UserDefaults() override = default;

    virtual QString domainName() const = 0;
    virtual std::optional<PlistValue> value(const QString& key) const = 0;
    virtual void set(const QString& key, const PlistValue& value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual Domain dictionary() const = 0;            // the whole domain
    virtual void replaceDomain(const Domain& d) = 0;  // signals every key that changed or went away
    // Persists now; false when the domain could not be written (doubles: true).
    virtual bool flush() = 0;
    // The domain as stored, read anew (the file store reads its file again rather than its
    // memory): what a caller compares to see that a write really took. Empty when nothing
    // is stored; throws when what is stored cannot be read.
    virtual Domain readBackDomain() const = 0;
    virtual void removeDomain() = 0;  // removes every value and the stored domain

    // Typed reads: nullopt when absent or of another type (no conversion between types).
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<int64_t> integerValue(const QString& key) const;
    std::optional<double> realValue(const QString& key) const;  // integer or real
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    std::optional<QStringList> stringArrayValue(const QString& key) const;  // every item a string
    std::optional<QDateTime> dateValue(const QString& key) const;
    std::optional<std::vector<PlistValue>> arrayValue(const QString& key) const;
    std::optional<Domain> dictionaryValue(const QString& key) const;
    bool contains(const QString& key) const { return value(key).has_value(); }

    // What went wrong with the stored domain, in words for the user.
    struct Problem {
        enum class Kind { writeFailed,
                          damagedFileKept };
        Kind kind;
        QString text;
    };
    // What the store holds that it could not write yet: the keys changed (or removed) since
    // the last write that took, sorted, and why that write failed; nothing while all is written.
    struct Unsaved {
        QStringList keys;
        QString reason;  // in words for the user
    };
    virtual Unsaved unsaved() const { return {}; }

    // The problems not yet taken, oldest first. They are kept until taken because the first
    // one (a damaged file found when the store opens) comes before anybody listens.
    std::vector<Problem> takeProblems();

signals:
    void valueChanged(const QString& key);
    // A problem was added; emitted on the thread that met it.
    void problemReported();

protected:
    // Keys whose value differs between two states of a domain (added, changed or gone), sorted.
    static QStringList changedKeys(const Domain& before, const Domain& after);
    void reportProblem(Problem problem);

private:
    std::mutex m_problemsMutex;
    std::vector<Problem> m_problems;
};

// Plist file per domain: $XDG_CONFIG_HOME/Quillmere/<domain>.plist, written atomically.
// The domain name must be a plain file name (no '/', not "." or ".."); throws std::invalid_argument.
std::unique_ptr<UserDefaults> openFileUserDefaults(const QString& domainName);
// The same in an explicit folder (the one above uses $XDG_CONFIG_HOME/Quillmere).
std::unique_ptr<UserDefaults> openFileUserDefaults(const QString& domainName, const QString& folder);
// $XDG_CONFIG_HOME/Quillmere (~/.config/Quillmere when unset).
QString defaultUserDefaultsFolder();

}  // namespace qm
