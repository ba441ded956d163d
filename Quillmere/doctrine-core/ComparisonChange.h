/*
 * Represents the kinds of change as an enum and packs a set of them into one byte. The
 * enumerator's position is its bit number, so inserting, removing and testing are single bit
 * operations, and the array of all kinds drives the conversion from names and the listing of
 * members.
 */
#pragma once
// Kinds of change between editions, and a set of them (no order, no repeats).
#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace doctrine {

enum class ComparisonChange { modified,
                              added,
                              deleted,
                              moved,
                              renumbered,
                              split,
                              merged,
                              reviewRequired };

// Must list every enumerator in declaration order, since comparisonChangeFromRaw and members()
// find only what is here.
inline constexpr std::array<ComparisonChange, 8> allComparisonChanges{
    ComparisonChange::modified, ComparisonChange::added, ComparisonChange::deleted, ComparisonChange::moved,
    ComparisonChange::renumbered, ComparisonChange::split, ComparisonChange::merged, ComparisonChange::reviewRequired};

QString rawValue(ComparisonChange c);
std::optional<ComparisonChange> comparisonChangeFromRaw(const QString& raw);

class ComparisonChangeSet {
public:
    ComparisonChangeSet() = default;
    ComparisonChangeSet(std::initializer_list<ComparisonChange> changes) {
        for (auto c : changes) insert(c);
    }
    bool contains(ComparisonChange c) const { return m_bits & bit(c); }
    void insert(ComparisonChange c) { m_bits |= bit(c); }
    // The complement is computed as int, so it is narrowed back to a byte: removing deleted from 5
    // gives 5 & 0xFB = 1.
    void remove(ComparisonChange c) { m_bits &= uint8_t(~bit(c)); }
    bool isEmpty() const { return m_bits == 0; }
    // Members in declaration order.
    std::vector<ComparisonChange> members() const;
    uint8_t bits() const { return m_bits; }
    bool operator==(const ComparisonChangeSet&) const = default;

private:
    // For example, modified is bit 1 and deleted is 4, so a set of both holds 5. Eight kinds fill
    // the byte; a ninth would shift to 256 and be cut to 0, so m_bits must widen first.
    static uint8_t bit(ComparisonChange c) { return uint8_t(1u << unsigned(c)); }
    uint8_t m_bits = 0;
};

inline size_t qHash(const ComparisonChangeSet& s, size_t seed = 0) { return seed ^ (size_t(s.bits()) * 0x9e3779b1u); }

}  // namespace doctrine
