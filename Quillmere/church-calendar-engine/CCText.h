#pragma once
// How the calendar compares texts: canonically equivalent texts (composed and decomposed
// Hangul) are the same text, and texts order by the code points of their composed form.
#include <QString>

// The composed (NFC) form, the form under which texts are keyed and compared.
QString ccTextKey(const QString& s);
bool ccSameText(const QString& a, const QString& b);
// Ascending by Unicode code point of the composed forms; a prefix orders first.
bool ccTextLess(const QString& a, const QString& b);
