#pragma once
// The applications of the suite whose base data files an archive carries.
#include <QString>
#include <optional>
#include <vector>

namespace qm {

enum class VantorBaseResourceApp { scrivel,
                                   foliomere };

// "Quillmere" and "Foliomere".
QString rawValue(VantorBaseResourceApp app);
std::optional<VantorBaseResourceApp> vantorBaseResourceAppFromRawValue(const QString& text);

// One base resource of an application: its logical name and where that application keeps it.
struct VantorBaseResourceRow {
    QString name;
    QString path;
};
// The application's rows, in table order.
const std::vector<VantorBaseResourceRow>& vantorBaseResourceRows(VantorBaseResourceApp app);

}  // namespace qm
