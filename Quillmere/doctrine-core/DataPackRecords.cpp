// JSON, equality and hashing of the data-pack manifest and its parts; DataPackError.
#include "doctrine-core/DataPackError.h"
#include "doctrine-core/DataPackManifest.h"

namespace doctrine {
using detail::Hasher;
using detail::same;
using qm::json::JsonNode;
using qm::json::JsonValue;

// Enumerations

QString rawValue(DataPackFileRole r) {
    // There is no default label, so compilers that check switches over enumerations can warn when
    // a new role lacks its text. These strings are the ones read back from a manifest, so changing
    // one breaks existing packs.
    switch (r) {
    case DataPackFileRole::metadata: return QStringLiteral("metadata");
    case DataPackFileRole::corpus: return QStringLiteral("corpus");
    case DataPackFileRole::tableOfContents: return QStringLiteral("tableOfContents");
    case DataPackFileRole::searchIndex: return QStringLiteral("searchIndex");
    case DataPackFileRole::crosswalk: return QStringLiteral("crosswalk");
    case DataPackFileRole::asset: return QStringLiteral("asset");
    }
    return {};
}

std::optional<DataPackFileRole> dataPackFileRoleFromRaw(const QString& raw) {
    // Finds the role by trying rawValue on the listed ones, so the spelling is kept in one place.
    // The list is written by hand: a role added to the enumeration but not here could be written
    // to JSON and then not be recognised on reading.
    for (auto r : {DataPackFileRole::metadata, DataPackFileRole::corpus, DataPackFileRole::tableOfContents,
                   DataPackFileRole::searchIndex, DataPackFileRole::crosswalk, DataPackFileRole::asset})
        if (rawValue(r) == raw) return r;
    return std::nullopt;
}

QString rawValue(DataPackValidationStatus s) {
    // A two-way choice, so a third status added to the enumeration would be written as
    // "unvalidated" until it gets a branch of its own.
    return s == DataPackValidationStatus::validated ? QStringLiteral("validated") : QStringLiteral("unvalidated");
}

// Stricter than the writing side: unknown text such as "Validated" gives nullopt instead of
// falling back to unvalidated, which lets the caller tell a misspelt status from a declared one.
std::optional<DataPackValidationStatus> dataPackValidationStatusFromRaw(const QString& raw) {
    if (raw == QLatin1String("validated")) return DataPackValidationStatus::validated;
    if (raw == QLatin1String("unvalidated")) return DataPackValidationStatus::unvalidated;
    return std::nullopt;
}

QString rawValue(DistributionRightsStatus s) {
    // Falls back to the restrictive text, so a value other than approved is not written out as an
    // approval.
    return s == DistributionRightsStatus::approved ? QStringLiteral("approved") : QStringLiteral("unverified");
}

std::optional<DistributionRightsStatus> distributionRightsStatusFromRaw(const QString& raw) {
    // Exact match, as for the validation status; other text yields nullopt and not unverified.
    if (raw == QLatin1String("approved")) return DistributionRightsStatus::approved;
    if (raw == QLatin1String("unverified")) return DistributionRightsStatus::unverified;
    return std::nullopt;
}

// CoreVersionCompatibility

bool CoreVersionCompatibility::operator==(const CoreVersionCompatibility& o) const {
    return same(minimumInclusive, o.minimumInclusive) && same(maximumExclusive, o.maximumExclusive);
}

size_t qHash(const CoreVersionCompatibility& v, size_t seed) {
    // Must stay in step with operator==: equal ranges have to hash alike, so a field that equality
    // ignores must not be added here.
    return Hasher(seed).add(v.minimumInclusive).add(v.maximumExclusive).value();
}

CoreVersionCompatibility CoreVersionCompatibility::fromJson(const JsonNode& n) {
    CoreVersionCompatibility c{n[QStringLiteral("minimumInclusive")].toString(), std::nullopt};
    // Without the key, the bound stays nullopt, meaning no upper limit. A key that is present with
    // "" is stored as an empty string, which the header defines as a range that nothing fits.
    if (auto m = n.optional(QStringLiteral("maximumExclusive"))) c.maximumExclusive = m->toString();
    return c;
}

JsonValue CoreVersionCompatibility::toJson() const {
    JsonValue o = JsonValue::object({{QStringLiteral("minimumInclusive"), JsonValue::string(minimumInclusive)}});
    // The key is left out when there is no bound. Writing "" instead would turn "no upper limit"
    // into "nothing fits" on the next read.
    if (maximumExclusive) o.insert(QStringLiteral("maximumExclusive"), JsonValue::string(*maximumExclusive));
    return o;
}

// DataPackEditionEntry

bool DataPackEditionEntry::operator==(const DataPackEditionEntry& o) const {
    // The root units are compared as a vector, so order counts: {a, b} and {b, a} make two entries
    // unequal.
    return editionID == o.editionID && same(displayName, o.displayName) && editionYear == o.editionYear &&
           same(officialWebPublicationDate, o.officialWebPublicationDate) && same(materialRevision, o.materialRevision) &&
           same(contentRevision, o.contentRevision) && rootUnitIDs == o.rootUnitIDs;
}

size_t qHash(const DataPackEditionEntry& v, size_t seed) {
    // Covers the same seven fields as operator==, so entries that compare equal get equal hashes
    // for the same seed.
    return Hasher(seed).add(v.editionID).add(v.displayName).add(v.editionYear).add(v.officialWebPublicationDate).add(v.materialRevision).add(v.contentRevision).add(v.rootUnitIDs).value();
}

DataPackEditionEntry DataPackEditionEntry::fromJson(const JsonNode& n) {
    // The values are matched to the fields by position, not by name. Four of them are plain
    // QStrings, so swapping two lines, or reordering the struct, would still compile and put texts
    // in the wrong fields. The rules that contentRevision and rootUnitIDs must not be empty are
    // not tested at this point.
    return DataPackEditionEntry{EditionID::fromJson(n[QStringLiteral("editionID")]),
                                n[QStringLiteral("displayName")].toString(),
                                n[QStringLiteral("editionYear")].toInt64(),
                                n[QStringLiteral("officialWebPublicationDate")].toString(),
                                n[QStringLiteral("materialRevision")].toString(),
                                n[QStringLiteral("contentRevision")].toString(),
                                detail::decodeArray<ContentUnitID>(n[QStringLiteral("rootUnitIDs")], &ContentUnitID::fromJson)};
}

JsonValue DataPackEditionEntry::toJson() const {
    // The keys must match those in fromJson letter for letter, as nothing else ties the two
    // functions together.
    return JsonValue::object(
        {{QStringLiteral("editionID"), editionID.toJson()},
         {QStringLiteral("displayName"), JsonValue::string(displayName)},
         {QStringLiteral("editionYear"), JsonValue::integer(editionYear)},
         {QStringLiteral("officialWebPublicationDate"), JsonValue::string(officialWebPublicationDate)},
         {QStringLiteral("materialRevision"), JsonValue::string(materialRevision)},
         {QStringLiteral("contentRevision"), JsonValue::string(contentRevision)},
         {QStringLiteral("rootUnitIDs"), detail::encodeArray(rootUnitIDs, [](const ContentUnitID& id) { return id.toJson(); })}});
}

// DataPackFileEntry

bool DataPackFileEntry::operator==(const DataPackFileEntry& o) const {
    return same(relativePath, o.relativePath) && byteCount == o.byteCount && same(sha256, o.sha256) &&
           same(mediaType, o.mediaType) && role == o.role;
}

size_t qHash(const DataPackFileEntry& v, size_t seed) {
    // Hashes what operator== compares, including the role, so two entries for one path with
    // different roles are distinct keys in a hash container.
    return Hasher(seed).add(v.relativePath).add(v.byteCount).add(v.sha256).add(v.mediaType).add(v.role).value();
}

DataPackFileEntry DataPackFileEntry::fromJson(const JsonNode& n) {
    // Positional again: path, digest and media type are all QStrings and must keep the order of
    // the struct. The role gets its value from the decoded text, so the struct's default of asset
    // plays no part here. Whether the path, size and digest match a real file is not looked at.
    return DataPackFileEntry{n[QStringLiteral("relativePath")].toString(), n[QStringLiteral("byteCount")].toInt64(),
                             n[QStringLiteral("sha256")].toString(), n[QStringLiteral("mediaType")].toString(),
                             detail::decodeRaw(n[QStringLiteral("role")], &dataPackFileRoleFromRaw, "file role")};
}

JsonValue DataPackFileEntry::toJson() const {
    return JsonValue::object({{QStringLiteral("relativePath"), JsonValue::string(relativePath)},
                              {QStringLiteral("byteCount"), JsonValue::integer(byteCount)},
                              {QStringLiteral("sha256"), JsonValue::string(sha256)},
                              {QStringLiteral("mediaType"), JsonValue::string(mediaType)},
                              {QStringLiteral("role"), JsonValue::string(rawValue(role))}});
}

// DataPackManifest

bool DataPackManifest::operator==(const DataPackManifest& o) const {
    // Editions and files are compared in order, so two manifests that declare the same files in a
    // different sequence are not equal.
    return schemaVersion == o.schemaVersion && same(packVersion, o.packVersion) && same(createdAt, o.createdAt) &&
           validationStatus == o.validationStatus && distributionRights == o.distributionRights &&
           coreCompatibility == o.coreCompatibility && editions == o.editions && files == o.files;
}

DataPackManifest DataPackManifest::fromJson(const JsonNode& n) {
    DataPackManifest m;
    // Stored as read, without a comparison to supportedSchemaVersion: a manifest declaring 2 keeps
    // 2, and the caller has to compare. The remaining fields are decoded first, so a decoding
    // error in one of them surfaces before a caller can look at the version.
    m.schemaVersion = n[QStringLiteral("schemaVersion")].toInt64();
    m.packVersion = n[QStringLiteral("packVersion")].toString();
    m.createdAt = n[QStringLiteral("createdAt")].toString();
    // This and the distribution rights are what the manifest says about itself; nothing is
    // verified while decoding.
    m.validationStatus = detail::decodeRaw(n[QStringLiteral("validationStatus")], &dataPackValidationStatusFromRaw,
                                           "validation status");
    m.distributionRights = detail::decodeRaw(n[QStringLiteral("distributionRights")], &distributionRightsStatusFromRaw,
                                             "distribution rights status");
    m.coreCompatibility = CoreVersionCompatibility::fromJson(n[QStringLiteral("coreCompatibility")]);
    // Repeated edition IDs or paths are kept as they come; this function does not compare the
    // elements with one another.
    m.editions = detail::decodeArray<DataPackEditionEntry>(n[QStringLiteral("editions")], &DataPackEditionEntry::fromJson);
    m.files = detail::decodeArray<DataPackFileEntry>(n[QStringLiteral("files")], &DataPackFileEntry::fromJson);
    return m;
}

JsonValue DataPackManifest::toJson() const {
    // A manifest whose statuses were not set goes out as "unvalidated" and "unverified", the
    // defaults of the struct.
    return JsonValue::object(
        {{QStringLiteral("schemaVersion"), JsonValue::integer(schemaVersion)},
         {QStringLiteral("packVersion"), JsonValue::string(packVersion)},
         {QStringLiteral("createdAt"), JsonValue::string(createdAt)},
         {QStringLiteral("validationStatus"), JsonValue::string(rawValue(validationStatus))},
         {QStringLiteral("distributionRights"), JsonValue::string(rawValue(distributionRights))},
         {QStringLiteral("coreCompatibility"), coreCompatibility.toJson()},
         {QStringLiteral("editions"), detail::encodeArray(editions, [](const DataPackEditionEntry& e) { return e.toJson(); })},
         {QStringLiteral("files"), detail::encodeArray(files, [](const DataPackFileEntry& f) { return f.toJson(); })}});
}

DataPackManifest DataPackManifest::decode(const QByteArray& utf8) {
    // The whole document is parsed before a field is read, so broken JSON fails here and not
    // halfway through the manifest. The named local keeps the parsed tree alive while fromJson
    // walks it.
    const JsonValue root = detail::parseDocument(utf8);
    return fromJson(JsonNode(root));
}

// DataPackError

DataPackError::DataPackError(Kind kind, QString text, int64_t found, int64_t supported,
                             std::vector<CorpusValidationIssue> issues)
    : m_kind(kind), m_text(std::move(text)), m_found(found), m_supported(supported), m_issues(std::move(issues)) {
    // Composes the text for what(). It reads m_text and m_issues because the parameters have
    // already been moved from; issues.size() would no longer give the count. A schema error with 2
    // found and 1 supported becomes "incompatibleSchema(found: 2, supported: 1)".
    QString w = name(kind);
    if (kind == Kind::incompatibleSchema) w += QStringLiteral("(found: %1, supported: %2)").arg(found).arg(supported);
    else if (kind == Kind::invalidCorpus) w += QStringLiteral("(%1 issues)").arg(m_issues.size());
    else if (!m_text.isNull()) w += QStringLiteral("(") + m_text + QStringLiteral(")");
    // Kept as a member because what() returns a bare pointer, which must outlive the call.
    m_what = w.toStdString();
}

// The kind is not checked against the payload. With incompatibleSchema or invalidCorpus the text
// would be stored but left out of what(), and the numbers or issues would be empty, so those two
// have factories of their own.
DataPackError DataPackError::withText(Kind kind, QString text) { return DataPackError(kind, std::move(text), 0, 0, {}); }

DataPackError DataPackError::incompatibleSchema(int64_t found, int64_t supported) {
    // The two numbers are the payload; text() stays null for this kind.
    return DataPackError(Kind::incompatibleSchema, QString(), found, supported, {});
}

DataPackError DataPackError::incompatibleCoreVersion(QString current) {
    // Stores the running version in the text field, so what() reads, for instance,
    // "incompatibleCoreVersion(1.2.0)".
    return DataPackError(Kind::incompatibleCoreVersion, std::move(current), 0, 0, {});
}

DataPackError DataPackError::invalidCorpus(std::vector<CorpusValidationIssue> issues) {
    // Takes over the list and keeps it in full for issues(), while what() mentions just its size:
    // three findings give "invalidCorpus(3 issues)".
    return DataPackError(Kind::invalidCorpus, QString(), 0, 0, std::move(issues));
}

// The null QString is what makes what() show the bare name, such as "noActivePack". An empty but
// non-null text would add "()", because the constructor tests isNull and not isEmpty.
DataPackError DataPackError::plain(Kind kind) { return DataPackError(kind, QString(), 0, 0, {}); }

bool DataPackError::operator==(const DataPackError& o) const {
    // Compares the payloads of every kind without looking at which apply; unused ones hold the
    // same defaults from the factories. m_what is derived from these fields and needs no
    // comparison.
    return m_kind == o.m_kind && same(m_text, o.m_text) && m_found == o.m_found && m_supported == o.m_supported &&
           m_issues == o.m_issues;
}

QString DataPackError::name(Kind kind) {
    // The constructor starts the what() text with this name. A new kind needs a line here, or its
    // text would begin with the empty result returned below.
    switch (kind) {
    case Kind::malformedManifest: return QStringLiteral("malformedManifest");
    case Kind::incompatibleSchema: return QStringLiteral("incompatibleSchema");
    case Kind::incompatibleCoreVersion: return QStringLiteral("incompatibleCoreVersion");
    case Kind::duplicatePath: return QStringLiteral("duplicatePath");
    case Kind::unsafePath: return QStringLiteral("unsafePath");
    case Kind::missingFile: return QStringLiteral("missingFile");
    case Kind::byteCountMismatch: return QStringLiteral("byteCountMismatch");
    case Kind::checksumMismatch: return QStringLiteral("checksumMismatch");
    case Kind::duplicateEditionID: return QStringLiteral("duplicateEditionID");
    case Kind::malformedCorpus: return QStringLiteral("malformedCorpus");
    case Kind::invalidCorpus: return QStringLiteral("invalidCorpus");
    case Kind::manifestCorpusMismatch: return QStringLiteral("manifestCorpusMismatch");
    case Kind::undeclaredFile: return QStringLiteral("undeclaredFile");
    case Kind::packAlreadyInstalled: return QStringLiteral("packAlreadyInstalled");
    case Kind::fileSystem: return QStringLiteral("fileSystem");
    case Kind::missingManifest: return QStringLiteral("missingManifest");
    case Kind::notValidated: return QStringLiteral("notValidated");
    case Kind::distributionRightsNotApproved: return QStringLiteral("distributionRightsNotApproved");
    case Kind::invalidPackVersion: return QStringLiteral("invalidPackVersion");
    case Kind::missingCorpusFile: return QStringLiteral("missingCorpusFile");
    case Kind::multipleCorpusFiles: return QStringLiteral("multipleCorpusFiles");
    case Kind::noActivePack: return QStringLiteral("noActivePack");
    case Kind::noValidActiveOrPreviousPack: return QStringLiteral("noValidActiveOrPreviousPack");
    }
    return {};
}

}  // namespace doctrine
