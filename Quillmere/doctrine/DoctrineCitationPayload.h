#pragma once
// The host-side form of one doctrine citation: the reviewed styled text frozen as an archive,
// its plain string kept beside it as proof, and the labelled source lines it must end with.
// Where a text must be exactly another, UTF-16 units are compared one by one.
#include "doctrine-core/CitationPayload.h"
#include "host-automation/richtext/AttributedText.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace qm {

struct DoctrineCitationSource {
    QString contentUnitID;
    QString editionLabel;
    QString locationLabel;  // the hierarchy's titles, or the regulation's name when there are none
    QString officialURL;    // the address as written; http or https with a host
    QString sourceRevision;
    QString dataPackVersion;
    QString citationText;  // the labelled lines the text ends with, from "판본: " on
    std::vector<QString> exclusionNotices;

    bool operator==(const DoctrineCitationSource&) const = default;
};

class DoctrineCitationPayload {
public:
    // Checks the source against the text and archives it; throws
    // DoctrineCitationFailure(invalidPayload) at the first failed check.
    DoctrineCitationPayload(const AttributedText& attributedText, DoctrineCitationSource source,
                            std::optional<QString> scwFontName, bool followsDocumentLineSpacing);

    // The archived text, proved against plainText; throws invalidPayload when it does not hold.
    AttributedText attributedText() const;

    DoctrineCitationSource source;
    std::optional<QString> scwFontName;
    bool followsDocumentLineSpacing = false;
    QByteArray archivedText;
    QString plainText;
};

// One canonical payload, its fingerprint when the mapping was made, and the host-side payload.
struct DoctrineCitationCoreMapping {
    // Throws DoctrineCitationFailure(invalidPayload), also when the payload cannot be encoded.
    DoctrineCitationCoreMapping(const doctrine::CitationPayload& payload, const AttributedText& attributedText,
                                std::optional<QString> scwFontName, bool followsDocumentLineSpacing);

    doctrine::CitationPayload canonicalPayload;
    doctrine::CitationPayloadFingerprint payloadFingerprint;
    DoctrineCitationPayload insertionPayload;
};

}  // namespace qm
