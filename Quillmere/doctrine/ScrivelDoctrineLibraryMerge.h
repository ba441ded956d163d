#pragma once
// The three-way merge of the doctrine user library: base (what the saver started from),
// proposed (what it keeps now) and current (what the file holds). Each item merges on its
// own by identity: a change on one side is taken, the same change on both sides once, two
// different changes fail with conflictingChange and the item's label.
#include "DoctrineDisciplineCore/DoctrineUserLibraryState.h"
#include "doctrine/ScrivelDoctrineLibraryError.h"

#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qm {

struct ScrivelDoctrineLibraryMerge {
    template <class V>
    static std::optional<V> mergeValue(const std::optional<V>& base, const std::optional<V>& proposed,
                                       const std::optional<V>& current, const QString& label) {
        if (proposed == base) return current;
        if (current == base) return proposed;
        if (proposed == current) return proposed;
        throw ScrivelDoctrineLibraryError::conflictingChange(label);
    }

    template <class K, class V>
    static std::unordered_map<K, V> mergeDictionary(const std::unordered_map<K, V>& base,
                                                    const std::unordered_map<K, V>& proposed,
                                                    const std::unordered_map<K, V>& current, const QString& label) {
        std::unordered_map<K, V> out;
        std::unordered_set<K> visited;
        auto mergeKey = [&](const K& key) {
            if (!visited.insert(key).second) return;
            const std::optional<V> merged =
                mergeValue(find(base, key), find(proposed, key), find(current, key), itemLabel(label, key));
            if (merged) out.emplace(key, *merged);
        };
        for (const auto& [key, value] : base) mergeKey(key);
        for (const auto& [key, value] : proposed) mergeKey(key);
        for (const auto& [key, value] : current) mergeKey(key);
        return out;
    }

    // The proposed list's surviving items in its order, then the items only the file holds,
    // in the file's order; every element is the merged one. A list holding one identity
    // twice fails with invalidState before anything is merged.
    template <class E, class K>
    static std::vector<E> mergeArray(const std::vector<E>& base, const std::vector<E>& proposed,
                                     const std::vector<E>& current, const std::function<K(const E&)>& id,
                                     const QString& label) {
        const auto merged = mergeDictionary(index(base, id), index(proposed, id), index(current, id), label);
        std::vector<E> out;
        out.reserve(merged.size());
        std::unordered_set<K> placed;
        for (const auto* list : {&proposed, &current}) {
            for (const E& e : *list) {
                K key = id(e);
                const auto m = merged.find(key);
                if (!placed.insert(std::move(key)).second) continue;
                if (m != merged.end()) out.push_back(m->second);
            }
        }
        return out;
    }

    template <class E, class K>
    static std::unordered_map<K, E> index(const std::vector<E>& list, const std::function<K(const E&)>& id) {
        std::unordered_map<K, E> out;
        out.reserve(list.size());
        for (const E& e : list)
            if (!out.emplace(id(e), e).second) throw ScrivelDoctrineLibraryError::invalidState();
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
    template <class K, class V> static std::optional<V> find(const std::unordered_map<K, V>& map, const K& key) {
        const auto it = map.find(key);
        return it == map.end() ? std::nullopt : std::optional<V>(it->second);
    }
};

}  // namespace qm
