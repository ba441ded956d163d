// Feeds arbitrary bytes to the usage record reader as the stored value of favourites and recent
// use (it can come back from a settings backup). A record that loads keeps each list free of
// repeats and the recent lists within the limit, and after one change it reads back as shown;
// one that does not load stays exactly as stored and refuses every change.
#include "platform/testing/MemoryUserDefaults.h"
#include "templates/LibraryUsageStore.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace qm;

bool noRepeats(const QStringList& list) { return QSet<QString>(list.begin(), list.end()).size() == list.size(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString key = QString::fromLatin1(LibraryUsageStore::key);
    const auto defaults = makeMemoryUserDefaults(QStringLiteral("fuzz"));
    defaults->set(key, PlistValue::data(bytes));
    auto store = LibraryUsageStore::overDefaults(*defaults);
    if (store->persistenceError()) {
        if (store->toggle(QStringLiteral("local:a"), LibraryUsageStore::CollectionKind::tools)) std::abort();
        if (defaults->dataValue(key) != bytes) std::abort();
        return 0;
    }
    if (store->recentTemplateIDs().size() > LibraryUsageStore::standardRecentLimit ||
        store->recentToolIDs().size() > LibraryUsageStore::standardRecentLimit)
        std::abort();
    if (!noRepeats(store->recentTemplateIDs()) || !noRepeats(store->recentToolIDs())) std::abort();
    if (!store->markUsed(QStringLiteral("local:a"), LibraryUsageStore::CollectionKind::tools)) std::abort();
    auto again = LibraryUsageStore::overDefaults(*defaults);
    if (again->persistenceError() || again->recentToolIDs() != store->recentToolIDs() ||
        again->recentTemplateIDs() != store->recentTemplateIDs() ||
        again->favoriteToolIDs() != store->favoriteToolIDs() ||
        again->favoriteTemplateIDs() != store->favoriteTemplateIDs())
        std::abort();
    return 0;
}
