#pragma once
// Items this program put on the pasteboard, with the ownership test and the way back to the
// user's content. Both answer from the change count recorded right after the write.
#include <functional>

namespace qm {

struct ScrivelInstalledClipboard {
    // True while nobody has written to the pasteboard since the install.
    std::function<bool()> isOwned;
    // Puts the user's items back, only while the pasteboard is still ours; reports nothing.
    std::function<void()> restore;
    // The items end in a closing paragraph that the writer joins back after the paste
    // (ScrivelAutomation::joinPastedRemainder).
    bool joinsRemainder = false;
};

}  // namespace qm
