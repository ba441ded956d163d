// Numbers found in the text: separators, telephone numbers, circled numerals, Korean money
// words and the change between two numbers.
#include "editing-engine/LocalEditingEngineSupport.h"

#include "foundation/LocaleFormatting.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qm::local_engine {

namespace {

// An optional sign, a comma-grouped or plain integer, an optional fraction.
const QString kNumberPattern = QStringLiteral("[-+]?(?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)(?:\\.[0-9]+)?");

const char16_t kCircled[] = u"①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳";   // 1 to 20, one unit each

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
    const int n = match.toInt(&ok);   // ASCII digits only; any other decimal digit stays as it is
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

QString koreanMoney(const QString& text) {
    const QString trimmed = text::trimmedWhitespaceAndNewlines(text);
    const auto pattern = compiled(QStringLiteral("^(?:₩\\s*)?(?:[0-9]+|[0-9]{1,3}(?:,[0-9]{3})+)(?:\\s*원)?$"));
    if (!pattern || !pattern->firstMatch(trimmed)) return text;
    int64_t value = 0;
    for (QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) continue;
        const int d = c.unicode() - u'0';
        if (value > (std::numeric_limits<int64_t>::max() - d) / 10) return text;   // does not fit 64 bits
        value = value * 10 + d;
    }
    return QStringLiteral("금 ") + koreanNumber(value) + QStringLiteral("원정 (₩") + text::formatGroupedInteger(value) +
           QLatin1Char(')');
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
    for (const QString& m : matches(text, kNumberPattern))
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

// A run of four or more digits, not a fraction's digits and not already grouped. A year is
// not an amount: four digits before "년", or starting or ending a numeric date ("2025-03-01",
// "2026. 9. 3.", "03/01/2025"), stay as written.
const QString kUngroupedNumber = QStringLiteral(
    "(?<![\\d,.])(?<![0-9]{1,2}[-/][0-9]{1,2}[-/])"
    "(?![0-9]{4}(?: ?년| ?[-./] ?[0-9]{1,2} ?[-./] ?[0-9]{1,2}(?![0-9])))[0-9]{4,}(?![\\d,])");

}  // namespace

QString applyNumberTool(LocalEditingTool tool, const QString& text) {
    using T = LocalEditingTool;
    switch (tool) {
    case T::addThousandsSeparators:
        return rewriteMatches(text, kUngroupedNumber, groupedByThree);
    case T::removeNumberSeparators:
        return rewriteMatches(text, QStringLiteral("(?<![\\d,])[0-9]{1,3}(?:,[0-9]{3})+(?![\\d,])"), withoutCommas);
    case T::normalizePhoneNumbers:
        return rewriteMatches(text, QStringLiteral("(?<!\\d)\\d(?:[ -]?\\d){8,10}(?![ -]?\\d)"), phoneNumber);
    case T::extractNumbers: {
        const QStringList found = matches(text, kNumberPattern);
        return found.isEmpty() ? text : found.join(QLatin1Char('\n'));
    }
    case T::arabicToCircled: return rewriteMatches(text, QStringLiteral("(?<!\\d)(?:[1-9]|1\\d|20)(?!\\d)"), circled);
    case T::circledToArabic: return circledToArabic(text);
    case T::koreanMoney: return koreanMoney(text);
    case T::changeAnalysis: return changeAnalysis(text);
    default: return text;
    }
}

}  // namespace qm::local_engine
