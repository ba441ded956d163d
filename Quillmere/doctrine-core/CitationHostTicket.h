#pragma once
// The handle a document host gives for one prepared citation; committed at most once.
#include <QString>
#include <QHashFunctions>
#include <functional>

namespace doctrine {

class CitationHostTicket {
public:
    // A ticket with a fresh random UUID.
    static CitationHostTicket issue();
    // For a host that keeps tickets by their text; the value must be a UUID string.
    explicit CitationHostTicket(QString value) : m_value(std::move(value)) {}
    const QString& value() const { return m_value; }
    bool operator==(const CitationHostTicket& o) const { return m_value == o.m_value; }

private:
    QString m_value;  // upper-case, hyphenated
};
inline size_t qHash(const CitationHostTicket& t, size_t seed = 0) { return qHash(t.value(), seed); }

}  // namespace doctrine

template <> struct std::hash<doctrine::CitationHostTicket> {
    size_t operator()(const doctrine::CitationHostTicket& t) const { return doctrine::qHash(t); }
};
