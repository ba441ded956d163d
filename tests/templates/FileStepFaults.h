#pragma once
// Fault injection for the file steps of atomic writes in this test program: the temporary
// file's creation, every fsync and every rename go through here. While armed, the n-th such
// step fails with EIO (or ends the process at once), so a test can break a save at each step.
#include <QStringList>
#include <functional>

namespace qm::test {

struct FileStepFaults {
    enum class Mode { fail,
                      die };
    // Counts steps while armed; the step numbered failAt (from 1) fails or dies.
    static void arm(int failAt, Mode mode = Mode::fail);
    static void disarm();
    static int stepsSeen();
    static QStringList stepNames();  // "mkostemp", "fsync", "rename", in order

    // Runs body while counting steps without failing any; returns how many it took.
    static int count(const std::function<void()>& body);
};

}  // namespace qm::test
