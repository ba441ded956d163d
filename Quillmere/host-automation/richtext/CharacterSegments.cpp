#include "host-automation/richtext/CharacterSegments.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <memory>

namespace qm::richtext {

namespace {
icu::UnicodeString toIcu(const QString& s) {
    return icu::UnicodeString(false, reinterpret_cast<const char16_t*>(s.utf16()), int32_t(s.size()));
}
}  // namespace

std::vector<TextRange> graphemeRanges(const QString& s) {
    std::vector<TextRange> out;
    if (s.isEmpty()) return out;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) {
        // Without break data fall back to code points so callers still see the whole text.
        for (qsizetype i = 0; i < s.size();) {
            qsizetype n = (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
            out.push_back({i, n});
            i += n;
        }
        return out;
    }
    icu::UnicodeString u = toIcu(s);
    it->setText(u);
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next())
        out.push_back({start, end - start});
    return out;
}

QString canonicalComposition(const QString& s) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return s;
    icu::UnicodeString out = nfc->normalize(toIcu(s), status);
    if (U_FAILURE(status)) return s;
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

std::vector<CharacterSegment> characterSegments(const QString& s) {
    std::vector<CharacterSegment> out;
    for (const TextRange& r : graphemeRanges(s)) {
        QString c = s.mid(r.location, r.length);
        if (c == u"\r" || c == u"\r\n")
            out.push_back({QStringLiteral("\n"), r});
        else
            out.push_back({canonicalComposition(c), r});
    }
    return out;
}

bool hasEquivalentCharacters(const QString& a, const QString& b) {
    auto x = characterSegments(a);
    auto y = characterSegments(b);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i].token != y[i].token) return false;
    return true;
}

}  // namespace qm::richtext
