/*
 * Turns file and JSON failures into one displayable sentence; the factories defined here all go
 * through passedOn, so none of them yields the invalid kind.
 */
#include "VantorPackImportError.h"

#include "foundation/FileErrorText.h"
#include "foundation/Files.h"
#include "foundation/Json.h"

#include <cerrno>

namespace qm {

// The base class is initialised before the members, so what() gets its UTF-8 copy before text is
// moved into m_text.
VantorPackImportError::VantorPackImportError(Kind kind, QString text)
    : std::runtime_error(text.toStdString()), m_kind(kind), m_text(std::move(text)) {}

QString VantorPackImportError::reason(int e) { return files::koreanReason(e); }

// Only the error number is used, so the file's path on disk stays out of the text.
VantorPackImportError VantorPackImportError::fromFileError(const QString& sentence, const files::FileError& error) {
    return passedOn(sentence + u' ' + reason(error.errnoValue()));
}

VantorPackImportError VantorPackImportError::fromJsonParseError(const QString& packPath) {
    return passedOn(packPath + QStringLiteral(" 자료를 JSON으로 읽지 못했습니다."));
}

// One Hangul syllable (U+AC00 to U+D7A3) anywhere in the message passes it on unchanged, without
// packPath.
VantorPackImportError VantorPackImportError::fromJsonDecodeError(const QString& packPath,
                                                                 const json::JsonDecodeError& error) {
    // Our own checks that run while decoding (merged verses, book order) already speak Korean.
    for (QChar c : error.message())
        if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) return passedOn(error.message());
    // Without a location, the sentence omits the bracketed position instead of showing it empty.
    if (error.path().isEmpty()) return passedOn(packPath + QStringLiteral(" 자료의 형식이 올바르지 않습니다."));
    return passedOn(packPath + QStringLiteral(" 자료의 형식이 올바르지 않습니다(위치: ") + error.path() + QStringLiteral(")."));
}

}  // namespace qm
