#pragma once
// The template library's own failures, each with the Korean sentence the status line shows
// after the action's own words. A file that does not decode and a backup of a version this
// build does not read are the only ones called damaged; the others name the limit or rule.
#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace qm {

namespace json {
class JsonDecodeError;
}

class TemplateLibraryError : public std::exception {
public:
    enum class Kind {
        noFolders,
        tooManyFolders,
        tooManyTemplates,
        repeatedFolderID,
        repeatedTemplateID,
        emptyFolderName,
        folderNameTooLong,
        emptyTemplateName,
        templateNameTooLong,
        previewTooLarge,
        textTooLarge,
        tooManyPasteboardItems,
        tooManyPasteboardTypes,
        importFileTooLarge,
        restoreFileTooLarge,
        notARegularFile,
        damaged,
        unsupportedFormatVersion,
        exportOverLibraryFile,
    };

    explicit TemplateLibraryError(Kind kind, QString detail = {});
    // A decoding failure with its key path ("[0].templates[1].createdAt").
    static TemplateLibraryError damaged(const json::JsonDecodeError& error);
    static TemplateLibraryError unsupportedFormatVersion(int64_t version);

    Kind kind() const { return m_kind; }
    bool isDamaged() const { return m_kind == Kind::damaged || m_kind == Kind::unsupportedFormatVersion; }
    // A breach of the library limits (the library itself is not written).
    bool isLimit() const { return m_kind <= Kind::tooManyPasteboardTypes; }
    const QString& localizedDescription() const { return m_text; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    Kind m_kind;
    QString m_text;
    std::string m_what;
};

}  // namespace qm
