/*
 * Picks the form of a Korean particle from the sound that ends the preceding word. lastSound()
 * skips trailing spaces and closing marks, then branches on the last character left: Hangul is
 * solved by arithmetic on the code point, digits and Latin letters by small rule sets. particle()
 * turns the resulting Ending into text. Characters outside these groups, and words with nothing
 * left, count as ending in a vowel.
 */
#include "foundation/KoreanParticle.h"

namespace qm::korean {

namespace {

constexpr char16_t kHangulFirst = 0xAC00;
constexpr char16_t kHangulLast = 0xD7A3;
constexpr int kRieulFinal = 8;

bool isLatin(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isVowelLetter(QChar c) { return QStringLiteral("aeiou").contains(c.toLower()); }

Ending digitEnding(const QString& s, qsizetype last) {
    // Trailing zeros are read as the power of ten: 10 십, 100 백, 1000 천, 10000 만.
    qsizetype zeros = 0;
    qsizetype i = last;
    while (i >= 0 && s[i] == u'0') {
        ++zeros;
        --i;
    }
    // A nonzero digit before the zeros makes them a power of ten, as in 10 or 200. A lone 0 leaves
    // i at -1 and goes on to the switch, where it is read as 영.
    if (zeros > 0 && i >= 0 && s[i].isDigit()) return Ending::consonant;  // 십, 백, 천, 만
    switch (s[last].unicode()) {
    case u'0': return Ending::consonant;  // 영
    case u'1':
    case u'7':
    case u'8': return Ending::rieul;  // 일, 칠, 팔
    case u'3':
    case u'6': return Ending::consonant;  // 삼, 육
    default: return Ending::vowel;        // 이, 사, 오, 구
    }
}

Ending letterName(QChar c) {
    switch (c.toUpper().unicode()) {
    case u'L':
    case u'R': return Ending::rieul;  // 엘, 알
    case u'M':
    case u'N': return Ending::consonant;  // 엠, 엔
    default: return Ending::vowel;
    }
}

// Expects at least one letter, which lastSound() guarantees. The rules are spelling heuristics
// tried in order, and a word that matches none, such as Writer or Word, ends in a vowel.
Ending latinWordEnding(const QString& word) {
    const QString w = word.toLower();
    const qsizetype n = w.size();
    const QChar last = w[n - 1];
    // For a one-letter word this is a null QChar, which matches neither a vowel nor c.
    const QChar before = n >= 2 ? w[n - 2] : QChar();
    if (last == u'l' || w.endsWith(QLatin1String("le"))) return Ending::rieul;  // 엘, 구글
    if (last == u'm' || last == u'n' || w.endsWith(QLatin1String("me")) || w.endsWith(QLatin1String("ne")))
        return Ending::consonant;  // 줌, 폰, 홈
    // A stop after a vowel closes the syllable (맥, 웹, 챗); after a consonant it takes its
    // own vowel (호스트, 워드).
    if ((last == u'c' || last == u'k' || last == u'p' || last == u'b' || last == u't') && isVowelLetter(before))
        return Ending::consonant;
    if (last == u'k' && before == u'c') return Ending::consonant;  // 블랙
    return Ending::vowel;
}

}  // namespace

Ending lastSound(const QString& word) {
    qsizetype end = word.size() - 1;
    while (end >= 0 && (word[end].isSpace() || QStringLiteral(")]}\"'’”」』").contains(word[end]))) --end;
    if (end < 0) return Ending::vowel;
    const QChar c = word[end];
    if (c >= QChar(kHangulFirst) && c <= QChar(kHangulLast)) {
        // Syllables are laid out in blocks of 28, one for each final, with 0 meaning none. 말
        // (U+B9D0) is 3536 past the first, and 3536 % 28 = 8, so it ends in ㄹ; 강 gives 21, another
        // consonant.
        const int final = (c.unicode() - kHangulFirst) % 28;
        if (final == 0) return Ending::vowel;
        return final == kRieulFinal ? Ending::rieul : Ending::consonant;
    }
    if (c >= u'0' && c <= u'9') return digitEnding(word, end);
    if (isLatin(c)) {
        qsizetype start = end;
        while (start > 0 && isLatin(word[start - 1])) --start;
        const QString latin = word.mid(start, end - start + 1);
        // Only the last unbroken run of Latin letters is judged, so PDF is spelled out and ends as
        // the name of F does, while Zoom is read as a word.
        const bool abbreviation = latin == latin.toUpper();
        return abbreviation ? letterName(c) : latinWordEnding(latin);
    }
    return Ending::vowel;
}

QString particle(const QString& word, Particle p) {
    const Ending e = lastSound(word);
    const bool closed = e != Ending::vowel;
    switch (p) {
    case Particle::object: return closed ? QStringLiteral("을") : QStringLiteral("를");
    case Particle::subject: return closed ? QStringLiteral("이") : QStringLiteral("가");
    case Particle::topic: return closed ? QStringLiteral("은") : QStringLiteral("는");
    // The one particle that treats ㄹ like a vowel: 서울로, but 부산으로.
    case Particle::direction: return e == Ending::consonant ? QStringLiteral("으로") : QStringLiteral("로");
    case Particle::with: return closed ? QStringLiteral("과") : QStringLiteral("와");
    }
    return {};
}

}  // namespace qm::korean
