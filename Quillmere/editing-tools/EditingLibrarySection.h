/*
 * Pairs a kind of list with a folder id and makes the pair comparable and hashable, so it can
 * serve as a QHash key.
 */
#pragma once
// The sidebar selection of the editing-tools screen.
#include <QHashFunctions>
#include <QUuid>

namespace qm {

struct EditingLibrarySection {
    enum class Kind { folder,
                      all,
                      favorites,
                      recent };

    static EditingLibrarySection folder(const QUuid& id) { return {Kind::folder, id}; }
    static EditingLibrarySection all() { return {Kind::all, {}}; }
    static EditingLibrarySection favorites() { return {Kind::favorites, {}}; }
    static EditingLibrarySection recent() { return {Kind::recent, {}}; }

    bool isFolder() const { return kind == Kind::folder; }

    Kind kind = Kind::favorites;
    QUuid folderID;  // only for `folder`
    bool operator==(const EditingLibrarySection&) const = default;
};

// Uses the same two fields as operator==, so equal sections hash alike; the factories leave
// folderID null for the other kinds.
inline size_t qHash(const EditingLibrarySection& s, size_t seed = 0) {
    return qHashMulti(seed, int(s.kind), s.folderID);
}

}  // namespace qm
