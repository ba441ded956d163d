#pragma once
// The handle of one prepared insertion: a random UUID, equal and hashed by value.
#include <QHashFunctions>
#include <QUuid>

namespace qm {

struct ScrivelInsertionToken {
    QUuid value;

    static ScrivelInsertionToken make() { return {QUuid::createUuid()}; }
    bool operator==(const ScrivelInsertionToken&) const = default;
    bool operator<(const ScrivelInsertionToken& other) const { return value < other.value; }
};

inline size_t qHash(const ScrivelInsertionToken& t, size_t seed = 0) noexcept { return qHash(t.value, seed); }

}  // namespace qm
