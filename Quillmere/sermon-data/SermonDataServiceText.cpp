// Text helpers of the sermon data service: the compact form and the small regular-
// expression functions. ICU is used directly so the patterns keep their ICU meaning.
#include "SermonDataService.h"
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <map>
#include <mutex>

namespace qm {

namespace {
// The length is passed and the text copied, here and in fromIcu, so embedded nulls survive and the
// result does not depend on the source staying alive.
icu::UnicodeString toIcu(const QString& s) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
}

QString fromIcu(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// Compiled once per pattern and shared; null when the pattern does not compile.
std::shared_ptr<const icu::RegexPattern> compiledPattern(const QString& pattern) {
    // The lock covers lookup, compiling and insertion, so two threads cannot compile the same
    // pattern side by side. The pattern is then shared read-only, and each caller makes its own
    // matcher from it.
    static std::mutex mutex;
    static std::map<QString, std::shared_ptr<const icu::RegexPattern>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(pattern);
    if (it != cache.end()) return it->second;
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::shared_ptr<const icu::RegexPattern> compiled(icu::RegexPattern::compile(toIcu(pattern), 0, parseError, status));
    // A failure is cached as null as well, so a bad pattern is not compiled again on the next
    // call.
    if (U_FAILURE(status)) compiled.reset();
    cache.emplace(pattern, compiled);
    return compiled;
}
}  // namespace

// Composing comes first so that Hangul typed as separate jamo matches the composed syllables in
// the patterns. "3 : 16 ~ 18" becomes "3:16-18".
QString SermonDataService::compact(const QString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return text;
    const icu::UnicodeString composed = nfc->normalize(toIcu(text), status);
    static const auto separators = compiledPattern(QStringLiteral("[\\s,]+"));
    std::unique_ptr<icu::RegexMatcher> matcher(separators->matcher(composed, status));
    icu::UnicodeString out = matcher->replaceAll(icu::UnicodeString(), status);
    if (U_FAILURE(status)) return text;
    for (UChar dash : {u'~', u'\u223C', u'\uFF5E', u'\u2014', u'\u2013', u'\u2212'})
        out.findAndReplace(icu::UnicodeString(dash), icu::UnicodeString(u'-'));
    out.toLower(icu::Locale::getRoot());
    return fromIcu(out);
}

std::optional<QStringList> SermonDataService::captureGroups(const QString& text, const QString& pattern) {
    const auto compiled = compiledPattern(pattern);
    if (!compiled) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // The matcher refers to this string without copying it, so it must be a named local that
    // outlives the matcher.
    const icu::UnicodeString subject = toIcu(text);
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(subject, status));
    if (U_FAILURE(status) || !matcher->find(status) || U_FAILURE(status)) return std::nullopt;
    QStringList groups;
    for (int32_t g = 1; g <= matcher->groupCount(); ++g) {
        // An optional group that took no part in the match starts at -1. It is kept as a null
        // string so that later groups keep their positions.
        const int32_t start = matcher->start(g, status);
        groups << (start < 0 ? QString() : fromIcu(matcher->group(g, status)));
    }
    return groups;
}

std::optional<int64_t> SermonDataService::singleNumber(const QString& text, const QString& pattern) {
    const auto groups = captureGroups(text, pattern);
    if (!groups || groups->isEmpty()) return std::nullopt;
    const QString& g = groups->front();
    // Decimal digits with an optional leading sign; too large for 64 bits is no number.
    qsizetype i = 0;
    if (!g.isEmpty() && (g[0] == u'+' || g[0] == u'-')) i = 1;
    // Catches both an empty group and a sign with nothing after it.
    if (i == g.size()) return std::nullopt;
    // toLongLong would accept blanks around the digits, so each character is tested before it is
    // called.
    for (qsizetype k = i; k < g.size(); ++k)
        if (g[k] < u'0' || g[k] > u'9') return std::nullopt;
    bool ok = false;
    const qlonglong n = g.toLongLong(&ok, 10);
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

}  // namespace qm
