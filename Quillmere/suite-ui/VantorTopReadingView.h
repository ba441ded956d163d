#pragma once
// The kit's full top reading block: the whole passage in a scrolling area (80…300 points)
// with its captions and two action buttons, or the state of its preparation. A pure function
// of its inputs: a new snapshot means a new view.
#include "suite-ui/VantorTopReadingSnapshot.h"
#include <QWidget>
#include <functional>

class VantorTopReadingView : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;  // empty = not supplied
    VantorTopReadingView(VantorTopReadingSnapshot snapshot, Action chooseAnother = {}, Action openFullReading = {},
                         Action retry = {}, QWidget* parent = nullptr);
    const VantorTopReadingSnapshot& snapshot() const { return m_snapshot; }

    static constexpr int minimumPassageHeight = 80;
    static constexpr int maximumPassageHeight = 300;

private:
    void buildReady(const VantorTopReadingContent& content);
    void buildStatus(const QString& title, const QString& detail, const QString& icon, bool offersRetry);

    VantorTopReadingSnapshot m_snapshot;
    Action m_chooseAnother, m_openFullReading, m_retry;
};
