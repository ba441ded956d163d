#pragma once
// The template library file "TemplateLibrary.json" in the support folder, kept through
// a RecoverableJSONFile (lock, backup, outside-change detection). One store per
// process, so every use shares what was last seen on disk.
#include "foundation/RecoverableJSONFile.h"
#include "templates/TemplateFolder.h"
#include <QString>
#include <stdexcept>

namespace qm {

class TemplateLibraryStore {
public:
    static constexpr const char* fileName = "TemplateLibrary.json";
    static constexpr qint64 maximumSaveBytes = 134217728;   // 128 MiB

    // The platform's corrupt-file error for a library that breaks the limits.
    class CorruptFileError : public std::runtime_error {
    public:
        CorruptFileError() : std::runtime_error("The file couldn't be opened because it isn't in the correct format.") {}
    };

    explicit TemplateLibraryStore(const QString& supportDirectory);

    static constexpr const char* legacyFileName = "templates.json";

    // The library. Without a library file, the legacy "templates.json" is converted into
    // one folder "내 템플릿" and written as the library; without either, one new unsaved
    // folder. Throws when the file exists but cannot be read, decoded or validated, when
    // only its backup exists (RecoverableJSONFileError::recoveryRequired), or when the
    // legacy file cannot be converted; a failure changes no file.
    TemplateFolderList loadAndMigrate();
    // Converts legacy bytes into a one-folder library and writes it through the file store.
    TemplateFolderList migrateLegacyData(const QByteArray& legacy);

    static void validate(const TemplateFolderList& folders);
    static TemplateFolderList decode(const QByteArray& bytes);
    static QByteArray encode(const TemplateFolderList& folders);

    const RecoverableJSONFile<TemplateFolderList>& file() const { return m_file; }

private:
    QString m_legacyPath;
    RecoverableJSONFile<TemplateFolderList> m_file;
};

}  // namespace qm
