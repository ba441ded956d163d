/*
 * Supports checking Bible source files: it finds a check file by name, hashes the source bytes,
 * and offers text helpers for trimming, UTF-8 validation, counting code points and naming a
 * verse's place in the JSON. The hash is computed at most once per object, either ahead of time on
 * another thread or on first request.
 */
#include "BibleCheckFiles.h"
#include "PackResourceLookup.h"
#include "foundation/Ids.h"
#include "foundation/Text.h"
#include <future>

namespace qm {

struct BibleSourceData::Background {
    std::future<QString> digest;
};

BibleSourceData::BibleSourceData(QByteArray bytes) : m_bytes(std::move(bytes)) {}

BibleSourceData::~BibleSourceData() = default;  // waits for a digest still running

void BibleSourceData::digestInBackground() {
    if (m_sha256 || m_background) return;
    // The task holds its own QByteArray, which shares the bytes without a deep copy, so it does
    // not reach into this object while running.
    auto digest = std::async(std::launch::async, [bytes = m_bytes] { return qm::sha256Hex(bytes); });
    m_background = std::make_unique<Background>(Background{std::move(digest)});
}

const QString& BibleSourceData::sha256Hex() const {
    // Waits if the background task is still running. A future's get works only once, so the result
    // is stored and later calls return the stored value.
    if (!m_sha256) m_sha256 = m_background ? m_background->digest.get() : qm::sha256Hex(m_bytes);
    return *m_sha256;
}

// Tries the named folders in order and then the bundle's root; the first hit wins. The pack is
// asked last and takes the name without ".json". Nothing found gives nullopt.
std::optional<QString> bibleCheckFilePath(const QString& name, const ResourceBundle& bundle) {
    for (const QString& folder : {QStringLiteral("SermonData"), QStringLiteral("Resources/SermonData"), QString()})
        if (auto p = bundle.path(name + QStringLiteral(".json"), folder)) return p;
    // A service over any other bundle (a test folder) never sees the installed pack.
    if (bundle.isMain())
        if (auto pack = sharedPackResources()) return pack->baseResourcePath(name);
    return std::nullopt;
}

// Returns a view into the caller's text, so that text must outlive the result. Input of white
// space only gives an empty view.
QStringView trimmedWhitespaceAndNewlines(QStringView text) {
    qsizetype start = 0, end = text.size();
    auto codePointAt = [&](qsizetype i, qsizetype& width) -> char32_t {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < end && text[i + 1].isLowSurrogate()) {
            width = 2;
            return QChar::surrogateToUcs4(c, text[i + 1]);
        }
        width = 1;
        return c.unicode();
    };
    while (start < end) {
        qsizetype w;
        const char32_t c = codePointAt(start, w);
        if (!text::isWhitespaceOrNewline(c) && !text::isUnicodeWhitespace(c)) break;
        start += w;
    }
    while (end > start) {
        qsizetype i = end - 1;
        // Steps back onto the high surrogate so that a pair is judged as one code point and never
        // cut in half.
        if (text[i].isLowSurrogate() && i > start && text[i - 1].isHighSurrogate()) --i;
        qsizetype w;
        const char32_t c = codePointAt(i, w);
        if (!text::isWhitespaceOrNewline(c) && !text::isUnicodeWhitespace(c)) break;
        end = i;
    }
    return text.mid(start, end - start);
}

bool isValidUtf8(const char* data, qsizetype size) {
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t cp, min;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
            min = 0x10000;
        } else return false;
        // i + extra is the last byte of the sequence, so it must lie below size before the loop
        // reads it.
        if (i + extra >= size) return false;  // truncated at the end
        for (int k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Rejects encodings longer than needed (C0 80 decodes to 0, below 0x80), values past
        // U+10FFFF, and surrogates (ED A0 80 decodes to U+D800).
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// A surrogate pair counts as one and so does an unpaired surrogate, so the result can be smaller
// than the UTF-16 size.
qsizetype unicodeScalarCount(QStringView text) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        ++n;
    }
    return n;
}

// The numbers go in unchanged: 0, 3, 16 gives "/books/0/chapters/3/16".
QString bibleJsonPointer(int64_t bookIndex, int64_t chapter, int64_t verse) {
    return QStringLiteral("/books/") + QString::number(bookIndex) + QStringLiteral("/chapters/") +
           QString::number(chapter) + u'/' + QString::number(verse);
}

}  // namespace qm
