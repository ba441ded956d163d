// Numbers found in the text: separators, telephone numbers, circled numerals, Korean money
// words and the change between two numbers.
#include "editing-engine/LocalEditingEngineSupport.h"

#include "foundation/LocaleFormatting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace qm::local_engine {

namespace {

// An optional sign, a comma-grouped or plain integer, an optional fraction.
const QString kNumberPattern = QStringLiteral("[-+]?(?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)(?:\\.[0-9]+)?");

// A Korean telephone number: nine to eleven digits after a 0-led area or mobile prefix, each
// optionally after one space or hyphen, not joined to other digits.
const QString kTelephoneNumber = QStringLiteral("(?<!\\d)(?<!\\d[ -])0[1-9](?:[ -]?\\d){7,9}(?![ -]?\\d)");

// An amount of money: plain or correctly grouped digits; a 0-led digit string is not one.
const QString kAmount = QStringLiteral("(?:[1-9][0-9]{0,2}(?:,[0-9]{3})+|[1-9][0-9]*|0)");
const QString kWonSigns = QStringLiteral("[₩￦]");  // the won sign and the full-width one Korean input types

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

qsizetype asciiDigitsEnd(const QString& t, qsizetype i) {
    while (i < t.size() && isAsciiDigit(t[i])) ++i;
    return i;
}

qsizetype afterOneSpace(const QString& t, qsizetype i) { return i < t.size() && t[i] == QLatin1Char(' ') ? i + 1 : i; }

// Whether the character at i is one of `marks`.
template <char16_t... marks> bool isAt(const QString& t, qsizetype i) {
    return i < t.size() && ((t[i].unicode() == marks) || ...);
}

// The end of a date that starts with the digit run [a, b), or -1. Dates: the year first
// ("2025-03-01", "2026. 9. 3.": four digits not after a digit, comma or full stop, then one or
// two digits twice, each after "-", "." or "/" with a space allowed on either side); the year
// last ("03/01/2025", "1-2-2025"); four digits before 년; one or two digits before 월, with
// the day before 일 after it. A space may stand before 년, 월 and 일 and after 월.
qsizetype dateEnd(const QString& t, qsizetype a, qsizetype b) {
    const qsizetype length = b - a;
    if (length == 4 && (a == 0 || !(t[a - 1].isDigit() || t[a - 1] == QLatin1Char(',') || t[a - 1] == QLatin1Char('.')))) {
        qsizetype p = afterOneSpace(t, b);
        if (isAt<u'년'>(t, p)) return p + 1;
        if (isAt<u'-', u'.', u'/'>(t, p)) {
            p = afterOneSpace(t, p + 1);
            const qsizetype month = asciiDigitsEnd(t, p);
            qsizetype q = afterOneSpace(t, month);
            if (month - p >= 1 && month - p <= 2 && isAt<u'-', u'.', u'/'>(t, q)) {
                q = afterOneSpace(t, q + 1);
                const qsizetype day = asciiDigitsEnd(t, q);
                if (day - q >= 1 && day - q <= 2) return day;
            }
        }
    }
    if (length > 2) return -1;
    if (isAt<u'-', u'/'>(t, b)) {
        const qsizetype middle = asciiDigitsEnd(t, b + 1);
        if (middle - b - 1 >= 1 && middle - b - 1 <= 2 && isAt<u'-', u'/'>(t, middle) &&
            asciiDigitsEnd(t, middle + 1) - middle - 1 == 4)
            return middle + 5;
    }
    const qsizetype month = afterOneSpace(t, b);
    if (!isAt<u'월'>(t, month)) return -1;
    const qsizetype p = afterOneSpace(t, month + 1);
    const qsizetype day = asciiDigitsEnd(t, p);
    const qsizetype mark = afterOneSpace(t, day);
    if (day - p >= 1 && day - p <= 2 && isAt<u'일'>(t, mark)) return mark + 1;
    return month + 1;
}

// Whether the range, a number found in the text, is (part of) a date. Written out rather than
// as a regular expression so that it costs nothing where no mark of a date stands beside the
// number, and only a short look back where one does.
bool inDate(const QString& t, text::Utf16Range r) {
    const auto marks = [&](qsizetype i) { return isAt<u'-', u'.', u'/', u'년', u'월', u'일'>(t, i); };
    const bool marked = (r.location > 0 && marks(r.location - 1)) ||
                        (r.location > 1 && t[r.location - 1] == QLatin1Char(' ') && marks(r.location - 2)) ||
                        marks(r.end()) || marks(afterOneSpace(t, r.end()));
    if (!marked) return false;
    constexpr qsizetype kLongestDate = 14;  // "2026 . 09 . 09"
    for (qsizetype i = std::max<qsizetype>(0, r.location - kLongestDate); i < r.end();) {
        if (!isAsciiDigit(t[i])) {
            ++i;
            continue;
        }
        const qsizetype b = asciiDigitsEnd(t, i);
        if ((i == 0 || !isAsciiDigit(t[i - 1])) && dateEnd(t, i, b) > r.location) return true;
        i = b;
    }
    return false;
}

// Each match of `pattern` rewritten, unless it is in a date or `stays` holds for its range;
// the text unchanged when the pattern does not compile.
template <class Rewrite, class Stays>
QString rewriteNumbers(const QString& text, const QString& pattern, Rewrite rewrite, Stays stays) {
    const auto regex = compiled(pattern);
    if (!regex) return text;
    return regex->replaceEach(text, [&](const text::RegexMatch& m) {
        QString written = m.captured(text);
        if (inDate(text, m.range) || stays(m.range)) return written;
        return rewrite(written);
    });
}

// The numbers of the text as written, outside dates. A hyphen or plus right after a letter or
// digit joins ("3-5절", "A-5"): it is no sign, and the number starts after it.
QStringList numbersOutsideDates(const QString& text) {
    QStringList out;
    const auto regex = compiled(kNumberPattern);
    if (!regex) return out;
    for (const text::RegexMatch& m : regex->allMatches(text)) {
        text::Utf16Range number = m.range;
        const qsizetype at = number.location;
        const QChar first = text[at];
        if ((first == QLatin1Char('-') || first == QLatin1Char('+')) && at > 0) {
            char32_t before = text[at - 1].unicode();
            if (text[at - 1].isLowSurrogate() && at > 1 && text[at - 2].isHighSurrogate())
                before = QChar::surrogateToUcs4(text[at - 2], text[at - 1]);
            if (QChar::isLetter(before) || QChar::isNumber(before)) number = {at + 1, number.length - 1};
        }
        if (!inDate(text, number)) out.append(text.mid(number.location, number.length));
    }
    return out;
}

// Whether the digit run [a, b) is one of three or more digit groups joined by single hyphens:
// an account, telephone or registration number.
bool inHyphenatedCode(const QString& t, qsizetype a, qsizetype b) {
    int groups = 1;
    for (qsizetype p = a; groups < 3 && p >= 2 && t[p - 1] == QLatin1Char('-') && isAsciiDigit(t[p - 2]); ++groups)
        for (p -= 1; p > 0 && isAsciiDigit(t[p - 1]);) --p;
    for (qsizetype p = b; groups < 3 && p + 1 < t.size() && t[p] == QLatin1Char('-') && isAsciiDigit(t[p + 1]); ++groups)
        p = asciiDigitsEnd(t, p + 1);
    return groups >= 3;
}

// Whether the digit run [a, b) belongs to a telephone number as the telephone tool reads one:
// its digits joined by single spaces or hyphens make one.
bool inTelephoneNumber(const QString& t, qsizetype a, qsizetype b) {
    constexpr qsizetype kLongest = 21;  // eleven digits and ten separators
    const auto joined = [&](qsizetype i) { return t[i] == QLatin1Char(' ') || t[i] == QLatin1Char('-'); };
    qsizetype s = a, e = b;
    while (s > 0 && e - s <= kLongest && (t[s - 1].isDigit() || (s >= 2 && joined(s - 1) && t[s - 2].isDigit()))) --s;
    while (e < t.size() && e - s <= kLongest && (t[e].isDigit() || (e + 1 < t.size() && joined(e) && t[e + 1].isDigit())))
        ++e;
    if (e - s > kLongest || t[s] != QLatin1Char('0')) return false;
    const auto telephone = compiled(kTelephoneNumber);
    return telephone && telephone->matchesWhole(t.mid(s, e - s));
}

const char16_t kCircled[] = u"①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳";  // 1 to 20, one unit each

QString withoutCommas(QString s) { return s.remove(QLatin1Char(',')); }

QString groupedByThree(const QString& digits) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

QString phoneNumber(const QString& match) {
    QString digits;
    for (QChar c : match)
        if (c != QLatin1Char(' ') && c != QLatin1Char('-')) digits += c;
    const bool seoul = digits.startsWith(QStringLiteral("02"));
    qsizetype area = 0, middle = 0;
    if (seoul && digits.size() == 9) area = 2, middle = 3;
    else if (seoul && digits.size() == 10) area = 2, middle = 4;
    else if (digits.size() == 10) area = 3, middle = 3;
    else if (digits.size() == 11) area = 3, middle = 4;
    else return match;
    return digits.left(area) + QLatin1Char('-') + digits.mid(area, middle) + QLatin1Char('-') + digits.right(4);
}

QString circled(const QString& match) {
    bool ok = false;
    const int n = match.toInt(&ok);  // ASCII digits only; any other decimal digit stays as it is
    if (!ok || n < 1 || n > 20) return match;
    return QString(QChar(kCircled[n - 1]));
}

// Only a circled numeral that stands alone as a character is turned into digits.
QString circledToArabic(const QString& text) {
    QString out;
    qsizetype copied = 0;
    std::optional<GraphemeBoundaries> boundaries;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < kCircled[0] || u > kCircled[19]) continue;
        if (!boundaries) boundaries.emplace(text);
        if (!boundaries->isBoundary(i) || !boundaries->isBoundary(i + 1)) continue;
        if (out.isNull()) out.reserve(text.size() + 16);
        out += QStringView(text).mid(copied, i - copied);
        out += QString::number(u - kCircled[0] + 1);
        copied = i + 1;
    }
    if (copied == 0) return text;
    out += QStringView(text).mid(copied);
    return out;
}

