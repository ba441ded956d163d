// The citation payload's text, fingerprint and JSON, and the host contract's records.
#include "doctrine-core/CitationHostFailure.h"
#include "doctrine-core/CitationHostTicket.h"
#include "doctrine-core/CitationPayload.h"
#include "doctrine-core/CitationTargetDescription.h"
#include "doctrine-core/ExcludedCitationBlock.h"
#include "doctrine-core/PreparedCitation.h"
#include "foundation/Ids.h"

#include <QStringList>

namespace doctrine {
using detail::Hasher;
using detail::same;
using qm::json::JsonNode;
using qm::json::JsonType;
using qm::json::JsonValue;

namespace {

// Checks that a string's UTF-16 code units can be turned into UTF-8 without loss, meaning that
// surrogates occur in high-low pairs. The units D83D DE00 pass as one pair, a final D83D fails
// because nothing follows it, and a leading DE00 fails as a stray low half. An empty string
// passes.
bool citationTextHasUtf8Form(const QString& s) {
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 >= n || !s.at(i + 1).isLowSurrogate()) return false;
            // Steps over the low half of the pair just checked. Without this the next turn would
            // meet that low surrogate by itself and reject a well-formed string.
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// Walks the JSON tree depth first and stops at the first string that fails
// citationTextHasUtf8Form. Recursion depth follows the nesting of the tree.
bool citationTreeHasUtf8Form(const JsonValue& v) {
    switch (v.type()) {
    case JsonType::String: return citationTextHasUtf8Form(v.toString());
    case JsonType::Array:
        for (const auto& item : v.items())
            if (!citationTreeHasUtf8Form(item)) return false;
        return true;
    case JsonType::Object:
        // Keys are tested as well as values, since both end up as text in the written JSON.
        for (const auto& [key, member] : v.members())
            if (!citationTextHasUtf8Form(key) || !citationTreeHasUtf8Form(member)) return false;
        return true;
    // The remaining types hold no text, so they cannot contain a broken surrogate pair.
    default: return true;
    }
}

}  // namespace

// ExcludedCitationBlock

bool ExcludedCitationBlock::operator==(const ExcludedCitationBlock& o) const {
    // Text goes through same() while the id and kind use plain equality. A field added to the
    // struct has to be added here, in qHash and in both JSON functions to stay in step.
    return id == o.id && kind == o.kind && same(displayName, o.displayName) && same(reason, o.reason);
}

// Feeds the hasher the same four fields that operator== compares. Hashing something that equality
// ignores would let equal blocks land in different buckets.
size_t qHash(const ExcludedCitationBlock& v, size_t seed) {
    return Hasher(seed).add(v.id).add(v.kind).add(v.displayName).add(v.reason).value();
}

ExcludedCitationBlock ExcludedCitationBlock::fromJson(const JsonNode& n) {
    // The values are matched to members by position, not by name, so this list must follow the
    // declaration order of the struct. Swapping the last two would compile, as both are strings,
    // and exchange the name with the reason.
    return ExcludedCitationBlock{ContentBlockID::fromJson(n[QStringLiteral("id")]),
                                 detail::decodeRaw(n[QStringLiteral("kind")], &contentBlockKindFromRaw, "block kind"),
                                 n[QStringLiteral("displayName")].toString(), n[QStringLiteral("reason")].toString()};
}

JsonValue ExcludedCitationBlock::toJson() const {
    return JsonValue::object({{QStringLiteral("id"), id.toJson()},
                              {QStringLiteral("kind"), JsonValue::string(rawValue(kind))},
                              {QStringLiteral("displayName"), JsonValue::string(displayName)},
                              {QStringLiteral("reason"), JsonValue::string(reason)}});
}

// CitationPayload

QString CitationPayload::renderedText() const {
    // Builds the text line by line, with the quoted passage first and unlabelled, then the
    // edition, regulation, location and official source. Titles A and B give a location line
    // ending in "A › B", and an empty hierarchy leaves the label with nothing after it.
    QStringList titles;
    for (const auto& h : hierarchy) titles << h.displayTitle;
    QStringList lines{exactRawText,
                      QStringLiteral("판본: ") + edition.displayName,
                      QStringLiteral("규정: ") + regulation.displayName,
                      QStringLiteral("위치: ") + titles.join(QStringLiteral(" \u203A ")),
                      QStringLiteral("공식 출처: ") + officialSource.title + QStringLiteral(" \u2014 ") +
                          officialSource.url};
    // The exclusion line appears only when something was left out, so a citation without
    // exclusions ends at the source line. Blocks named T1 and T2 with reasons r1 and r2 are listed
    // as "T1 (r1), T2 (r2)".
    if (!excludedComplexBlocks.empty()) {
        QStringList items;
        for (const auto& b : excludedComplexBlocks)
            items << b.displayName + QStringLiteral(" (") + b.reason + QLatin1Char(')');
        lines << QStringLiteral("인용 제외: ") + items.join(QStringLiteral(", "));
    }
    return lines.join(QLatin1Char('\n'));
}

// Applies the same test to the same tree as canonicalJson, so a true answer means that
// canonicalJson will not throw CitationPayloadEncodingError for this payload. The tree is built
// anew for the check, which costs a full conversion per call.
bool CitationPayload::isEncodable() const { return citationTreeHasUtf8Form(toJson()); }

// Produces the bytes that fingerprint hashes. The tree is built once, checked for lone surrogates
// and then written, so the text that was checked is the text that is written.
QByteArray CitationPayload::canonicalJson() const {
    const JsonValue tree = toJson();
    // The writer would put U+FFFD for a lone surrogate: two payloads would share one digest.
    if (!citationTreeHasUtf8Form(tree)) throw CitationPayloadEncodingError();
    // These options are part of the fingerprint's definition. Sorted keys make the bytes
    // independent of the order in which toJson lists members, and the absence of indentation keeps
    // layout out of the digest. Changing one of them can give an unchanged payload a different
    // fingerprint, which would no longer match one computed earlier.
    qm::json::WriteOptions options;
    options.sortKeys = true;
    options.escapeSlash = false;
    options.indented = false;
    return qm::json::write(tree, options);
}

// Hashes the canonical bytes with SHA-256. The encoding exception from canonicalJson passes
// straight through, so a caller that cannot handle it should ask isEncodable first.
CitationPayloadFingerprint CitationPayload::fingerprint() const {
    return CitationPayloadFingerprint{qm::sha256(canonicalJson())};
}

// Compares the eight fields that toJson writes, so no part of the fingerprinted content is ignored
// by equality. The hierarchy and the excluded blocks are ordered lists, and the same entries in
// another order count as a different payload.
bool CitationPayload::operator==(const CitationPayload& o) const {
    return schemaVersion == o.schemaVersion && unitID == o.unitID && same(exactRawText, o.exactRawText) &&
           edition == o.edition && regulation == o.regulation && same(hierarchy, o.hierarchy) &&
           officialSource == o.officialSource && same(excludedComplexBlocks, o.excludedComplexBlocks);
}

size_t qHash(const CitationPayload& v, size_t seed) {
    // Covers the fields of operator==. This is the in-memory hash for Qt containers and takes a
    // seed, so it is no substitute for fingerprint, which is computed from the canonical bytes
    // alone.
    return Hasher(seed).add(v.schemaVersion).add(v.unitID).add(v.exactRawText).add(v.edition).add(v.regulation).add(v.hierarchy).add(v.officialSource).add(v.excludedComplexBlocks).value();
}

size_t qHash(const CitationPayloadFingerprint& v, size_t seed) { return qHash(v.bytes, seed); }

CitationPayload CitationPayload::fromJson(const JsonNode& n) {
    // Positional initialisation again: the order below must follow the member declarations,
    // whatever order the keys have in the JSON. The schema version is read as a plain number and
    // is not compared with an expected value here.
    return CitationPayload{
        n[QStringLiteral("schemaVersion")].toInt64(),
        ContentUnitID::fromJson(n[QStringLiteral("unitID")]),
        n[QStringLiteral("exactRawText")].toString(),
        Edition::fromJson(n[QStringLiteral("edition")]),
        Regulation::fromJson(n[QStringLiteral("regulation")]),
        detail::decodeArray<HierarchyComponent>(n[QStringLiteral("hierarchy")],
                                                [](const JsonNode& e) { return HierarchyComponent::fromJson(e); }),
        OfficialSource::fromJson(n[QStringLiteral("officialSource")]),
        detail::decodeArray<ExcludedCitationBlock>(
            n[QStringLiteral("excludedComplexBlocks")],
            [](const JsonNode& e) { return ExcludedCitationBlock::fromJson(e); })};
}

JsonValue CitationPayload::toJson() const {
    // The keys and values here decide the fingerprint, because canonicalJson serialises exactly
    // this tree. Renaming a key or adding a member changes the digest of every payload, while
    // reordering the members does not, as keys are sorted on writing.
    return JsonValue::object(
        {{QStringLiteral("schemaVersion"), JsonValue::integer(schemaVersion)},
         {QStringLiteral("unitID"), unitID.toJson()},
         {QStringLiteral("exactRawText"), JsonValue::string(exactRawText)},
         {QStringLiteral("edition"), edition.toJson()},
         {QStringLiteral("regulation"), regulation.toJson()},
         {QStringLiteral("hierarchy"), detail::encodeArray(hierarchy, [](const auto& h) { return h.toJson(); })},
         {QStringLiteral("officialSource"), officialSource.toJson()},
         {QStringLiteral("excludedComplexBlocks"),
          detail::encodeArray(excludedComplexBlocks, [](const auto& b) { return b.toJson(); })}});
}

// CitationHostTicket

CitationHostTicket CitationHostTicket::issue() { return CitationHostTicket(qm::newUuidString()); }

// CitationTargetKind and CitationTargetDescription

QString rawValue(CitationTargetKind k) {
    // Anything other than caretInsertion is written as selectionReplacement, so a third enumerator
    // would need its own branch here and in citationTargetKindFromRaw.
    return k == CitationTargetKind::caretInsertion ? QStringLiteral("caretInsertion")
                                                   : QStringLiteral("selectionReplacement");
}

// Inverse of rawValue for the two known names. The match is exact and case-sensitive, and other
// text gives nullopt, which leaves the caller to decide how to report it.
std::optional<CitationTargetKind> citationTargetKindFromRaw(const QString& raw) {
    if (raw == QLatin1String("caretInsertion")) return CitationTargetKind::caretInsertion;
    if (raw == QLatin1String("selectionReplacement")) return CitationTargetKind::selectionReplacement;
    return std::nullopt;
}

bool CitationTargetDescription::operator==(const CitationTargetDescription& o) const {
    return kind == o.kind && same(documentDisplayName, o.documentDisplayName) &&
           same(displayDescription, o.displayDescription) && same(selectedTextPreview, o.selectedTextPreview);
}

size_t qHash(const CitationTargetDescription& v, size_t seed) {
    return Hasher(seed).add(v.kind).add(v.documentDisplayName).add(v.displayDescription).add(v.selectedTextPreview).value();
}

CitationTargetDescription CitationTargetDescription::fromJson(const JsonNode& n) {
    // The preview stays empty as an optional when the node has no such value. A present but empty
    // string becomes an engaged optional, which keeps the two cases apart.
    std::optional<QString> preview;
    if (auto p = n.optional(QStringLiteral("selectedTextPreview"))) preview = p->toString();
    return CitationTargetDescription{
        detail::decodeRaw(n[QStringLiteral("kind")], &citationTargetKindFromRaw, "citation target kind"),
        n[QStringLiteral("documentDisplayName")].toString(), n[QStringLiteral("displayDescription")].toString(),
        preview};
}

JsonValue CitationTargetDescription::toJson() const {
    JsonValue v = JsonValue::object({{QStringLiteral("kind"), JsonValue::string(rawValue(kind))},
                                     {QStringLiteral("documentDisplayName"), JsonValue::string(documentDisplayName)},
                                     {QStringLiteral("displayDescription"), JsonValue::string(displayDescription)}});
    // The key is left out rather than written as null when there is no preview. The test is on the
    // optional and not on the text, so an empty preview is still written and survives a round
    // trip.
    if (selectedTextPreview) v.insert(QStringLiteral("selectedTextPreview"), JsonValue::string(*selectedTextPreview));
    return v;
}

// CitationHostFailure

namespace {
// Pairs a code with its JSON name. The name is a string literal with static lifetime, which lets
// the table be constexpr.
struct CitationFailureCodeName {
    CitationHostFailure::Code code;
    const char* name;
};
// One table serves both rawValue and citationHostFailureCodeFromRaw, so the two directions cannot
// drift apart. A new code needs a row here, otherwise it is written as "unknown" and read back as
// Code::unknown.
constexpr CitationFailureCodeName kCitationFailureCodeNames[] = {
    {CitationHostFailure::Code::busy, "busy"},
    {CitationHostFailure::Code::noEditableDocument, "noEditableDocument"},
    {CitationHostFailure::Code::contextChanged, "contextChanged"},
    {CitationHostFailure::Code::payloadChanged, "payloadChanged"},
    {CitationHostFailure::Code::permissionDenied, "permissionDenied"},
    {CitationHostFailure::Code::hostUnavailable, "hostUnavailable"},
    {CitationHostFailure::Code::cancelled, "cancelled"},
    {CitationHostFailure::Code::copyFailed, "copyFailed"},
    {CitationHostFailure::Code::unknown, "unknown"},
};
}  // namespace

QString rawValue(CitationHostFailure::Code c) {
    for (const auto& e : kCitationFailureCodeNames)
        if (e.code == c) return QLatin1String(e.name);
    // Reached only for a code that has no row in the table.
    return QStringLiteral("unknown");
}

// Text that matches no row gives nullopt. It is not mapped to Code::unknown, which is returned
// just for the literal name "unknown".
std::optional<CitationHostFailure::Code> citationHostFailureCodeFromRaw(const QString& raw) {
    for (const auto& e : kCitationFailureCodeNames)
        if (raw == QLatin1String(e.name)) return e.code;
    return std::nullopt;
}

size_t qHash(const CitationHostFailure& v, size_t seed) { return Hasher(seed).add(v.code).add(v.message).value(); }

CitationHostFailure CitationHostFailure::fromJson(const JsonNode& n) {
    return CitationHostFailure{
        detail::decodeRaw(n[QStringLiteral("code")], &citationHostFailureCodeFromRaw, "citation failure code"),
        n[QStringLiteral("message")].toString()};
}

JsonValue CitationHostFailure::toJson() const {
    return JsonValue::object({{QStringLiteral("code"), JsonValue::string(rawValue(code))},
                              {QStringLiteral("message"), JsonValue::string(message)}});
}

// PreparedCitation

PreparedCitation::PreparedCitation(CitationHostTicket t, CitationTargetDescription d, CitationPayload p)
    : ticket(std::move(t)), target(std::move(d)), payload(std::move(p)), payloadFingerprint(payload.fingerprint()) {}

// The constructor computes payloadFingerprint from the payload member after the argument has been
// moved into it. Members are initialised in declaration order, so payload has to be declared
// before payloadFingerprint. It also means that constructing a PreparedCitation throws when the
// payload is not encodable.
bool PreparedCitation::operator==(const PreparedCitation& o) const {
    return ticket == o.ticket && target == o.target && payload == o.payload &&
           payloadFingerprint == o.payloadFingerprint;
}

}  // namespace doctrine
