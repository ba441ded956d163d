#pragma once
// A host's answer to prepare: the ticket, the target and the payload it will write.
#include "doctrine-core/CitationHostTicket.h"
#include "doctrine-core/CitationPayload.h"
#include "doctrine-core/CitationTargetDescription.h"

namespace doctrine {

struct PreparedCitation {
    // The fingerprint is always the payload's own; throws CitationPayloadEncodingError when
    // the payload has none.
    PreparedCitation(CitationHostTicket ticket, CitationTargetDescription target, CitationPayload payload);

    CitationHostTicket ticket;
    CitationTargetDescription target;
    CitationPayload payload;
    CitationPayloadFingerprint payloadFingerprint;

    // The exact text a commit writes.
    QString exactPreviewText() const { return payload.renderedText(); }

    bool operator==(const PreparedCitation& o) const;
};

}  // namespace doctrine
