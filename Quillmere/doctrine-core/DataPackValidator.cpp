/*
 * Judges a pack folder in a fixed order and throws at the first check that fails. validate()
 * decodes the manifest and tests its fields, measures and hashes what it declares, looks for
 * undeclared files, and only then decodes the corpus and compares it with the manifest. The corpus
 * bytes come through validatedData(), which later callers can also use to fetch one file of an
 * accepted pack with its path, size and digest tested afresh. Nothing is cached between calls, so
 * each call sees the folder as it is at that moment.
 */
#include "doctrine-core/DataPackValidator.h"

#include "doctrine-core/CorpusValidator.h"
#include "doctrine-core/PackFolder.h"
#include "foundation/Files.h"
#include "foundation/Ids.h"
#include "foundation/Text.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <unicode/uchar.h>

namespace doctrine {

using Kind = DataPackError::Kind;
using detail::PackFolder;
using qm::files::FileError;

namespace {

const QString kManifestName = QStringLiteral("manifest.json");

// Being noreturn, a refusal lets the code after it rely on the tested condition, as validate()
// does when it dereferences corpusEntry.
[[noreturn]] void refuse(Kind kind, const QString& text) { throw DataPackError::withText(kind, text); }
[[noreturn]] void refuse(Kind kind) { throw DataPackError::plain(kind); }
[[noreturn]] void mismatch(const QString& message) { refuse(Kind::manifestCorpusMismatch, message); }

// Tab to carriage return and U+0085 are control characters in Unicode, not separators, so the
// category test alone would miss them. One UTF-16 unit is enough: every separator lies in the
// basic plane, and half of a surrogate pair is never one.
bool isBoundarySpace(char16_t c) {
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
    return (U_GET_GC_MASK(UChar32(c)) & U_GC_Z_MASK) != 0;
}

// Opens a declared file, or refuses: nothing there is missingFile, a link on the way is unsafePath.
detail::OpenedFile openDeclared(const PackFolder& folder, const QString& path, bool linkByFullPath) {
    auto lookup = folder.open(path);
    if (lookup.found == PackFolder::Found::missing) refuse(Kind::missingFile, path);
    // The flag only selects which path the error names: the one reported by the lookup, or the
    // path as declared.
    if (lookup.found == PackFolder::Found::link) refuse(Kind::unsafePath, linkByFullPath ? lookup.linkPath : path);
    return std::move(lookup.file);
}

}  // namespace

// A version becomes a folder name under "packs", so it must be a single path component. Letters,
// marks and numbers of any script pass, as in "1.2.0-beta+3", while a slash or a space fails. The
// two dot names are refused up front because the loop allows dots.
bool DataPackValidator::isSafeVersion(const QString& version) {
    if (version.isEmpty() || version == QLatin1String(".") || version == QLatin1String("..")) return false;
    // Whole code points are tested, since a letter outside the basic plane would look like two
    // surrogates and be refused.
    for (char32_t c : version.toUcs4()) {
        if (c == U'.' || c == U'-' || c == U'_' || c == U'+') continue;
        if (!(U_GET_GC_MASK(UChar32(c)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK))) return false;
    }
    return true;
}

// Only the first non-empty stretch between hyphens counts: "0.1.0-dev" gives 0, 1, 0, and "-2.1"
// gives 2, 1, the hyphen being a divider and not a sign.
std::vector<int64_t> DataPackValidator::numericVersion(const QString& version) {
    QString stretch;
    for (const QString& piece : version.split(QLatin1Char('-'))) {
        if (!piece.isEmpty()) {
            stretch = piece;
            break;
        }
    }
    if (stretch.isEmpty()) return {0};
    std::vector<int64_t> out;
    // Empty pieces vanish, so "1..2" gives 1, 2, and "." gives an empty list, which
    // compareVersions() reads as all zeros.
    for (const QString& piece : stretch.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        qsizetype i = piece.startsWith(QLatin1Char('+')) ? 1 : 0;
        bool ok = i < piece.size();
        int64_t value = 0;
        for (; ok && i < piece.size(); ++i) {
            const char16_t c = piece[i].unicode();
            // The limit is tested before multiplying, because signed overflow is undefined. With
            // value 922337203685477580 a next digit 7 just reaches INT64_MAX, while 8 is rejected.
            if (c < u'0' || c > u'9' || value > (INT64_MAX - (c - u'0')) / 10) ok = false;
            else value = value * 10 + (c - u'0');
        }
        // A piece that is not a plain number, or is too large, counts as 0 and keeps its place:
        // "1.x.3" gives 1, 0, 3.
        out.push_back(ok ? value : 0);
    }
    return out;
}

int DataPackValidator::compareVersions(const QString& a, const QString& b) {
    const auto x = numericVersion(a), y = numericVersion(b);
    for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        // The shorter list is padded with zeros, so "1.2" equals "1.2.0". Numbers are compared,
        // not text, so "1.10" is newer than "1.9".
        const int64_t p = i < x.size() ? x[i] : 0, q = i < y.size() ? y[i] : 0;
        if (p != q) return p < q ? -1 : 1;
    }
    return 0;
}