// Korean numerals of a non-negative integer: four-digit groups with 만, 억, 조, 경; a 1 before
// 십, 백 or 천 is not written; groups of zero are skipped.
QString koreanNumber(int64_t value) {
    static const char16_t* const digits[] = {u"", u"일", u"이", u"삼", u"사", u"오", u"육", u"칠", u"팔", u"구"};
    static const char16_t* const units[] = {u"", u"십", u"백", u"천"};
    static const char16_t* const groups[] = {u"", u"만", u"억", u"조", u"경"};
    if (value == 0) return QStringLiteral("영");
    if (value < 0) return QString();
    QString out;
    for (int g = 0; value > 0; ++g, value /= 10000) {
        int64_t group = value % 10000;
        if (group == 0) continue;
        QString part;
        for (int p = 0; p < 4; ++p, group /= 10) {
            const int d = int(group % 10);
            if (d == 0) continue;
            const QString word = (d == 1 && p > 0) ? QString() : QString::fromUtf16(digits[d]);
            part.prepend(word + QString::fromUtf16(units[p]));
        }
        out.prepend(part + QString::fromUtf16(groups[g]));
    }
    return out;
}

// "금 … 원정 (₩…)" for the digits of an amount; none when they do not fit 64 bits.
std::optional<QString> moneyWords(const QString& amount) {
    int64_t value = 0;
    for (QChar c : amount) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) continue;
        const int d = c.unicode() - u'0';
        if (value > (std::numeric_limits<int64_t>::max() - d) / 10) return std::nullopt;
        value = value * 10 + d;
    }
    return QStringLiteral("금 ") + koreanNumber(value) + QStringLiteral("원정 (₩") + text::formatGroupedInteger(value) +
           QLatin1Char(')');
}

