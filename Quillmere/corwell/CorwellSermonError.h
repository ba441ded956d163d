#pragma once
// The corpus's errors; each carries the Korean sentence the user sees.
#include <QString>
#include <exception>
#include <string>

namespace qm {

class CorwellSermonError : public std::exception {
public:
    enum class Kind { invalidResource,
                      missingResource,
                      unreadableResource,
                      unavailable,
                      emptySearch,
                      missingSelection };

    static CorwellSermonError invalidResource(QString detail) { return {Kind::invalidResource, std::move(detail)}; }
    static CorwellSermonError missingResource() { return {Kind::missingResource, {}}; }
    static CorwellSermonError unreadableResource() { return {Kind::unreadableResource, {}}; }
    static CorwellSermonError unavailable() { return {Kind::unavailable, {}}; }
    static CorwellSermonError emptySearch() { return {Kind::emptySearch, {}}; }
    static CorwellSermonError missingSelection() { return {Kind::missingSelection, {}}; }

    Kind kind() const { return m_kind; }
    // The check's text of invalidResource; empty for the other cases.
    const QString& detail() const { return m_detail; }
    QString description() const;
    const char* what() const noexcept override { return m_what.c_str(); }

    bool operator==(const CorwellSermonError& o) const { return m_kind == o.m_kind && m_detail == o.m_detail; }

private:
    CorwellSermonError(Kind kind, QString detail);
    Kind m_kind;
    QString m_detail;
    std::string m_what;
};

// Thrown where a corpus operation sees that its caller cancelled it.
class CorwellCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "Corwell operation cancelled"; }
};

}  // namespace qm
