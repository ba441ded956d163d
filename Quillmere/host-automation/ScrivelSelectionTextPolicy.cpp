/*
 * Compares a copied selection with the expected text, either unit for unit or as two lists of
 * words cut at whitespace.
 */
#include "host-automation/ScrivelSelectionTextPolicy.h"

#include "foundation/Text.h"
#include <QStringList>

namespace qm {

namespace {

// A word is pushed only when it is not empty, so leading, trailing and repeated whitespace leaves
// no empty entries: " a  b" gives "a" and "b".
QStringList words(const QString& s) {
    QStringList out;
    QString current;
    for (qsizetype i = 0; i < s.size();) {
        // A valid surrogate pair is tested as one code point and moves i by 2; an unpaired half
        // counts as one unit.
        const char32_t c = s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()
                               ? QChar::surrogateToUcs4(s.at(i), s.at(i + 1))
                               : char32_t(s.at(i).unicode());
        const qsizetype width = c > 0xFFFF ? 2 : 1;
        if (text::isWhitespaceOrNewline(c)) {
            if (!current.isEmpty()) out.push_back(std::exchange(current, QString()));
        } else {
            current += s.mid(i, width);
        }
        i += width;
    }
    if (!current.isEmpty()) out.push_back(current);
    return out;
}

}  // namespace

bool matches(ScrivelSelectionTextPolicy policy, const QString& copied, const QString& expected) {
    if (policy == ScrivelSelectionTextPolicy::exact) return copied == expected;
    const QStringList want = words(expected);
    return !want.isEmpty() && words(copied) == want;
}

}  // namespace qm
