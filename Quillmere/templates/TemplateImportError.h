#pragma once
// The import planner's refusals, each with the Korean sentence shown after
// "올바른 템플릿 백업 파일이 아닙니다: ".
#include <QString>
#include <exception>
#include <string>

namespace qm {

class TemplateImportError : public std::exception {
public:
    enum class Kind {
        ambiguousFolderIdentity,
        ambiguousTemplateIdentity,
        repeatedFolderReplacementTarget,
        repeatedTemplateReplacementTarget,
    };
    explicit TemplateImportError(Kind kind);
    Kind kind() const { return m_kind; }
    const QString& localizedDescription() const { return m_text; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    Kind m_kind;
    QString m_text;
    std::string m_what;
};

}  // namespace qm
