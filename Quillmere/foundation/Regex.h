#pragma once
// One wrapper over icu::RegexPattern. Patterns keep ICU syntax; each distinct
// (pattern, flags) pair is compiled once per process and shared (thread-safe).
#include "Text.h"
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace qm::text {

struct RegexMatch {
    Utf16Range range;
    std::vector<std::optional<Utf16Range>> groups;  // index 0 is the whole match
    QString captured(const QString& subject, int group = 0) const;
};

class Regex {
public:
    enum Flag { None = 0,
                CaseInsensitive = 1,
                Multiline = 2,
                DotAll = 4,
                Comments = 8 };
    // Throws std::invalid_argument when the pattern does not compile.
    explicit Regex(const QString& pattern, int flags = None);
    const QString& pattern() const;
    // A pattern that matches exactly this text.
    static QString escaped(const QString& literal);
    bool matchesWhole(const QString& s) const;
    std::optional<RegexMatch> firstMatch(const QString& s, qsizetype from = 0) const;
    std::vector<RegexMatch> allMatches(const QString& s) const;
    // Replacement template uses ICU's "$1" syntax.
    QString replaceAll(const QString& s, const QString& replacementTemplate) const;
    // Calls fn for each match; fn returns the replacement text.
    template <class F> QString replaceEach(const QString& s, F fn) const {
        QString out;
        qsizetype last = 0;
        for (const auto& m : allMatches(s)) {
            out += s.mid(last, m.range.location - last);
            out += fn(m);
            last = m.range.end();
        }
        out += s.mid(last);
        return out;
    }
private:
    struct Compiled;
    static std::shared_ptr<const Compiled> compile(const QString& pattern, int flags);
    std::shared_ptr<const Compiled> m_compiled;
};

}  // namespace qm::text
