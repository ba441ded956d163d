/*
 * Asks fontconfig for the installed families, labels each in the user's language and sorts them by
 * label with ICU's Korean collation. readInstalledFamilies() queries afresh on each call, and
 * sortedByLabel() orders whatever list it is given. availableFamilies() chains the two once and
 * keeps the result, so a font installed later does not show there until the next start.
 */
#include "settings/HeaderBibleFontPreference.h"

#include <QLocale>
#include <QSet>
#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <unicode/coll.h>
#include <unicode/locid.h>

namespace qm::HeaderBibleFontPreference {

namespace {

// The language whose family names label the list: the user's, Korean when the locale names none.
QString hbfpLabelLanguage() {
    // "ko_KR" gives "ko"; a name without an underscore, such as "C", comes through whole and is
    // caught below.
    const QString language = QLocale::system().name().section(QLatin1Char('_'), 0, 0);
    return language.isEmpty() || language == QLatin1String("C") ? QStringLiteral("ko") : language;
}

}  // namespace

// Each installed family once: its first (usually English) name, labelled with its name in
// the user's language when the font has one.
std::vector<Family> readInstalledFamilies() {
    const QString labelLanguage = hbfpLabelLanguage();
    std::vector<Family> out;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr);
    // The empty pattern restricts nothing, so every installed font is considered.
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    QSet<QString> seen;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* value = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &value) != FcResultMatch) continue;
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(value));
        // The first entry with a given name wins; a later one is dropped even if its labels
        // differ.
        if (name.isEmpty() || seen.contains(name)) continue;
        seen.insert(name);
        QString label = name;
        // The two properties are parallel lists: the n-th language belongs to the n-th name. Names
        // "Batang", "바탕" with languages "en", "ko" and label language "ko" stop at n = 1 and give
        // {"Batang", "바탕"}.
        for (int n = 0;; ++n) {
            FcChar8* lang = nullptr;
            FcChar8* family = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILYLANG, n, &lang) != FcResultMatch) break;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) != FcResultMatch) break;
            // A prefix test, so "zh" also accepts "zh-cn"; the first match is taken.
            if (QString::fromUtf8(reinterpret_cast<const char*>(lang)).startsWith(labelLanguage)) {
                label = QString::fromUtf8(reinterpret_cast<const char*>(family));
                break;
            }
        }
        out.push_back({name, label});
    }
    // The strings read above belong to the set's patterns, so it is released only after they have
    // been copied into QStrings.
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return out;
}

std::vector<Family> sortedByLabel(std::vector<Family> families) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale("ko"), status));
    if (U_SUCCESS(status)) {
        collator->setStrength(icu::Collator::SECONDARY);  // letter case does not decide
        // Digits compare by value: "Font 2" comes before "Font 10".
        collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    }
    // Without a working collator the list goes back in the order it came.
    if (U_FAILURE(status) || !collator) return families;
    // Labels that differ only in case compare equal and keep their incoming order.
    std::stable_sort(families.begin(), families.end(), [&](const Family& a, const Family& b) {
        UErrorCode s = U_ZERO_ERROR;
        const icu::UnicodeString ua(reinterpret_cast<const UChar*>(a.label.utf16()), int32_t(a.label.size()));
        const icu::UnicodeString ub(reinterpret_cast<const UChar*>(b.label.utf16()), int32_t(b.label.size()));
        return collator->compare(ua, ub, s) == UCOL_LESS;
    });
    return families;
}

const std::vector<Family>& availableFamilies() {
    static const std::vector<Family> families = sortedByLabel(readInstalledFamilies());
    return families;
}

}  // namespace qm::HeaderBibleFontPreference
