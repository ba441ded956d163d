#pragma once
// Where the usage record of favourites and recent use is kept, and its failures.
#include "platform/UserDefaults.h"
#include <QByteArray>
#include <QString>
#include <exception>
#include <optional>

namespace qm {

class LibraryUsagePersistenceError : public std::exception {
public:
    enum class Kind { invalidStoredValue,
                      writeVerificationFailed };
    explicit LibraryUsagePersistenceError(Kind kind) : m_kind(kind) {}
    Kind kind() const { return m_kind; }
    QString message() const;
    const char* what() const noexcept override { return "library usage persistence"; }

private:
    Kind m_kind;
};

class LibraryUsagePersisting {
public:
    virtual ~LibraryUsagePersisting() = default;
    // The stored bytes, or none when nothing is stored; throws LibraryUsagePersistenceError.
    virtual std::optional<QByteArray> read() = 0;
    // Throws unless the bytes are stored, read back identically and flushed.
    virtual void write(const QByteArray& data) = 0;
};

// One byte value under one key of a user-defaults store.
class UserDefaultsLibraryUsagePersistence final : public LibraryUsagePersisting {
public:
    UserDefaultsLibraryUsagePersistence(UserDefaults& defaults, QString key) : m_defaults(defaults), m_key(std::move(key)) {}
    std::optional<QByteArray> read() override;
    void write(const QByteArray& data) override;

private:
    UserDefaults& m_defaults;
    QString m_key;
};

}  // namespace qm
