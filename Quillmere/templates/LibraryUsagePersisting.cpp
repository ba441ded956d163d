/*
 * Keeps one byte value under one user-defaults key, turning unreadable data and unconfirmed writes
 * into typed exceptions.
 */
#include "templates/LibraryUsagePersisting.h"

namespace qm {

QString LibraryUsagePersistenceError::message() const {
    switch (m_kind) {
    case Kind::invalidStoredValue: return QStringLiteral("즐겨찾기와 최근 사용 기록의 저장 형식을 읽을 수 없습니다.");
    case Kind::writeVerificationFailed: return QStringLiteral("즐겨찾기와 최근 사용 기록을 저장하지 못했습니다.");
    }
    return {};
}

std::optional<QByteArray> UserDefaultsLibraryUsagePersistence::read() {
    // Looked up untyped first, to tell a missing key, which yields nothing, from a value that is
    // not data, which throws.
    const auto value = m_defaults.value(m_key);
    if (!value) return std::nullopt;
    const auto data = m_defaults.dataValue(m_key);
    if (!data) throw LibraryUsagePersistenceError(LibraryUsagePersistenceError::Kind::invalidStoredValue);
    return data;
}

void UserDefaultsLibraryUsagePersistence::write(const QByteArray& data) {
    m_defaults.set(m_key, PlistValue::data(data));
    const auto back = m_defaults.dataValue(m_key);
    // Also when the defaults hold the bytes but could not put them on disk.
    if (!back || *back != data || !m_defaults.flush())
        throw LibraryUsagePersistenceError(LibraryUsagePersistenceError::Kind::writeVerificationFailed);
}

}  // namespace qm
