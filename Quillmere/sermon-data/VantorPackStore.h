#pragma once
// The installed data pack under "<support>/VantorPacks". Installing, validating and
// reading packs from disk come with the data-pack store itself; until then a store
// reports no pack.
#include <QDateTime>
#include <QString>
#include <optional>

namespace qm {

class VantorPackStore {
public:
    struct InstalledSummary {
        QString id;
        QString name;
        QDateTime installedAt;
        int64_t fileCount = 0;
        int64_t totalBytes = 0;
        bool operator==(const InstalledSummary&) const = default;
    };

    explicit VantorPackStore(QString root) : m_root(std::move(root)) {}
    virtual ~VantorPackStore() = default;

    const QString& root() const { return m_root; }
    // The active pack's summary, or none when no pack is installed.
    virtual std::optional<InstalledSummary> installedSummary() const { return std::nullopt; }

private:
    QString m_root;
};

}  // namespace qm
