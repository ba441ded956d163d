// Feeds arbitrary bytes to the last-proposal file's reader. Every outcome must be a record
// or the damaged-record refusal; a record that comes out must be written and read back to
// the same record, and writing it again must give the same bytes.
#include "ai-proposals/AIProposalHistoryStore.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

using namespace qm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    AIProposalRecord record;
    try {
        record = AIProposalHistoryStore::decode(bytes);
    } catch (const AIHistoryError& error) {
        if (error.kind() != AIHistoryErrorKind::invalidRecord) std::abort();
        return 0;
    }
    if (record.documentToken) std::abort();
    QByteArray written;
    try {
        written = AIProposalHistoryStore::encode(record);
    } catch (const std::invalid_argument&) {
        return 0;  // a date beyond what the number form holds; save reports it as saveFailed
    }
    const AIProposalRecord again = AIProposalHistoryStore::decode(written);
    if (!(again == record)) std::abort();
    if (AIProposalHistoryStore::encode(again) != written) std::abort();
    return 0;
}
