/*
 * Converts text between QString and legacy code pages with iconv, using UTF-8 as the form on the
 * Unicode side. Both directions fetch a descriptor from a per-thread cache and reset it before
 * converting. Encoding gives up on the first character it can't convert, whereas decoding puts a
 * replacement character in place of bad bytes and goes on. RTF charset numbers are first mapped to
 * code page numbers, which then select the iconv name.
 */
#include "host-automation/richtext/LegacyEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <memory>
#include <string>

namespace qm::richtext {

namespace {

// One iconv descriptor per conversion and thread; opened lazily and reset before each use.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    // iconv_open reports failure as (iconv_t)-1, not as null.
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t handle() {
        // A call with null buffers returns the descriptor to its initial state, so an earlier
        // conversion that failed midway can't affect the next.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return m_cd;
    }

private:
    iconv_t m_cd;
};

Converter& converter(const std::string& to, const std::string& from) {
    // A descriptor carries conversion state and can't serve two threads at once, hence one cache
    // per thread.
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<Converter>> cache;
    auto& slot = cache[{to, from}];
    // A failed open is cached too and not tried again, so callers have to check valid().
    if (!slot) slot = std::make_unique<Converter>(to.c_str(), from.c_str());
    return *slot;
}

}  // namespace

std::optional<QByteArray> encodeEucKr(const QString& s) {
    // A lone surrogate has no UTF-8 form; refuse it rather than convert a replacement character.
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate()) {
            if (i + 1 >= s.size() || !s[i + 1].isLowSurrogate()) return std::nullopt;
            ++i;
        } else if (s[i].isLowSurrogate()) {
            return std::nullopt;
        }
    }
    Converter& cv = converter("EUC-KR", "UTF-8");
    if (!cv.valid()) return std::nullopt;
    QByteArray in = s.toUtf8();
    // Leaves ample room for EUC-KR, so one call is enough. A Hangul syllable of 3 UTF-8 bytes gets
    // 20 bytes, uses 2 and leaves 18, and the resize trims the result to 2.
    QByteArray out(in.size() * 4 + 8, '\0');
    char* inp = in.data();
    size_t inLeft = size_t(in.size());
    char* outp = out.data();
    size_t outLeft = size_t(out.size());
    iconv_t cd = cv.handle();
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1)) return std::nullopt;
    // Null input flushes any pending output or closing shift sequence.
    if (iconv(cd, nullptr, nullptr, &outp, &outLeft) == size_t(-1)) return std::nullopt;
    out.resize(out.size() - qsizetype(outLeft));
    return out;
}

QByteArray codePageName(int codePage) {
    switch (codePage) {
    case 949: return "CP949";
    case 932: return "CP932";
    case 936: return "GBK";
    case 950: return "BIG5";
    case 874: return "CP874";
    case 437: return "CP437";
    case 850: return "CP850";
    case 10000: return "MACINTOSH";
    case 20127: return "ASCII";
    case 65001: return "UTF-8";
    default:
        if (codePage >= 1250 && codePage <= 1258) return "CP" + QByteArray::number(codePage);
        // Unknown numbers, including the 0 from codePageForCharset, fall back to Western European.
        return "CP1252";
    }
}

int codePageForCharset(int charset) {
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0;
    }
}

QString decodeCodePage(const QByteArray& bytes, int codePage) {
    if (bytes.isEmpty()) return {};
    QByteArray name = codePage == 1361 ? QByteArray("JOHAB") : codePageName(codePage);
    Converter& cv = converter("UTF-8", name.toStdString());
    // Latin-1 maps each byte to one character, so text survives when iconv lacks the code page.
    if (!cv.valid()) return QString::fromLatin1(bytes);
    QByteArray out;
    out.reserve(bytes.size() * 3);
    const char* inp = bytes.constData();
    size_t inLeft = size_t(bytes.size());
    iconv_t cd = cv.handle();
    char buf[1024];
    while (inLeft > 0) {
        char* outp = buf;
        size_t outLeft = sizeof buf;
        size_t r = iconv(cd, const_cast<char**>(&inp), &inLeft, &outp, &outLeft);
        // Appended before the error test because output produced ahead of a bad byte or a full
        // buffer is valid.
        out.append(buf, qsizetype(sizeof buf - outLeft));
        if (r == size_t(-1)) {
            if (errno == E2BIG) continue;
            // Invalid or truncated sequence: one replacement character, skip one byte.
            out.append("\xEF\xBF\xBD");
            // Moving one byte on guarantees progress and picks up again at the next possible
            // character. As UTF-8, the bytes 41 FF 42 decode to A, U+FFFD, B.
            ++inp;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return QString::fromUtf8(out);
}

}  // namespace qm::richtext
