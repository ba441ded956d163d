#pragma once
// The header's reading slot as this program draws it: the state of the verse's preparation
// with its icon (and "다시 시도" when it failed and a retry was given), or the verse itself,
// right-aligned and sitting just above its caption, in a block 76 points high.
#include "suite-ui/VantorTopReadingSnapshot.h"
#include <QWidget>
#include <functional>

class QLayout;

namespace qm {

class AppModel;
class HeaderBibleBodyText;
class HeaderBibleMetadataText;

class ScrivelTopReadingCompactView : public QWidget {
    Q_OBJECT
public:
    ScrivelTopReadingCompactView(VantorTopReadingSnapshot snapshot, std::function<void()> retry, AppModel& model,
                                 QWidget* parent = nullptr);
    const VantorTopReadingSnapshot& snapshot() const { return m_snapshot; }
    // The same verse in the same translation takes a new size or title in place (an open
    // editor stays open); anything else replaces the view, the old one going after the event
    // under way. Answers the view now shown.
    static ScrivelTopReadingCompactView* show(ScrivelTopReadingCompactView* current, VantorTopReadingSnapshot next,
                                              std::function<void()> retry, AppModel& model, QLayout* slot, QWidget* parent);
    HeaderBibleBodyText* body() const { return m_body; }  // ready only
    // The verse block is 76 points high, or as high as three lines of the verse need with
    // this system's fonts (CJK faces here set lines wider apart than the 76 assumes).
    static constexpr int readyHeight = 76;
    static constexpr int linesAlwaysShown = 3;

private:
    bool takeInPlace(const VantorTopReadingSnapshot& next);
    void fitBlock();
    QWidget* m_block = nullptr;
    VantorTopReadingSnapshot m_snapshot;
    HeaderBibleMetadataText* m_metadata = nullptr;
    HeaderBibleBodyText* m_body = nullptr;
};

}  // namespace qm
