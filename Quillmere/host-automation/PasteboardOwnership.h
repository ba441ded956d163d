#pragma once
// The ownership rule of pasteboard custody, in one place: the change count read right after
// the program's own write is its revision; the pasteboard is the program's exactly while
// the count still equals it, and only then may the paste key go out; the user's items go
// back then, or onto a pasteboard emptied meanwhile. Anything written by someone else
// meanwhile is left alone.
#include "host-automation/PasteboardSnapshot.h"
#include "platform/Pasteboard.h"
#include <cstdint>

namespace qm {

class PasteboardOwnership {
public:
    PasteboardOwnership(Pasteboard& pasteboard, int64_t revision) : m_pasteboard(&pasteboard), m_revision(revision) {}
    // Right after the program's write: the count now is the revision.
    static PasteboardOwnership takenNow(Pasteboard& pasteboard) { return {pasteboard, pasteboard.changeCount()}; }

    int64_t revision() const { return m_revision; }
    bool isOwned() const { return m_pasteboard->changeCount() == m_revision; }
    // Ours, or emptied since: an empty pasteboard holds nobody's content, so the user's items
    // going back there take nothing from anyone. (A busy host can let go of the clipboard
    // during its own copy or after our paste, leaving it empty.)
    bool mayGiveBack() const { return isOwned() || m_pasteboard->isEmpty(); }
    // Puts the user's items back while the pasteboard is still ours or empty; reports nothing.
    void restoreIfOwned(const PasteboardSnapshot& user) const {
        if (mayGiveBack()) user.restore(*m_pasteboard);
    }

private:
    Pasteboard* m_pasteboard;
    int64_t m_revision;
};

}  // namespace qm
