/*
 * Turns reader tabs into raw texts and back. The reverse lookup compares against rawValue for each
 * listed tab, so both directions share one spelling and unknown text gives no tab.
 */
#include "doctrine-ui/DoctrineReaderTab.h"

namespace doctrine {

QString rawValue(DoctrineReaderTab tab) {
    switch (tab) {
    case DoctrineReaderTab::reader: return QStringLiteral("reader");
    case DoctrineReaderTab::search: return QStringLiteral("search");
    case DoctrineReaderTab::compare: return QStringLiteral("compare");
    case DoctrineReaderTab::library: return QStringLiteral("library");
    }
    return {};
}

std::optional<DoctrineReaderTab> doctrineReaderTabFromRaw(const QString& raw) {
    for (auto tab : allDoctrineReaderTabs)
        if (rawValue(tab) == raw) return tab;
    return std::nullopt;
}

}  // namespace doctrine
