/*
 * Keeps the API key's cache in step with the store. Once a read, save or delete has settled the
 * key, m_hasLoadedAPIKey stays true and later reads and presence checks are answered from memory,
 * so m_cachedPresence matters only before that.
 */
#include "ai/KeychainStorage.h"

#include "foundation/Text.h"
#include <QStringDecoder>

namespace qm {

KeychainStorage::KeychainStorage(KeychainClient client, std::function<bool()> isDisabled)
    : m_client(std::move(client)), m_isDisabled(std::move(isDisabled)) {}

std::optional<QString> KeychainStorage::readAPIKey() {
    const std::lock_guard lock(m_lock);
    // Called with the lock held, so the callback must not call back into this object: the mutex is
    // not recursive.
    if (m_isDisabled && m_isDisabled()) return std::nullopt;
    if (m_hasLoadedAPIKey) return m_cachedAPIKey;

    const KeychainRead r = m_client.read();
    if (r.status == KeychainStatus::itemNotFound) {
        // A missing item is a settled answer too, so it is cached as no key.
        m_cachedAPIKey.reset();
        m_hasLoadedAPIKey = true;
        return std::nullopt;
    }
    if (r.status != KeychainStatus::success) throw KeychainError(KeychainError::readFailed, r.status);
    if (!r.bytes) throw KeychainError(KeychainError::invalidData);
    // Stateless makes a truncated last character an error instead of held-over input, and
    // ConvertInitialBom keeps a leading byte order mark in the text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString key = utf8.decode(*r.bytes);
    // hasError is meaningful only after the conversion to QString above, which does the decoding.
    if (utf8.hasError() || key.isEmpty()) throw KeychainError(KeychainError::invalidData);
    m_cachedAPIKey = key;
    m_hasLoadedAPIKey = true;
    return key;
}

bool KeychainStorage::containsAPIKey() {
    const std::lock_guard lock(m_lock);
    if (m_isDisabled && m_isDisabled()) return false;
    if (m_hasLoadedAPIKey) return m_cachedAPIKey.has_value();
    if (m_cachedPresence) return *m_cachedPresence;
    if (!m_client.contains) throw KeychainError(KeychainError::readFailed, KeychainStatus::unimplemented);
    const int32_t status = m_client.contains();
    // Only a definite yes or no is remembered; other statuses throw, and the next call asks again.
    if (status == KeychainStatus::success) return *(m_cachedPresence = true);
    if (status == KeychainStatus::itemNotFound) return *(m_cachedPresence = false);
    throw KeychainError(KeychainError::readFailed, status);
}

void KeychainStorage::setAPIKey(const std::optional<QString>& key) {
    const std::lock_guard lock(m_lock);
    if (m_isDisabled && m_isDisabled()) throw KeychainError(KeychainError::previewDisabled);
    const QString trimmed = key ? text::trimmedUnicode(*key) : QString();
    if (!trimmed.isEmpty()) {
        const QByteArray bytes = trimmed.toUtf8();
        int32_t status = m_client.update(bytes);
        // For example, " abc " becomes "abc"; if update answers -25300, add creates the item. The
        // cache changes only after the store has succeeded.
        if (status == KeychainStatus::itemNotFound) status = m_client.add(bytes);
        if (status != KeychainStatus::success) throw KeychainError(KeychainError::saveFailed, status);
        m_cachedAPIKey = trimmed;
        m_hasLoadedAPIKey = true;
        return;
    }
    const int32_t status = m_client.remove();
    if (status != KeychainStatus::success && status != KeychainStatus::itemNotFound)
        throw KeychainError(KeychainError::deleteFailed, status);
    m_cachedAPIKey.reset();
    m_hasLoadedAPIKey = true;
}

}  // namespace qm
