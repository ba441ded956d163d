/*
 * Two decisions that refuse when the answer is not unique: where remembered text lies in the
 * document, and which host process to use. Both return an explicit "no" that the caller has to
 * handle.
 */
#include "host-automation/DocumentSafety.h"

#include <set>

namespace qm::DocumentSafety {

std::optional<text::Utf16Range> verifiedRange(const QString& expected, std::optional<text::Utf16Range> preferred,
                                              const QString& document) {
    if (expected.isEmpty() || !preferred) return std::nullopt;
    const qsizetype total = document.size();
    const auto r = *preferred;
    // Comparing length with total - location avoids the overflow that location + length could
    // cause. With total 10 and location 8, length 3 is rejected because 3 > 2.
    if (r.location < 0 || r.length < 0 || r.location == kNotFound || r.location > total || r.length > total - r.location)
        return std::nullopt;
    if (!text::canonicallyEqual(document.mid(r.location, r.length), expected)) return std::nullopt;

    auto first = text::canonicalFind(document, expected);
    // The first occurrence must be the preferred range itself. The search from one unit further on
    // then rules out later ones: "aa" at 0 in "aaa" is refused because it also matches at 1.
    if (!first || *first != r) return std::nullopt;
    // An occurrence that starts inside the preferred range counts as a second one.
    if (r.location + 1 <= total && text::canonicalFind(document, expected, r.location + 1)) return std::nullopt;
    return r;
}

const char* caseName(ActivationFailure failure) {
    switch (failure) {
    case ActivationFailure::targetUnavailable: return "targetUnavailable";
    case ActivationFailure::requestDenied: return "requestDenied";
    case ActivationFailure::timedOut: return "timedOut";
    }
    return "";
}

ProcessSelection selectScrivelProcess(const std::vector<int64_t>& pids) {
    // The set merges repeats, so {0, 7, 7} leaves only 7 and selects it.
    std::set<int64_t> distinct;
    for (int64_t pid : pids)
        if (pid > 0) distinct.insert(pid);
    if (distinct.empty()) return {ProcessSelection::Kind::none, 0};
    if (distinct.size() > 1) return {ProcessSelection::Kind::ambiguous, 0};
    return {ProcessSelection::Kind::selected, *distinct.begin()};
}

}  // namespace qm::DocumentSafety
