/*
 * Owns the single receipt table, constructed on the first call to shared().
 */
#include "host-automation/ScrivelCurrentSelectionReceipts.h"

namespace qm {

ScrivelCurrentSelectionReceipts& ScrivelCurrentSelectionReceipts::shared() {
    static ScrivelCurrentSelectionReceipts table;
    return table;
}

}  // namespace qm
