#pragma once
// The sermons' printed form: bare Roman-numeral section lines become chapter headings.
#include <QString>

namespace qm {

struct CorwellReadingFormatter {
    CorwellReadingFormatter() = delete;
    // Every line holding only a well-formed Roman numeral (ASCII capitals or the number
    // forms U+2160…U+217F, with tabs and spaces around) gets "<numeral장>" in place of
    // its letters; everything else, line ends included, stays as it is.
    static QString renderedBody(const QString& text);
};

}  // namespace qm
