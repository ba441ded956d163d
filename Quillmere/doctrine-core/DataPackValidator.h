#pragma once
// Decides whether a pack folder may be used: the manifest's own fields, every declared
// file's path, size and SHA-256 digest, nothing undeclared and no links, exactly one
// corpus that decodes and passes the corpus validator, and editions that agree with it.
// The first failure wins. Reads only; a plain value usable from any thread.
//
// On Linux, file names are bytes: a declared path reaches the disk exactly as written,
// so a name stored decomposed under a composed declaration is missing, and two declared
// paths that are canonically equal are one path declared twice.
#include "doctrine-core/DataPackError.h"
#include "doctrine-core/DoctrineCorpus.h"
#include "doctrine-core/ValidatedDataPack.h"

#include <optional>
#include <vector>

namespace doctrine {

class DataPackValidator {
public:
    static inline const QString coreVersion = QStringLiteral("0.1.0-dev");
    // Whole-file reads (manifest, corpus, assets) are refused above these sizes.
    static constexpr int64_t maximumManifestBytes = 8ll << 20;
    static constexpr int64_t maximumFileReadBytes = 512ll << 20;

    explicit DataPackValidator(QString currentCoreVersion = coreVersion)
        : m_currentCoreVersion(std::move(currentCoreVersion)) {}
    const QString& currentCoreVersion() const { return m_currentCoreVersion; }

    // Throws DataPackError, or qm::files::FileError when the platform fails to read a
    // declared file or to list the folder.
    ValidatedDataPack validate(const QString& directory) const;

    // The bytes of a declared file with that role, checked again against the manifest;
    // nothing when no entry has that path and role. Throws DataPackError (unsafePath,
    // missingFile, byteCountMismatch, checksumMismatch) or FileError.
    static std::optional<QByteArray> validatedData(const QString& relativePath, DataPackFileRole role,
                                                   const ValidatedDataPack& pack);

    static bool isSafeVersion(const QString& version);
    static std::vector<int64_t> numericVersion(const QString& version);
    // Negative when a is older, 0 when the same version, positive when newer.
    static int compareVersions(const QString& a, const QString& b);
    static bool isSafeRelativePath(const QString& path);
    // Throws DataPackError(manifestCorpusMismatch) with the first disagreement.
    static void validateManifest(const DataPackManifest& manifest, const DoctrineCorpus& corpus);

private:
    QString m_currentCoreVersion;
};

}  // namespace doctrine