bool DataPackValidator::isSafeRelativePath(const QString& path) {
    if (path.isEmpty() || path.startsWith(QLatin1Char('/'))) return false;
    // The split keeps empty parts, which is how "a//b" and "a/" are refused. This looks at the
    // text only; links on disk are dealt with when the file is opened.
    for (const QString& c : path.split(QLatin1Char('/'))) {
        if (c.isEmpty() || c == QLatin1String(".") || c == QLatin1String("..")) return false;
        if (isBoundarySpace(c.front().unicode()) || isBoundarySpace(c.back().unicode())) return false;
    }
    return true;
}

void DataPackValidator::validateManifest(const DataPackManifest& manifest, const DoctrineCorpus& corpus) {
    // Sets ignore repeats, so a manifest that lists an edition twice has to be caught earlier, as
    // validate() does.
    QSet<EditionID> declared, carried;
    for (const auto& e : manifest.editions) declared.insert(e.editionID);
    for (const auto& e : corpus.editions()) carried.insert(e.id);
    if (declared != carried) mismatch(QStringLiteral("Manifest and corpus edition IDs differ."));

    QHash<EditionID, const Edition*> editions;
    // The first entry with an ID wins. The pointers refer into the corpus, which must outlive
    // these maps.
    for (const auto& e : corpus.editions())
        if (!editions.contains(e.id)) editions.insert(e.id, &e);
    QHash<ContentUnitID, const ContentUnit*> units;
    for (const auto& u : corpus.units())
        if (!units.contains(u.id)) units.insert(u.id, &u);

    for (const auto& entry : manifest.editions) {
        const QString id = entry.editionID.rawValue();
        if (entry.contentRevision.isEmpty() || entry.rootUnitIDs.empty())
            mismatch(QStringLiteral("Edition revision and roots are required for ") + id + QLatin1Char('.'));
        const Edition* e = editions.value(entry.editionID);
        // Each corpus edition must also carry the manifest's pack version, which ties the corpus
        // to this very release.
        if (!e || !detail::same(e->displayName, entry.displayName) || e->editionYear != entry.editionYear ||
            !detail::same(e->officialWebPublicationDate, entry.officialWebPublicationDate) ||
            !detail::same(e->materialRevision, entry.materialRevision) ||
            !detail::same(e->dataPackVersion, manifest.packVersion))
            mismatch(QStringLiteral("Edition metadata differs for ") + id + QLatin1Char('.'));
        for (const auto& root : entry.rootUnitIDs) {
            const ContentUnit* u = units.value(root);
            // A root that exists but belongs to another edition is refused just like a missing
            // one.
            if (!u || !(u->editionID == entry.editionID))
                mismatch(QStringLiteral("Missing or wrong-edition root unit ") + root.rawValue() + QLatin1Char('.'));
        }
    }
}