// A selection that is one amount becomes its money words alone. In a longer text, each amount
// after a won sign does (a "원" right after it goes with it), except the figure these words
// already carry; a number without the sign may be anything ("5원칙"), so it stays.
QString koreanMoney(const QString& text) {
    const QString trimmed = text::trimmedWhitespaceAndNewlines(text);
    const auto whole =
        compiled(QStringLiteral("^(?:") + kWonSigns + QStringLiteral("\\s*)?") + kAmount + QStringLiteral("(?:\\s*원)?$"));
    if (!whole) return text;
    if (whole->firstMatch(trimmed)) return moneyWords(trimmed).value_or(text);
    if (!text.contains(u'₩') && !text.contains(u'￦')) return text;
    const auto marked = compiled(QStringLiteral("(?<!원정 \\()") + kWonSigns + QStringLiteral("\\s*") + kAmount +
                                 QStringLiteral("(?![0-9]|[.,][0-9])원?"));
    if (!marked) return text;
    return marked->replaceEach(text, [&](const text::RegexMatch& m) {
        const QString written = m.captured(text);
        return moneyWords(written).value_or(written);
    });
}

// A decimal number independent of the locale: sign, digits, optional fraction.
std::optional<double> parsedNumber(const QString& s) {
    QByteArray bytes = s.toLatin1();
    if (bytes.startsWith('+')) bytes.remove(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value,
                                              std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Too large is infinite; too small to tell from zero is zero.
        const qsizetype point = bytes.indexOf('.');
        const QByteArray whole = point < 0 ? bytes : bytes.left(point);
        const bool large = whole.contains('1') || whole.contains('2') || whole.contains('3') || whole.contains('4') ||
                           whole.contains('5') || whole.contains('6') || whole.contains('7') || whole.contains('8') ||
                           whole.contains('9');
        return large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (error != std::errc() || end != bytes.constData() + bytes.size()) return std::nullopt;
    return value;
}

QString decimal(double x) { return text::formatDecimal(x, 2); }

QString changeAnalysis(const QString& text) {
    std::vector<double> numbers;
    for (const QString& m : numbersOutsideDates(text))
        if (const auto value = parsedNumber(withoutCommas(m))) numbers.push_back(*value);
    if (numbers.size() != 2 || !std::isfinite(numbers[0]) || !std::isfinite(numbers[1])) return text;
    const double base = numbers[0], value = numbers[1];
    const double change = value - base;
    if (!std::isfinite(change)) return text;
    QString rate = QStringLiteral("계산 불가");
    if (base != 0) {
        const double r = change / base * 100;
        if (std::isfinite(r)) rate = QString::asprintf("%+.1f%%", r);
    }
    return QStringLiteral("기준: ") + decimal(base) + QStringLiteral("\n변경: ") + decimal(value) +
           QStringLiteral("\n증감: ") + (change >= 0 ? QStringLiteral("+") : QString()) + decimal(change) +
           QStringLiteral("\n증감률: ") + rate;
}

// A run of four or more digits, not a fraction's digits, not already grouped and not 0-led.
const QString kUngroupedNumber = QStringLiteral("(?<![\\d,.])(?!0)[0-9]{4,}(?![\\d,])");

// Long digit runs that are not amounts: besides dates, telephone and account numbers.
QString addThousandsSeparators(const QString& text) {
    return rewriteNumbers(text, kUngroupedNumber, groupedByThree, [&](text::Utf16Range r) {
        return inHyphenatedCode(text, r.location, r.end()) || inTelephoneNumber(text, r.location, r.end());
    });
}

}  // namespace

QString applyNumberTool(LocalEditingTool tool, const QString& text) {
    using T = LocalEditingTool;
    switch (tool) {
    case T::addThousandsSeparators: return addThousandsSeparators(text);
    case T::removeNumberSeparators:
        return rewriteMatches(text, QStringLiteral("(?<![\\d,])[1-9][0-9]{0,2}(?:,[0-9]{3})+(?![\\d,])"), withoutCommas);
    case T::normalizePhoneNumbers: return rewriteMatches(text, kTelephoneNumber, phoneNumber);
    case T::extractNumbers: {
        const QStringList found = numbersOutsideDates(text);
        return found.isEmpty() ? text : found.join(QLatin1Char('\n'));
    }
    case T::arabicToCircled:
        return rewriteNumbers(text, QStringLiteral("(?<!\\d)(?:[1-9]|1\\d|20)(?!\\d)"), circled,
                              [](text::Utf16Range) { return false; });
    case T::circledToArabic: return circledToArabic(text);
    case T::koreanMoney: return koreanMoney(text);
    case T::changeAnalysis: return changeAnalysis(text);
    default: return text;
    }
}

}  // namespace qm::local_engine
