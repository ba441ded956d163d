#pragma once
// The one place where the template library meets the disk: "TemplateLibrary.json" in the
// support folder, kept through a RecoverableJSONFile (lock, backup, outside-change check,
// explicit restore). One store per run, so every use shares what was last seen on disk.
// Everything is synchronous and throws: TemplateLibraryError for the library's own limits
// and formats, RecoverableJSONFileError from the file store, files::FileError from the disk.
#include "foundation/RecoverableJSONFile.h"
#include "templates/TemplateFolder.h"
#include <QDateTime>
#include <QString>
#include <functional>

namespace qm {

class TemplateLibraryStore {
public:
    static constexpr const char* fileName = "TemplateLibrary.json";
    static constexpr const char* legacyFileName = "templates.json";
    static constexpr qint64 maximumSaveBytes = 134217728;   // 128 MiB of encoded library
    static constexpr qint64 transferLimit = 134217728;      // 128 MiB import files
    static constexpr qint64 restoreReadLimit = 1073741824;  // 1 GiB, whatever is restored

    enum class ExportOutcome { withinImportLimit,
                               exceedsImportLimit };
    struct LoadResult {
        TemplateFolderList folders;
        bool recovered = false;  // never set: the file store does not fall back on its own
    };
    using Now = std::function<QDateTime()>;
    using NewUuid = std::function<QUuid()>;

    // Without a clock or id source, the system's.
    explicit TemplateLibraryStore(const QString& supportDirectory, Now now = {}, NewUuid newUuid = {});

    // The start-up load. With no library file: the legacy "templates.json" becomes one new
    // folder "내 템플릿" written as the library (the legacy file is left alone); with neither,
    // one unsaved "내 템플릿". A library that cannot be read, or a missing one beside its
    // backup, throws recoveryRequired and is never migrated over.
    LoadResult loadAndMigrate();
    // Legacy bytes into a one-folder library, written through the file's restore path.
    TemplateFolderList migrateLegacyData(const QByteArray& legacy);

    // Validates, encodes, decodes back and saves that; returns what a reload would give.
    TemplateFolderList save(const TemplateFolderList& folders);
    // Reads an export or backup file, or a bare library array. With the transfer limit on a
    // file over 128 MiB is refused before it is read; without it the 1 GiB cap still holds.
    // A folder or other item that is no regular file is refused as well.
    static TemplateFolderList decode(const QString& path, bool enforceTransferLimit);
    // The bytes of such a file: an envelope (versions 1 to 4), else a bare folder array,
    // whose error is reported when both readings fail.
    static TemplateFolderList decodeTransfer(const QByteArray& bytes);
    // Writes an export envelope atomically (never onto the library's own files); a file over
    // the transfer limit is still written and reported.
    ExportOutcome exportLibrary(const TemplateFolderList& folders, const QString& path) const;

    // The library limits, in a fixed order; throws TemplateLibraryError at the first breach.
    static void validate(const TemplateFolderList& folders);
    static TemplateFolderList decodeLibrary(const QByteArray& bytes);
    static QByteArray encodeLibrary(const TemplateFolderList& folders);

    const RecoverableJSONFile<TemplateFolderList>& file() const { return m_file; }
    const QString& legacyPath() const { return m_legacyPath; }

private:
    QString m_legacyPath;
    Now m_now;
    NewUuid m_newUuid;
    RecoverableJSONFile<TemplateFolderList> m_file;
};

}  // namespace qm
