/*
 * Builds a callable that asks Qt for the network's reachability and answers true only for
 * Disconnected.
 */
#include "ai/ConnectivityProbe.h"

#include <QNetworkInformation>

namespace qm {

std::function<bool()> systemOfflineProbe() {
    return [] {
        // Runs once per process, so a failed load is remembered and later calls answer false
        // without another attempt.
        static const bool loaded = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        if (!loaded || !QNetworkInformation::instance()) return false;
        return QNetworkInformation::instance()->reachability() == QNetworkInformation::Reachability::Disconnected;
    };
}

}  // namespace qm
