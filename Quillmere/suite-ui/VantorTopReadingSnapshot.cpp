/*
 * Extracts the text a snapshot's variant holds and decides which actions a snapshot permits,
 * combining the producer's flag with a check of the passage.
 */
#include "suite-ui/VantorTopReadingActionPolicy.h"
#include "suite-ui/VantorTopReadingSnapshot.h"

#include "foundation/Text.h"

QString VantorTopReadingSnapshot::text() const {
    if (const auto* u = std::get_if<Unavailable>(&m_value)) return u->reason;
    if (const auto* f = std::get_if<Failed>(&m_value)) return f->message;
    return {};
}

namespace VantorTopReadingActionPolicy {

bool isBlank(const QString& text) { return qm::text::trimmedUnicode(text).isEmpty(); }

bool canChooseAnother(const VantorTopReadingSnapshot& snapshot) {
    // Null unless the snapshot is ready, so other states give false. A true flag with a blank
    // passage also gives false.
    const VantorTopReadingContent* c = snapshot.content();
    return c && c->canChooseAnother() && !isBlank(c->previewText());
}

bool canOpenFullReading(const VantorTopReadingSnapshot& snapshot) {
    const VantorTopReadingContent* c = snapshot.content();
    return c && c->canOpenFullReading() && !isBlank(c->previewText());
}

}  // namespace VantorTopReadingActionPolicy
