/*
 * Provides SHA-256 digests, UUID strings and conversions between QDateTime and two stored forms,
 * seconds since 2001 and ISO 8601 text. The digests, apart from the Qt variant, go through one
 * table of libcrypto functions that is filled at first use and kept for the rest of the process.
 * An incremental digest takes its data first and its result last. Malformed UUID or date text
 * gives an empty optional, while a digest that cannot be computed throws.
 */
#include "foundation/Ids.h"
#include "foundation/QtCoreDigest.h"

#include <QCryptographicHash>
#include <QUuid>

#include <openssl/evp.h>

#include <cmath>
#include <dlfcn.h>
#include <stdexcept>

namespace qm {

namespace {
constexpr qint64 kReferenceEpochMSecs = 978307200000LL;  // 2001-01-01T00:00:00Z

// ASCII only; QChar's own digit tests would also accept digits of other scripts.
bool isHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Reads exactly `count` ASCII digits at `pos`; -1 when anything else is there.
int digits(const QString& s, qsizetype pos, int count) {
    if (pos + count > s.size()) return -1;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = s[pos + i];
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}
}  // namespace

namespace {

// libcrypto is opened at the first digest instead of being linked: loading it keeps about
// a megabyte of its symbol tables resident from start-up, and most runs hash nothing.
struct Crypto {
    decltype(&EVP_Digest) digest = nullptr;
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_DigestInit_ex) init = nullptr;
    decltype(&EVP_DigestUpdate) update = nullptr;
    decltype(&EVP_DigestFinal_ex) final = nullptr;
    // Also the sign that loading worked: it is set only after every function pointer was found.
    // Test it before calling through any of them.
    EVP_MD* sha256 = nullptr;  // fetched once: an implicit fetch per call costs more than a short text
};

// F comes from the OpenSSL header's declaration, so calls are still type-checked. A missing symbol
// leaves null.
template <class F> void bind(void* library, F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(library, name));
}

const Crypto& crypto() {
    // Initialisation of a local static runs once, even with several threads arriving together. A
    // failed load is kept too and is not tried again.
    static const Crypto loaded = [] {
        Crypto c;
        // The handle is never closed, because the pointers in the table must stay valid.
        // RTLD_LOCAL keeps these symbols from serving libraries loaded later.
        void* library = dlopen(QM_LIBCRYPTO_FILE, RTLD_NOW | RTLD_LOCAL);
        if (!library) return c;
        decltype(&EVP_MD_fetch) fetch = nullptr;
        bind(library, fetch, "EVP_MD_fetch");
        bind(library, c.digest, "EVP_Digest");
        bind(library, c.newContext, "EVP_MD_CTX_new");
        bind(library, c.freeContext, "EVP_MD_CTX_free");
        bind(library, c.init, "EVP_DigestInit_ex");
        bind(library, c.update, "EVP_DigestUpdate");
        bind(library, c.final, "EVP_DigestFinal_ex");
        if (fetch && c.digest && c.newContext && c.freeContext && c.init && c.update && c.final)
            c.sha256 = fetch(nullptr, "SHA256", nullptr);
        return c;
    }();
    return loaded;
}

}  // namespace

QByteArray sha256(QByteArrayView bytes) {
    const Crypto& c = crypto();
    QByteArray out(32, Qt::Uninitialized);
    unsigned int length = 0;
    // sha256 is tested first, since digest may be null when it is null.
    if (!c.sha256 || !c.digest(bytes.data(), size_t(bytes.size()), reinterpret_cast<unsigned char*>(out.data()), &length, c.sha256, nullptr) ||
        length != 32)
        throw std::runtime_error("SHA-256 is not available");
    return out;
}

QString sha256Hex(QByteArrayView bytes) { return QString::fromLatin1(sha256(bytes).toHex()); }

