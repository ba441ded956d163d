#pragma once
// The failures of the doctrine user-library store and its merge, with their Korean texts.
#include <QString>
#include <exception>
#include <string>

namespace qm {

class ScrivelDoctrineLibraryError : public std::exception {
public:
    enum class Kind { conflictingChange,
                      loadRequired,
                      staleRevision,
                      recoveryRequired,
                      invalidState,
                      unsupportedVersion,
                      busy };

    static ScrivelDoctrineLibraryError conflictingChange(QString label) { return {Kind::conflictingChange, std::move(label)}; }
    static ScrivelDoctrineLibraryError loadRequired() { return {Kind::loadRequired, {}}; }
    static ScrivelDoctrineLibraryError staleRevision() { return {Kind::staleRevision, {}}; }
    static ScrivelDoctrineLibraryError recoveryRequired() { return {Kind::recoveryRequired, {}}; }
    static ScrivelDoctrineLibraryError invalidState() { return {Kind::invalidState, {}}; }
    static ScrivelDoctrineLibraryError unsupportedVersion() { return {Kind::unsupportedVersion, {}}; }
    static ScrivelDoctrineLibraryError busy() { return {Kind::busy, {}}; }

    Kind kind() const { return m_kind; }
    const QString& label() const { return m_label; }  // conflictingChange only
    QString localizedDescription() const;
    // The Korean text of any failure of the store: its own, the library file's, or a failed
    // lock, read or write of the file (which carry no Korean text of their own).
    static QString describe(const std::exception_ptr& error);
    const char* what() const noexcept override { return m_what.c_str(); }
    bool operator==(const ScrivelDoctrineLibraryError& o) const { return m_kind == o.m_kind && m_label == o.m_label; }

private:
    ScrivelDoctrineLibraryError(Kind kind, QString label);
    Kind m_kind;
    QString m_label;
    std::string m_what;
};

}  // namespace qm
