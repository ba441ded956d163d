#include "BibleMergedRangeIndex.h"
#include "sermon-data/BibleCheckDigests.h"  // generated with the 개역개정 data of this build

namespace qm {

BibleMergedRangeDigests BibleMergedRangeDigests::builtIn() {
    return {QStringLiteral(QM_BIBLE_EVIDENCE_SHA256), QStringLiteral(QM_BIBLE_SOURCE_SHA256)};
}

}  // namespace qm