// Gives the same text as sha256Hex without loading libcrypto.
QString sha256HexInQtCore(QByteArrayView bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

Sha256::Sha256() : m_context(nullptr) {
    const Crypto& c = crypto();
    if (!c.sha256) throw std::runtime_error("SHA-256 is not available");
    auto* context = c.newContext();
    if (!context || !c.init(context, c.sha256, nullptr)) {
        // The destructor does not run when the constructor throws, so the context is freed here.
        if (context) c.freeContext(context);
        throw std::runtime_error("SHA-256 is not available");
    }
    m_context = context;
}

// An object exists only if its constructor found the table filled, so freeContext is not null
// here.
Sha256::~Sha256() { crypto().freeContext(static_cast<EVP_MD_CTX*>(m_context)); }

void Sha256::addData(QByteArrayView bytes) {
    // A finished context takes no more data, and a filled m_result marks it as finished.
    if (!m_result.isEmpty()) throw std::logic_error("SHA-256: data added after the result");
    if (!crypto().update(static_cast<EVP_MD_CTX*>(m_context), bytes.data(), size_t(bytes.size())))
        throw std::runtime_error("SHA-256 update failed");
}

QByteArray Sha256::result() {
    // The context can be finalised only once, so the digest is kept for later calls. A real digest
    // has 32 bytes, so empty can only mean not finished yet.
    if (m_result.isEmpty()) {
        QByteArray out(32, Qt::Uninitialized);
        unsigned int length = 0;
        if (!crypto().final(static_cast<EVP_MD_CTX*>(m_context), reinterpret_cast<unsigned char*>(out.data()), &length) ||
            length != 32)
            throw std::runtime_error("SHA-256 final failed");
        m_result = out;
    }
    return m_result;
}

QString newUuidString() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// Checks the 8-4-4-4-12 shape only, not the version or variant bits. Upper case matches
// newUuidString, so equal ids compare equal as strings.
std::optional<QString> parseUuid(const QString& text) {
    if (text.size() != 36) return std::nullopt;
    for (qsizetype i = 0; i < 36; ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != u'-' : !isHex(text[i])) return std::nullopt;
    }
    return text.toUpper();
}

double toReferenceSeconds(const QDateTime& t) {
    // The subtraction is done in whole milliseconds and only the small difference becomes a
    // double: 2001-01-01T00:00:01.500Z gives 1.5.
    return double(t.toMSecsSinceEpoch() - kReferenceEpochMSecs) / 1000.0;
}

QDateTime fromReferenceSeconds(double seconds) {
    // Beyond a few hundred thousand years QDateTime cannot hold the value anyway.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e13) return {};
    // Rounds because the product can land just below a whole millisecond, where truncation would
    // lose one.
    const qint64 ms = qint64(std::llround(seconds * 1000.0)) + kReferenceEpochMSecs;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

std::optional<QDateTime> parseIso8601(const QString& s) {
    // yyyy-MM-ddTHH:mm:ss[.f+](Z|±hh:mm)
    const int year = digits(s, 0, 4), month = digits(s, 5, 2), day = digits(s, 8, 2);
    const int hour = digits(s, 11, 2), minute = digits(s, 14, 2), second = digits(s, 17, 2);
    // This must come before the separators are read: a valid second field proves that at least 19
    // characters exist, so the indexes up to 16 are in range.
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) return std::nullopt;
    if (s[4] != u'-' || s[7] != u'-' || s[10] != u'T' || s[13] != u':' || s[16] != u':') return std::nullopt;
    // A date such as 2026-02-30 is refused here, not rolled over.
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59) return std::nullopt;

    qsizetype pos = 19;
    int msecs = 0;
    if (pos < s.size() && s[pos] == u'.') {
        ++pos;
        const qsizetype start = pos;
        while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9') {
            // Digits after the third are read but dropped, so .123456 gives 123. The loop below
            // fills up short fractions: .5 gives 5, then 500.
            if (pos - start < 3) msecs = msecs * 10 + (s[pos].unicode() - u'0');
            ++pos;
        }
        if (pos == start) return std::nullopt;
        for (qsizetype n = pos - start; n < 3; ++n) msecs *= 10;
    }
    if (pos >= s.size()) return std::nullopt;
    int offsetSeconds = 0;
    if (s[pos] == u'Z') {
        ++pos;
    } else if (s[pos] == u'+' || s[pos] == u'-') {
        const int oh = digits(s, pos + 1, 2), om = digits(s, pos + 4, 2);
        // The minutes are read before s[pos + 3] is looked at; if they are there, so is the
        // colon's place.
        if (oh < 0 || om < 0 || s[pos + 3] != u':' || oh > 23 || om > 59) return std::nullopt;
        offsetSeconds = (oh * 3600 + om * 60) * (s[pos] == u'-' ? -1 : 1);
        pos += 6;
    } else {
        return std::nullopt;
    }
    // Anything after the zone makes the text invalid.
    if (pos != s.size()) return std::nullopt;
    QDateTime t(date, QTime(hour, minute, second, msecs), Qt::UTC);
    // The offset is taken away to reach UTC: 12:00:00+09:00 has an offset of 32400 seconds and
    // becomes 03:00:00Z.
    return t.addSecs(-offsetSeconds);
}

// Writes whole seconds in UTC, so a moment read back with parseIso8601 has lost its milliseconds.
QString formatIso8601(const QDateTime& t) {
    QDateTime utc = t.toUTC();
    utc.setTime(QTime(utc.time().hour(), utc.time().minute(), utc.time().second()));
    return utc.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

}  // namespace qm
