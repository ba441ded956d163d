#pragma once
// The header verse's look as stored in the user defaults, read with its clamps: the body
// size comes from the model; the rest are the keys below.
#include <QString>
#include <optional>

namespace qm {

class UserDefaults;

namespace HeaderBibleKeys {
inline constexpr const char* fontName = "headerBibleFontName";
inline constexpr const char* lineSpacing = "headerBible.lineSpacing";
inline constexpr const char* metadataSpacing = "headerBible.metadataSpacing";
inline constexpr const char* referenceFontName = "headerBibleReferenceFontName";
inline constexpr const char* referenceTextSize = "headerBibleReferenceTextSize";
inline constexpr const char* translationFontName = "headerBibleTranslationFontName";
inline constexpr const char* translationTextSize = "headerBibleTranslationTextSize";
}  // namespace HeaderBibleKeys

namespace HeaderBibleDisplay {
// Clamped to 8…36; 15 when not finite.
double bodySize(double size);
// Clamped to 0…12; 3 when not finite.
double lineSpacing(double stored);
// Rounded half away from zero, clamped to 10…24; `fallback` (12 or 11) when not finite.
double captionSize(double stored, double fallback);
// Clamped to 0…16; 4 when not finite.
double metadataSpacing(double stored);

struct Settings {
    QString fontName, referenceFontName, translationFontName;
    double lineSpacing = 3, metadataSpacing = 4, referenceSize = 12, translationSize = 11;
};
// The stored values read through the clamps (missing keys take their defaults).
Settings read(const UserDefaults& defaults);
}  // namespace HeaderBibleDisplay

}  // namespace qm
