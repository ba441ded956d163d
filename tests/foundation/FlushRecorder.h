#pragma once
// Every fsync of this test program comes here first (the file helpers are linked in
// statically, so the program's own definition is the one they call). While a recorder lives,
// each call is noted with what it flushed, and one of them can be made to fail.
#include <QString>
#include <sys/types.h>
#include <vector>

namespace qm::test {

struct Flush {
    bool folder = false;
    ino_t inode = 0;
    bool atTarget = false;  // the target path named this very file when it was flushed
};

class FlushRecorder {
public:
    // Notes the flushes until destroyed. The flush numbered failAt (from 1) fails with `error`
    // and flushes nothing; 0 lets every one through.
    explicit FlushRecorder(QString target, int failAt = 0, int error = 0);
    ~FlushRecorder();
    FlushRecorder(const FlushRecorder&) = delete;
    FlushRecorder& operator=(const FlushRecorder&) = delete;

    std::vector<Flush> flushes() const;
};

}  // namespace qm::test
