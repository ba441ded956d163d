#pragma once
// Digests, identifiers and times.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <optional>

namespace qm {

// SHA-256 through OpenSSL's EVP interface, which uses the processor's SHA or vector
// instructions; the one digest implementation of the program. Throws std::runtime_error
// when libcrypto cannot be loaded.
QByteArray sha256(QByteArrayView bytes);
QString sha256Hex(QByteArrayView bytes);  // lower-case hex

// The same digest over data that comes in pieces (a file read in blocks).
class Sha256 {
public:
    Sha256();  // throws std::runtime_error like sha256()
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void addData(QByteArrayView bytes);
    QByteArray result();  // the digest of everything added; nothing may be added after it

private:
    void* m_context;
    QByteArray m_result;
};

// Upper-case, hyphenated, 36 characters.
QString newUuidString();
// Strict: exactly 8-4-4-4-12 hex digits, either case, no braces. Returns the canonical upper-case form.
std::optional<QString> parseUuid(const QString& text);

// Seconds since 2001-01-01 00:00:00 UTC.
double toReferenceSeconds(const QDateTime& t);
QDateTime fromReferenceSeconds(double seconds);

// Strict ISO 8601 internet date-time ("2026-12-16T03:55:05Z", optional fraction,
// "Z" or "+hh:mm"); nullopt when anything else.
std::optional<QDateTime> parseIso8601(const QString& text);
QString formatIso8601(const QDateTime& t);  // UTC with "Z", whole seconds

}  // namespace qm
