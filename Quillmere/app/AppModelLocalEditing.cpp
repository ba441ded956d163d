// What the local tool runner asks of the model beyond its published fields.
#include "app/AppModel.h"

#include "platform/Clock.h"

namespace qm {

namespace {

// The model's one clock (services.now) as the tools' clock.
class ServicesClock final : public Clock {
public:
    explicit ServicesClock(std::function<QDateTime()> now) : m_now(std::move(now)), m_system(makeSystemClock()) {}
    QDateTime now() const override { return m_now(); }
    double uptime() const override { return m_system->uptime(); }

private:
    std::function<QDateTime()> m_now;
    std::unique_ptr<Clock> m_system;
};

}  // namespace

LocalEditingServices AppModel::localEditingServices() {
    m_toolClock = std::make_unique<ServicesClock>(m_services.now);
    LocalEditingServices s;
    s.host = m_services.localEditingHost;
    s.clock = m_toolClock.get();
    const std::shared_ptr<LibraryUsageStore> usage = m_services.libraryUsageStore;
    if (usage) {
        s.markUsedWhen = [usage](LocalEditingTool tool, const ScrivelWriteResult& result) {
            return usage->markUsed(tool, result);
        };
        s.markToolUsed = [usage](const QString& id) { return usage->markUsed(id, LibraryUsageStore::CollectionKind::tools); };
    }
    return s;
}

Task<void> AppModel::runLocalEditingTool(LocalEditingTool tool) { return m_localEditingActions->runLocalEditingTool(tool); }

}  // namespace qm
