/*
 * Keeps one process-wide name behind a mutex; readers get their own copy, so a later setHostName
 * cannot change a string already handed out.
 */
#include "host-automation/HostName.h"

#include "host-automation/ScrivelHostProfileConfig.h"
#include <QMutex>

namespace qm {

namespace {
QMutex g_mutex;
QString& storedName() {
    static QString name = ScrivelHostProfileConfig::defaultProfile().displayName;
    return name;
}
}  // namespace

QString hostName() {
    QMutexLocker lock(&g_mutex);
    return storedName();
}

void setHostName(const QString& displayName) {
    QMutexLocker lock(&g_mutex);
    storedName() = displayName;
}

}  // namespace qm
