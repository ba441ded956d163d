#pragma once
// The three-way merge of the doctrine user library: base (what the saver started from),
// proposed (what it keeps now) and current (what the file holds). Each item merges on its
// own by identity: a change on one side is taken, the same change on both sides once, two
// different changes fail with conflictingChange and the item's label.
#include "doctrine-core/DoctrineUserLibraryState.h"
#include "doctrine/ScrivelDoctrineLibraryError.h"

#include <functional>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qm {

struct ScrivelDoctrineLibraryMerge {
    template <class V>
    static std::optional<V> mergeValue(const std::optional<V>& base, const std::optional<V>& proposed,
                                       const std::optional<V>& current, const QString& label) {
        const V* merged = chosen(base ? &*base : nullptr, proposed ? &*proposed : nullptr,
                                 current ? &*current : nullptr, [&] { return label; });
        return merged ? std::optional<V>(*merged) : std::nullopt;
    }

    template <class K, class V>
    static std::unordered_map<K, V> mergeDictionary(const std::unordered_map<K, V>& base,
                                                    const std::unordered_map<K, V>& proposed,
                                                    const std::unordered_map<K, V>& current, const QString& label) {
        std::unordered_map<K, V> out;
        forEachMerged(base, proposed, current, label, [&](const K& key, const V& value) { out.emplace(key, value); });
        return out;
    }

    // The proposed list's surviving items in its order, then the items only the file holds,
    // in the file's order; every element is the merged one. A list holding one identity
    // twice fails with invalidState before anything is merged.
    template <class E, class K>
    static std::vector<E> mergeArray(const std::vector<E>& base, const std::vector<E>& proposed,
                                     const std::vector<E>& current, const std::function<K(const E&)>& id,
                                     const QString& label) {
        const auto b = index(base, id), p = index(proposed, id), c = index(current, id);
        std::unordered_map<K, const E*> merged;
        merged.reserve(p.size() + c.size());
        forEachMerged(b, p, c, label, [&](const K& key, const E* value) { merged.emplace(key, value); });
        std::vector<E> out;
        out.reserve(merged.size());
        std::unordered_set<K> placed;
        placed.reserve(p.size() + c.size());
        for (const auto* list : {&proposed, &current}) {
            for (const E& e : *list) {
                K key = id(e);
                const auto m = merged.find(key);
                if (!placed.insert(std::move(key)).second) continue;
                if (m != merged.end()) out.push_back(*m->second);
            }
        }
        return out;
    }

    // One list as a map from identity to its element (by address); invalidState for an
    // identity met twice.
    template <class E, class K>
    static std::unordered_map<K, const E*> index(const std::vector<E>& list, const std::function<K(const E&)>& id) {
        std::unordered_map<K, const E*> out;
        out.reserve(list.size());
        for (const E& e : list)
            if (!out.emplace(id(e), &e).second) throw ScrivelDoctrineLibraryError::invalidState();
        return out;
    }

    // `label:TypeName(rawValue: "raw")`, with quotation marks, backslashes and control
    // characters in the raw value escaped.
    static QString itemLabel(const QString& label, const doctrine::BookmarkID& key);
    static QString itemLabel(const QString& label, const doctrine::ContentUnitID& key);
    static QString itemLabel(const QString& label, const doctrine::EditionID& key);

    // Recent items (then sorted newest first, ties by unit id), bookmarks, last reading positions.
    static doctrine::DoctrineUserLibraryState mergeState(const doctrine::DoctrineUserLibraryState& base,
                                                         const doctrine::DoctrineUserLibraryState& proposed,
                                                         const doctrine::DoctrineUserLibraryState& current);
    // Stable: later openedAt first; equal times by the NFC form of the unit id in code-point order.
    static void sortRecent(std::vector<doctrine::DoctrineRecentItem>& recent);

private:
    // The four rules on values that may be absent (null): proposed unchanged → current;
    // current unchanged → proposed; both alike → proposed; else a conflict. The label is
    // made only for a conflict.
    template <class V, class L> static const V* chosen(const V* base, const V* proposed, const V* current, L label) {
        const auto same = [](const V* a, const V* b) { return a == b || (a && b && *a == *b); };
        if (same(proposed, base)) return current;
        if (same(current, base)) return proposed;
        if (same(proposed, current)) return proposed;
        throw ScrivelDoctrineLibraryError::conflictingChange(label());
    }

    // Visits every key of the three maps once with its merged value (absent ones skipped).
    // Values are compared themselves, or, when the maps hold element addresses, the
    // elements they point to.
    template <class K, class V, class F>
    static void forEachMerged(const std::unordered_map<K, V>& base, const std::unordered_map<K, V>& proposed,
                              const std::unordered_map<K, V>& current, const QString& label, F visit) {
        const auto at = [](const std::unordered_map<K, V>& map, const K& key) {
            const auto it = map.find(key);
            if constexpr (std::is_pointer_v<V>) return it == map.end() ? V(nullptr) : it->second;
            else return it == map.end() ? static_cast<const V*>(nullptr) : &it->second;
        };
        const auto mergeKey = [&](const K& key) {
            const auto merged = chosen(at(base, key), at(proposed, key), at(current, key),
                                       [&] { return itemLabel(label, key); });
            if (!merged) return;
            if constexpr (std::is_pointer_v<V>) visit(key, merged);
            else visit(key, *merged);
        };
        for (const auto& [key, value] : base) mergeKey(key);
        for (const auto& [key, value] : proposed)
            if (!base.count(key)) mergeKey(key);
        for (const auto& [key, value] : current)
            if (!base.count(key) && !proposed.count(key)) mergeKey(key);
    }
};

}  // namespace qm