ValidatedDataPack DataPackValidator::validate(const QString& directory) const {
    // 1-2: the manifest.
    std::optional<PackFolder> opened;
    // The optional lets the folder be opened inside the try and still be used after it.
    try {
        opened.emplace(directory);
    } catch (const FileError&) {
        refuse(Kind::missingManifest);  // a folder that cannot be opened has no manifest to read
    }
    const PackFolder& folder = *opened;
    DataPackManifest manifest;
    try {
        auto lookup = folder.open(kManifestName);
        if (lookup.found == PackFolder::Found::missing) refuse(Kind::missingManifest);
        if (lookup.found == PackFolder::Found::link) refuse(Kind::unsafePath, lookup.linkPath);
        manifest = DataPackManifest::decode(
            detail::readWhole(lookup.file, maximumManifestBytes, folder.path() + QLatin1Char('/') + kManifestName));
    } catch (const FileError& e) {
        refuse(Kind::malformedManifest, QString::fromLocal8Bit(e.what()));
    } catch (const qm::json::JsonDecodeError& e) {
        refuse(Kind::malformedManifest, e.describe());
    }

    // 3-9: the manifest's own fields.
    if (manifest.schemaVersion != DataPackManifest::supportedSchemaVersion)
        throw DataPackError::incompatibleSchema(manifest.schemaVersion, DataPackManifest::supportedSchemaVersion);
    if (!isSafeVersion(manifest.packVersion)) refuse(Kind::invalidPackVersion);
    const auto& range = manifest.coreCompatibility;
    // The range is half open: with 0.1.0 to 0.2.0, core 0.2.0 is refused, and "0.1.0-dev" is
    // accepted because its suffix is ignored. Without a maximum there is no upper bound.
    if (compareVersions(m_currentCoreVersion, range.minimumInclusive) < 0 ||
        (range.maximumExclusive && compareVersions(m_currentCoreVersion, *range.maximumExclusive) >= 0))
        throw DataPackError::incompatibleCoreVersion(m_currentCoreVersion);
    if (manifest.validationStatus != DataPackValidationStatus::validated) refuse(Kind::notValidated);
    if (manifest.distributionRights != DistributionRightsStatus::approved) refuse(Kind::distributionRightsNotApproved);
    if (manifest.editions.empty() || manifest.files.empty())
        mismatch(QStringLiteral("Manifest editions and files must not be empty."));
    QSet<EditionID> editionIDs;
    for (const auto& e : manifest.editions) {
        if (editionIDs.contains(e.editionID)) refuse(Kind::duplicateEditionID, e.editionID.rawValue());
        editionIDs.insert(e.editionID);
    }

    // 10: every declared file, its path, size and digest.
    QSet<QString> declaredCanonical;
    QSet<QString> declaredExact;
    for (const auto& entry : manifest.files) {
        const QString& path = entry.relativePath;
        if (!isSafeRelativePath(path)) refuse(Kind::unsafePath, path);
        // Duplicates are sought in composed form, so an accented letter written as one code point
        // or as two yields the same key.
        const QString canonical = detail::isCertainlyNfc(path) ? path : qm::text::nfc(path);
        if (declaredCanonical.contains(canonical)) refuse(Kind::duplicatePath, path);
        declaredCanonical.insert(canonical);
        declaredExact.insert(path);
        if (!detail::staysInside(folder.path(), path)) refuse(Kind::unsafePath, path);
        const detail::OpenedFile file = openDeclared(folder, path, /*linkByFullPath*/ true);
        // A wrong size is refused before the cost of hashing.
        if (file.size() != entry.byteCount) refuse(Kind::byteCountMismatch, path);
        const auto digest = detail::streamDigest(file, folder.path() + QLatin1Char('/') + path);
        if (digest.bytes != entry.byteCount) refuse(Kind::byteCountMismatch, path);  // changed while read
        // The manifest may write its digest in capitals; only that side is lowered.
        if (digest.sha256Hex != entry.sha256.toLower()) refuse(Kind::checksumMismatch, path);
    }

    // 11: nothing undeclared. Names on disk match declarations byte for byte.
    auto found = folder.regularFiles();
    // Sorting makes the reported file independent of the order in which the folder is listed.
    std::sort(found.begin(), found.end());
    for (const QString& path : found)
        if (path != kManifestName && !declaredExact.contains(path)) refuse(Kind::undeclaredFile, path);

    // 12-14: the one corpus, read through the same checks so what is decoded is what was digested.
    const DataPackFileEntry* corpusEntry = nullptr;
    // The loop continues after the first match so that a second corpus is noticed.
    for (const auto& entry : manifest.files) {
        if (entry.role != DataPackFileRole::corpus) continue;
        if (corpusEntry) refuse(Kind::multipleCorpusFiles);
        corpusEntry = &entry;
    }
    if (!corpusEntry) refuse(Kind::missingCorpusFile);
    // Built early because validatedData() needs it; it reaches the caller only if the remaining
    // checks pass.
    const ValidatedDataPack pack{folder.path(), manifest};
    DoctrineCorpus corpus;
    try {
        // The dereference holds because the path and role come from an entry of this same
        // manifest.
        corpus = DoctrineCorpus::decode(*validatedData(corpusEntry->relativePath, DataPackFileRole::corpus, pack));
    } catch (const FileError& e) {
        refuse(Kind::malformedCorpus, QString::fromLocal8Bit(e.what()));
    } catch (const qm::json::JsonDecodeError& e) {
        refuse(Kind::malformedCorpus, e.describe());
    }
    auto issues = CorpusValidator::issues(corpus);
    if (!issues.empty()) throw DataPackError::invalidCorpus(std::move(issues));

    // 15: the manifest's editions against the corpus.
    validateManifest(manifest, corpus);
    return pack;
}

std::optional<QByteArray> DataPackValidator::validatedData(const QString& relativePath, DataPackFileRole role,
                                                           const ValidatedDataPack& pack) {
    const DataPackFileEntry* entry = nullptr;
    for (const auto& e : pack.manifest.files) {
        // Path and role must both match; a declared file asked for under another role yields
        // nothing, not an error.
        if (e.role == role && detail::same(e.relativePath, relativePath)) {
            entry = &e;
            break;
        }
    }
    if (!entry) return std::nullopt;
    const QString& path = entry->relativePath;
    // The pack is a plain value that a caller could have filled in, so its paths are tested again
    // here.
    if (!isSafeRelativePath(path) || !detail::staysInside(pack.directory, path)) refuse(Kind::unsafePath, path);
    const PackFolder folder(pack.directory);
    const detail::OpenedFile file = openDeclared(folder, path, /*linkByFullPath*/ false);
    if (file.size() != entry->byteCount) refuse(Kind::byteCountMismatch, path);
    QByteArray bytes = detail::readWhole(file, maximumFileReadBytes, folder.path() + QLatin1Char('/') + path);
    // The file can change between the size test and the read, so the bytes obtained are counted
    // too.
    if (bytes.size() != entry->byteCount) refuse(Kind::byteCountMismatch, path);
    // The digest is taken over the very buffer that is returned, so a later change on disk cannot
    // affect the result.
    if (qm::sha256Hex(bytes) != entry->sha256.toLower()) refuse(Kind::checksumMismatch, path);
    return bytes;
}

}  // namespace doctrine
