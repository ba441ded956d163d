#pragma once
// The kit's one-strip top reading view for a window header: a state icon, then the captions,
// the passage at its reading size and the two buttons, or one line of state with, when it
// applies, a retry or "전체 읽기" button. A pure function of its inputs.
#include "suite-ui/VantorTopReadingSnapshot.h"
#include <QWidget>
#include <functional>

class VantorTopReadingCompactView : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;  // empty = not supplied
    VantorTopReadingCompactView(VantorTopReadingSnapshot snapshot, Action chooseAnother, Action openFullReading,
                                Action openUnavailableFullReading, Action retry, QWidget* parent = nullptr);
    // Only a retry; the other actions are absent.
    VantorTopReadingCompactView(VantorTopReadingSnapshot snapshot, Action retry, QWidget* parent = nullptr);
    const VantorTopReadingSnapshot& snapshot() const { return m_snapshot; }

    // The state icon's symbol name; empty for the spinner of `preparing`.
    static QString stateIconName(const VantorTopReadingSnapshot& snapshot);

private:
    void build();
    VantorTopReadingSnapshot m_snapshot;
    Action m_chooseAnother, m_openFullReading, m_openUnavailableFullReading, m_retry;
};
