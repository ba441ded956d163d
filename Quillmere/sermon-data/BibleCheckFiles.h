#pragma once
// Shared by the two Bible check files (merged-range evidence, content-quality catalogue):
// where they are found, how they are read, and the text measures both rely on.
#include "platform/ResourceBundle.h"
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

namespace qm {

// The exact bytes of a translation file as they were loaded, and their SHA-256 (lowercase
// hex), worked out once however many check files compare it.
class BibleSourceData {
public:
    BibleSourceData(QByteArray bytes);  // implicit: callers hand in the bytes
    ~BibleSourceData();
    BibleSourceData(const BibleSourceData&) = delete;
    BibleSourceData& operator=(const BibleSourceData&) = delete;

    const QByteArray& bytes() const { return m_bytes; }
    // Begins the digest on another thread, so that a load whose check files will compare
    // it decodes the file meanwhile.
    void digestInBackground();
    const QString& sha256Hex() const;

private:
    struct Background;
    QByteArray m_bytes;
    mutable std::optional<QString> m_sha256;
    mutable std::unique_ptr<Background> m_background;
};

// "SermonData", "Resources/SermonData", the top level; then, only for the application's
// own bundle, the active data pack's base resource of that name.
std::optional<QString> bibleCheckFilePath(const QString& name, const ResourceBundle& bundle);

// Check files are small; anything larger is not one of ours.
inline constexpr qint64 kMaxBibleCheckFileBytes = 16 * 1024 * 1024;

// The text with white space and line breaks removed at both ends.
QStringView trimmedWhitespaceAndNewlines(QStringView text);
inline bool isBlankText(QStringView text) { return trimmedWhitespaceAndNewlines(text).isEmpty(); }

// Strict UTF-8: no overlong forms, surrogates or truncated sequences.
bool isValidUtf8(const char* data, qsizetype size);

qsizetype unicodeScalarCount(QStringView text);

// "/books/<book>/chapters/<chapter>/<verse>"
QString bibleJsonPointer(int64_t bookIndex, int64_t chapter, int64_t verse);

}  // namespace qm
