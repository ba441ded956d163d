/*
 * Runs ICU regular expressions over QStrings, with the compiled patterns shared by the whole
 * process. Constructing a Regex looks up the (pattern, flags) pair in a mutex-guarded cache and
 * compiles it on a miss; the Regex then holds a shared pointer to the immutable result. Each
 * search builds its own matcher over an alias of the subject, so concurrent calls on one Regex
 * share read-only data. A bad pattern or replacement template throws, while an ICU error during a
 * search reads as no match.
 */
#include "Regex.h"
#include "TextIcu.h"

#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unicode/regex.h>

namespace qm::text {

// Owned jointly by the cache and the Regex objects using it, so emptying the cache does not free a
// pattern still in use.
struct Regex::Compiled {
    QString pattern;
    std::unique_ptr<icu::RegexPattern> icu;  // immutable after compiling; matchers are per call
};

namespace {

// The flags belong to the key because the same text compiles to a different pattern under other
// flags.
struct Key {
    QString pattern;
    int flags;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    // The flags are small numbers, so the multiplication spreads them over the high bits before
    // the XOR. Collisions are harmless: the map still compares whole keys.
    size_t operator()(const Key& k) const { return qHash(k.pattern) ^ size_t(k.flags) * 0x9E3779B97F4A7C15ull; }
};

// Patterns are constants in practice; the bound only guards against a caller that
// builds patterns from data.
constexpr size_t kCacheLimit = 1024;

// Translates bit by bit, so combinations work: 3 becomes case-insensitive plus multiline. Bits not
// listed here are dropped.
uint32_t icuFlags(int flags) {
    uint32_t f = 0;
    if (flags & Regex::CaseInsensitive) f |= UREGEX_CASE_INSENSITIVE;
    if (flags & Regex::Multiline) f |= UREGEX_MULTILINE;
    if (flags & Regex::DotAll) f |= UREGEX_DOTALL;
    if (flags & Regex::Comments) f |= UREGEX_COMMENTS;
    return f;
}

// A matcher over s; the alias string must outlive it, so both live here.
struct Matching {
    // Declared before m so that it is destroyed after it. The alias does not own the characters,
    // so the QString must also outlive this object.
    icu::UnicodeString input;
    std::unique_ptr<icu::RegexMatcher> m;
    Matching(const icu::RegexPattern& p, const QString& s) : input(detail::alias(s)) {
        UErrorCode st = U_ZERO_ERROR;
        m.reset(p.matcher(input, st));
        if (U_FAILURE(st)) throw std::runtime_error(std::string("regex matcher: ") + u_errorName(st));
    }
};

// Copies the matcher's current position into plain ranges; call it only after a successful find. A
// group that took no part is nullopt: (a)|(b) on "b" gives {0,1}, nullopt, {0,1}.
RegexMatch currentMatch(icu::RegexMatcher& m) {
    UErrorCode st = U_ZERO_ERROR;
    RegexMatch out;
    const int32_t groups = m.groupCount();
    out.groups.reserve(size_t(groups) + 1);
    // groupCount() leaves out group 0, the whole match, hence the inclusive bound and the extra
    // slot reserved above.
    for (int32_t g = 0; g <= groups; ++g) {
        const int32_t a = m.start(g, st);
        const int32_t b = m.end(g, st);
        // ICU reports -1 for a group that did not take part. After an error st stays failed, so
        // the later groups become nullopt too.
        if (U_FAILURE(st) || a < 0) out.groups.emplace_back(std::nullopt);
        else out.groups.emplace_back(Utf16Range{a, b - a});
    }
    out.range = out.groups[0].value_or(Utf16Range{});
    return out;
}

}  // namespace

std::shared_ptr<const Regex::Compiled> Regex::compile(const QString& pattern, int flags) {
    static std::mutex mutex;
    static std::unordered_map<Key, std::shared_ptr<const Regex::Compiled>, KeyHash> cache;
    const Key key{pattern, flags};
    {
        // The lock is released before compiling, so a slow pattern does not hold up other threads'
        // lookups.
        std::lock_guard lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    UParseError pe{};
    UErrorCode st = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> p(icu::RegexPattern::compile(detail::alias(pattern), icuFlags(flags), pe, st));
    // Failures are not cached: a bad pattern is compiled again, and throws again, on the next
    // attempt.
    if (U_FAILURE(st))
        throw std::invalid_argument("invalid regular expression \"" + pattern.toStdString() + "\" at offset " +
                                    std::to_string(pe.offset) + ": " + u_errorName(st));
    auto compiled = std::make_shared<Compiled>();
    compiled->pattern = pattern;
    compiled->icu = std::move(p);
    std::lock_guard lock(mutex);
    if (cache.size() >= kCacheLimit) cache.clear();
    // Two threads may have compiled the same key at once. emplace keeps the entry that came first
    // and returns it, so both get the same object.
    return cache.emplace(key, std::move(compiled)).first->second;
}

// The subject must be the string that was searched, since just offsets are stored. A missing group
// and a group that matched nothing both give an empty string.
QString RegexMatch::captured(const QString& subject, int group) const {
    if (group < 0 || size_t(group) >= groups.size() || !groups[size_t(group)]) return {};
    return subject.mid(groups[size_t(group)]->location, groups[size_t(group)]->length);
}

Regex::Regex(const QString& pattern, int flags) : m_compiled(compile(pattern, flags)) {}

const QString& Regex::pattern() const { return m_compiled->pattern; }

QString Regex::escaped(const QString& literal) {
    QString out;
    out.reserve(literal.size());
    for (QChar c : literal) {
        // ASCII letters and digits stay bare because a backslash would give many of them a special
        // meaning. "a.b" becomes "a\.b"; non-ASCII characters pass unchanged.
        if (c.unicode() < 0x80 && !c.isLetterOrNumber() && c != QLatin1Char(' ')) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

bool Regex::matchesWhole(const QString& s) const {
    Matching mt(*m_compiled->icu, s);
    UErrorCode st = U_ZERO_ERROR;
    // matches() must consume the entire input, unlike find(), which accepts a match anywhere.
    const bool yes = mt.m->matches(st);
    return U_SUCCESS(st) && yes;
}

std::optional<RegexMatch> Regex::firstMatch(const QString& s, qsizetype from) const {
    // from == s.size() is allowed, because an empty match can still lie at the end.
    if (from < 0 || from > s.size()) return std::nullopt;
    Matching mt(*m_compiled->icu, s);
    UErrorCode st = U_ZERO_ERROR;
    // The search starts at from, but the ranges found still count from the start of s.
    if (!mt.m->find(from, st) || U_FAILURE(st)) return std::nullopt;
    return currentMatch(*mt.m);
}

// Matches come in ascending order without overlap, which replaceEach relies on when it copies the
// text between them. "a*" on "baa" gives {0,0}, {1,2}, {3,0}. An ICU error ends the loop and keeps
// the matches found so far.
std::vector<RegexMatch> Regex::allMatches(const QString& s) const {
    std::vector<RegexMatch> out;
    Matching mt(*m_compiled->icu, s);
    UErrorCode st = U_ZERO_ERROR;
    // ICU's find() steps past an empty match by itself; the position check is a
    // second guard so that no pattern can make this loop forever.
    qsizetype lastEmptyAt = -1;
    while (mt.m->find(st) && U_SUCCESS(st)) {
        RegexMatch m = currentMatch(*mt.m);
        if (m.range.length == 0) {
            if (m.range.location == lastEmptyAt) break;
            lastEmptyAt = m.range.location;
        }
        out.push_back(std::move(m));
    }
    return out;
}

// In the template, $ and backslash are special, so literal ones must be escaped by the caller. A
// reference to a group the pattern lacks throws.
QString Regex::replaceAll(const QString& s, const QString& replacementTemplate) const {
    Matching mt(*m_compiled->icu, s);
    UErrorCode st = U_ZERO_ERROR;
    const icu::UnicodeString out = mt.m->replaceAll(detail::alias(replacementTemplate), st);
    if (U_FAILURE(st))
        throw std::invalid_argument("invalid replacement template \"" + replacementTemplate.toStdString() +
                                    "\": " + u_errorName(st));
    return detail::fromIcu(out);
}

}  // namespace qm::text
