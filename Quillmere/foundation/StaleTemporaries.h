#pragma once
// What interrupted atomic writes leave behind: the temporary file beside the target
// (".<name>.tmp-XXXXXX"), full of user data, when the process ended between writing and
// renaming it.
#include <QDateTime>
#include <QString>

namespace qm::files {

// When this process started (from /proc), to the second.
QDateTime processStartTime();

// Removes the temporaries of atomic writes of `path` that were last changed before this
// process started: no write of this process can own them, and a writer of another process
// holds them only for an instant. Links and anything but plain files are left alone.
// Returns how many were removed; failures are ignored (the next call tries again).
int removeStaleTemporaries(const QString& path);

}  // namespace qm::files
