#pragma once
// One running application per user session, so two processes never write the same settings
// and template files: the first start becomes the session's instance; a later start hands its
// files to it and ends.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace qm {

class SessionInstance {
public:
    enum class Claim {
        first,       // this process is the instance
        handedOver,  // the running instance took the files; this process ends
        refused,     // another process holds the files and cannot take them; see refusal()
    };
    virtual ~SessionInstance() = default;

    // Becomes the session's instance, or hands `files` (URLs) to the one that is.
    virtual Claim claim(const QStringList& files) = 0;
    // After `first`: what to do with the files a later start hands over (on this thread).
    // Files handed over before it is set are kept for it.
    virtual void setFilesHandler(std::function<void(const QStringList&)> handler) = 0;
    // Why the claim was refused, for the user.
    virtual QString refusal() const = 0;
};

// The Linux instance: the well-known name `serviceName` on the session bus carries the hand-over;
// a lock file at `lockPath` (in the runtime folder, named after the data folder it guards)
// keeps out a process that has no session bus, or another bus.
std::unique_ptr<SessionInstance> makeDBusSessionInstance(const QString& serviceName, const QString& lockPath);

// The lock file's path for a run whose files are below `supportDirectory`.
QString sessionInstanceLockPath(const QString& runtimeDirectory, const QString& supportDirectory);

}  // namespace qm
