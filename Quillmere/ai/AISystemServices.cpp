#include "ai/AISystemServices.h"

#include "ai/AIRequestActivity.h"
#include "ai/AITextService.h"
#include "ai/ConnectivityProbe.h"
#include "ai/KeychainStorage.h"
#include "platform/Clock.h"

#include <QNetworkAccessManager>

namespace qm {

AISystemServices AISystemServices::make(std::function<bool()> isIsolated, std::shared_ptr<const Clock> clock) {
    AISystemServices out;
    out.network = std::make_shared<QNetworkAccessManager>();
    AITextService::Services services;
    services.activity = &AIRequestActivity::shared();
    services.clock = std::move(clock);
    services.isIsolated = isIsolated;
    services.openAI.emplace(*out.network, isIsolated, systemOfflineProbe());
    out.textService = std::make_shared<AITextService>(std::move(services));
    out.keychain = std::make_shared<KeychainStorage>(KeychainClient::system(), std::move(isIsolated));
    return out;
}

}  // namespace qm
