#pragma once
// The exact passage a citation carries into a document, with everything needed to name its
// source. Equal payloads render equal text and give byte-identical fingerprints.
#include "doctrine-core/Edition.h"
#include "doctrine-core/ExcludedCitationBlock.h"
#include "doctrine-core/HierarchyComponent.h"
#include "doctrine-core/OfficialSource.h"
#include "doctrine-core/Regulation.h"

#include <QByteArray>
#include <stdexcept>
#include <vector>

namespace doctrine {

// The SHA-256 digest of a payload's canonical JSON; made only by CitationPayload::fingerprint().
struct CitationPayloadFingerprint {
    QByteArray bytes;  // 32 bytes
    bool operator==(const CitationPayloadFingerprint& o) const { return bytes == o.bytes; }
};
size_t qHash(const CitationPayloadFingerprint& v, size_t seed = 0);

// A payload whose text has no UTF-8 form (an unpaired surrogate): it has no fingerprint, and
// hashing a stand-in would let two different payloads look alike.
class CitationPayloadEncodingError : public std::runtime_error {
public:
    CitationPayloadEncodingError() : std::runtime_error("citation payload cannot be encoded as UTF-8") {}
};

struct CitationPayload {
    static constexpr int64_t currentSchemaVersion = 1;

    int64_t schemaVersion = currentSchemaVersion;
    ContentUnitID unitID;
    QString exactRawText;  // exactly as the unit holds it; never trimmed or reflowed
    Edition edition;
    Regulation regulation;
    std::vector<HierarchyComponent> hierarchy;
    OfficialSource officialSource;
    std::vector<ExcludedCitationBlock> excludedComplexBlocks;

    // The citation as plain text: the raw text, then the edition, regulation, location and
    // source lines, and a line of left-out blocks when there are any. Computed on each call.
    QString renderedText() const;
    // SHA-256 of the compact JSON form with sorted keys and "/" unescaped. Throws
    // CitationPayloadEncodingError when a text cannot be encoded.
    CitationPayloadFingerprint fingerprint() const;
    // The same JSON bytes the fingerprint hashes; throws like fingerprint().
    QByteArray canonicalJson() const;
    bool isEncodable() const;

    bool operator==(const CitationPayload& o) const;
    static CitationPayload fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const CitationPayload& v, size_t seed = 0);

}  // namespace doctrine
