// Feeds arbitrary bytes to the citation records' JSON readers (payload, target description,
// host failure). Whatever reads must write back to an equal value; an encodable payload's
// fingerprint is stable and its rendered text starts with its raw text.
#include "doctrine-core/CitationResults.h"
#include "doctrine-core/DoctrineValueSupport.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

using namespace doctrine;

namespace {

void citationFuzzCheck(bool ok) {
    if (!ok) std::abort();
}

template <class T> void citationFuzzRoundTrip(const qm::json::JsonValue& tree) {
    try {
        const T value = T::fromJson(qm::json::JsonNode(tree));
        const auto again = qm::json::parse(qm::json::write(value.toJson()));
        citationFuzzCheck(T::fromJson(qm::json::JsonNode(again)) == value);
    } catch (const qm::json::JsonDecodeError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    qm::json::JsonValue tree;
    try {
        tree = detail::parseDocument(input);
    } catch (const qm::json::JsonDecodeError&) {
        return 0;
    }
    citationFuzzRoundTrip<CitationTargetDescription>(tree);
    citationFuzzRoundTrip<CitationHostFailure>(tree);
    try {
        const CitationPayload payload = CitationPayload::fromJson(qm::json::JsonNode(tree));
        citationFuzzCheck(payload.renderedText().startsWith(payload.exactRawText));
        if (payload.isEncodable()) {
            const QByteArray bytes = payload.canonicalJson();
            citationFuzzCheck(CitationPayload::fromJson(qm::json::JsonNode(qm::json::parse(bytes))) == payload);
            citationFuzzCheck(payload.fingerprint() == payload.fingerprint());
            citationFuzzCheck(payload.fingerprint().bytes.size() == 32);
        }
    } catch (const qm::json::JsonDecodeError&) {
    }
    return 0;
}
