#include "CCText.h"
#include "foundation/Text.h"
#include <algorithm>

namespace {
// Below U+0300 there are no combining marks and every character is already composed,
// which covers the ASCII identifiers that make up nearly every key.
bool composedForSure(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0x300) return false;
    return true;
}
}  // namespace

QString ccTextKey(const QString& s) { return composedForSure(s) ? s : qm::text::nfc(s); }

bool ccSameText(const QString& a, const QString& b) {
    if (a == b) return true;
    if (composedForSure(a) && composedForSure(b)) return false;
    return ccTextKey(a) == ccTextKey(b);
}

bool ccTextLess(const QString& a, const QString& b) {
    const QString x = ccTextKey(a), y = ccTextKey(b);
    // UTF-16 order differs from code-point order only where a surrogate meets U+E000..U+FFFF.
    const auto xs = x.toUcs4(), ys = y.toUcs4();
    return std::lexicographical_compare(xs.begin(), xs.end(), ys.begin(), ys.end());
}
