#pragma once
// What AT-SPI has no query for: which element of an application has the keyboard focus, and
// which of its windows was last in front, also while another program is in front. A word
// processor publishes thousands of elements, so searching its tree for the focused one is
// slow and runs into any sensible limit; instead the focus and caret events of every
// application are followed as they arrive, and the last text element and the last active
// window are kept per process. Callers re-check what they get (it may have gone since).
//
// Worker thread only: events are delivered while the accessibility worker turns its context.
#include "platform/linux/AtspiElement.h"
#include <QString>
#include <cstdint>
#include <map>
#include <optional>

namespace qm {

class AtspiFocusTracker {
public:
    struct Seen {
        AtspiElement element;
        uint64_t sequence = 0;  // grows with every event kept, over all processes
    };

    // The process's tracker; starts listening on first use.
    static AtspiFocusTracker& instance();

    // The last text element of the process that took the focus or moved its caret.
    std::optional<Seen> lastTextFocus(int pid) const;
    // The last window of the process that became active.
    std::optional<Seen> lastActiveWindow(int pid) const;
    // The sequence number the next kept event will exceed.
    uint64_t sequence() const { return m_sequence; }

    // One event, as the listener hands it over (also used by tests of the rules).
    enum class Kind { focusGained,
                      focusLost,
                      caretMoved,
                      windowActivated,
                      other };
    static Kind kindOf(const QString& type, int detail1);
    void record(Kind kind, int pid, AtspiElement source, bool hasText, bool isWindow);

private:
    AtspiFocusTracker();
    std::map<int, Seen> m_text;
    std::map<int, Seen> m_windows;
    uint64_t m_sequence = 0;
};

}  // namespace qm
