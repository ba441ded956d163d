#pragma once
// What an import or removal of a data pack reports. `invalid` carries the pack's own
// refusal texts; every other failure (a read, a folder, a write, a rename, a deletion, a
// JSON parse, a decoding or a check of another area) is passed on as a Korean sentence of
// ours: never a system message in English, never a path on disk.
#include <QString>
#include <stdexcept>

namespace qm::files {
class FileError;
}
namespace qm::json {
class JsonDecodeError;
}

namespace qm {

class VantorPackImportError : public std::runtime_error {
public:
    enum class Kind { invalid,
                      passedOn };

    static VantorPackImportError invalid(QString text) { return {Kind::invalid, std::move(text)}; }
    static VantorPackImportError passedOn(QString text) { return {Kind::passedOn, std::move(text)}; }
    // "<sentence> <the reason in Korean>", e.g. "자료 파일을 저장하지 못했습니다. 저장 공간이 부족합니다."
    static VantorPackImportError fromFileError(const QString& sentence, const files::FileError& error);
    // A JSON file of the pack (named by its path inside the pack) that is not JSON at all.
    static VantorPackImportError fromJsonParseError(const QString& packPath);
    // One that parsed but does not decode as its record (a key missing, a wrong type).
    static VantorPackImportError fromJsonDecodeError(const QString& packPath, const json::JsonDecodeError& error);

    Kind kind() const { return m_kind; }
    // The text the user sees.
    const QString& description() const { return m_text; }

    // The reason of a system error number, in Korean.
    static QString reason(int errnoValue);

private:
    VantorPackImportError(Kind kind, QString text);
    Kind m_kind;
    QString m_text;
};

}  // namespace qm
