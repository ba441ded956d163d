#pragma once
// The reviewed host selections that AI results still refer to, by the token their result
// carries. An entry lives until its result is applied or discarded. Main thread only.
// The receipt itself is filled in by the capture of the reviewed selection.
#include <QUuid>
#include <map>

namespace qm {

struct ScrivelSelectionReceipt {};

class ScrivelCurrentSelectionReceipts {
public:
    // The process-wide table.
    static ScrivelCurrentSelectionReceipts& shared();

    void insert(const QUuid& token, ScrivelSelectionReceipt receipt) { m_receipts.insert_or_assign(token, receipt); }
    void remove(const QUuid& token) { m_receipts.erase(token); }
    bool contains(const QUuid& token) const { return m_receipts.count(token) > 0; }

private:
    std::map<QUuid, ScrivelSelectionReceipt> m_receipts;
};

}  // namespace qm
