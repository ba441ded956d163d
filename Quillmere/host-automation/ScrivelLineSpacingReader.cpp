/*
 * Finds the line-spacing percent by two independent routes. currentPercent takes the focused
 * window, or the window list when that cannot be read, and findPercent walks it depth first,
 * handing each child list it reads to percentFromSiblingControls. percentAtInsertionPoint instead
 * asks the editor for a text attribute and parses the string with percentFromTextAttribute. The
 * walk drops numbers outside 50 to 500, while the attribute route clamps positive ones into that
 * range. Failed reads count as missing data and raise no error here.
 */
#include "host-automation/ScrivelLineSpacingReader.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace qm {
namespace {

// Matched by case-sensitive substring search against lower-cased text, so entries must be lower
// case.
const QStringList kLineSpacingKeywords = {QStringLiteral("줄간격"), QStringLiteral("줄 간격"),
                                          QStringLiteral("line spacing"), QStringLiteral("linespacing")};
const QStringList kMarginKeywords = {QStringLiteral("왼쪽 여백"), QStringLiteral("left margin"),
                                     QStringLiteral("문단 여백"), QStringLiteral("paragraph indent")};
// These words veto a field even when the others match: a zoom box can have the same shape and a
// value in the same range.
const QStringList kZoomKeywords = {QStringLiteral("확대/축소"), QStringLiteral("확대 축소"),
                                   QStringLiteral("화면 배율"), QStringLiteral("zoom")};

// A number read as text the way the host's own number objects print themselves.
QString numberString(const AxValue& v) {
    switch (v.kind()) {
    case AxValue::Kind::Integer: return QString::number(v.toInteger());
    case AxValue::Kind::Real: return QString::number(v.toReal(), 'g', QLocale::FloatingPointShortest);
    case AxValue::Kind::Boolean: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: return {};
    }
}

bool isNumber(const AxValue& v) {
    return v.kind() == AxValue::Kind::Integer || v.kind() == AxValue::Kind::Real || v.kind() == AxValue::Kind::Boolean;
}

// A string, or a number as its text; anything else is unreadable.
std::optional<QString> axString(Accessibility& ax, const AxElement& e, const QString& attribute) {
    const auto v = ax.attribute(e, attribute);
    if (!v) return std::nullopt;
    if (v->kind() == AxValue::Kind::String) return v->toString();
    if (isNumber(*v)) return numberString(*v);
    return std::nullopt;
}

// False only when readable as a number whose truth value is false.
bool flag(Accessibility& ax, const AxElement& e, const QString& attribute) {
    const auto v = ax.attribute(e, attribute);
    // An element that does not publish the attribute stays in the running; only an explicit no
    // removes it.
    if (!v) return true;
    switch (v->kind()) {
    case AxValue::Kind::Boolean: return v->toBool();
    case AxValue::Kind::Integer: return v->toInteger() != 0;
    case AxValue::Kind::Real: return v->toReal() != 0;
    default: return true;
    }
}

bool shown(Accessibility& ax, const AxElement& e) { return flag(ax, e, ax::attr::Visible); }
bool usable(Accessibility& ax, const AxElement& e) { return flag(ax, e, ax::attr::Enabled); }

bool hasRole(Accessibility& ax, const AxElement& e, const QString& role) { return axString(ax, e, ax::attr::Role) == role; }

bool containsAny(const QString& text, const QStringList& words) {
    return std::any_of(words.begin(), words.end(), [&](const QString& w) { return text.contains(w); });
}

std::vector<AxElement> children(Accessibility& ax, const AxElement& e) {
    return ax.elementListAttribute(e, ax::attr::Children).optional().value_or(std::vector<AxElement>{});
}

// Digits (any numeric character), "." and "," kept, "," read as ".".
std::optional<double> fieldNumber(const QString& value) {
    QString kept;
    for (const QChar c : value)
        if (c.isNumber() || c == '.' || c == ',') kept += (c == ',' ? QChar('.') : c);
    bool ok = false;
    const double number = kept.toDouble(&ok);
    if (!ok) return std::nullopt;
    return number;
}

// Tests an element's children as a group before entering any of them, so a match near the top wins
// over a deeper one in the same branch. visited is shared by the whole walk and bounds it together
// with the depth.
std::optional<double> findPercent(Accessibility& ax, const AxElement& element, int depth, int& visited) {
    if (depth > ScrivelLineSpacingReader::kMaximumDepth || visited >= ScrivelLineSpacingReader::kMaximumVisits)
        return std::nullopt;
    ++visited;
    const auto kids = children(ax, element);
    if (auto percent = ScrivelLineSpacingReader::percentFromSiblingControls(ax, kids)) return percent;
    for (const auto& child : kids) {
        if (auto percent = findPercent(ax, child, depth + 1, visited)) return percent;
        if (visited >= ScrivelLineSpacingReader::kMaximumVisits) break;
    }
    return std::nullopt;
}

}  // namespace

// Looks for the field first, then for its companions among the next five siblings, then for the
// naming words around it. The first field to pass all three wins.
std::optional<double> ScrivelLineSpacingReader::percentFromSiblingControls(Accessibility& ax,
                                                                           const std::vector<AxElement>& s) {
    const int n = int(s.size());
    if (n < 4) return std::nullopt;
    for (int i = 0; i < n; ++i) {
        const AxElement& candidate = s[size_t(i)];
        if (!hasRole(ax, candidate, ax::role::TextField) || !shown(ax, candidate) || !usable(ax, candidate)) continue;
        const auto value = axString(ax, candidate, ax::attr::Value);
        if (!value) continue;
        const auto number = fieldNumber(*value);
        if (!number || *number < 50 || *number > 500) continue;

        // end is exclusive: with i = 2 and n = 20 it is 8, so siblings 3 to 7 are examined.
        const int end = std::min(i + 6, n);
        if (i + 1 >= end) continue;
        bool percentLabel = false, popUp = false, stepper = false;
        for (int k = i + 1; k < end; ++k) {
            const AxElement& e = s[size_t(k)];
            if (shown(ax, e) && hasRole(ax, e, ax::role::StaticText)) {
                const auto label = axString(ax, e, ax::attr::Value);
                if (label && label->trimmed() == QStringLiteral("%")) percentLabel = true;
            }
        }
        for (int k = i + 1; k < end; ++k) {
            const AxElement& e = s[size_t(k)];
            if (shown(ax, e) && usable(ax, e) && hasRole(ax, e, ax::role::PopUpButton)) popUp = true;
        }
        for (int k = i + 1; k < end; ++k) {
            const AxElement& e = s[size_t(k)];
            if (shown(ax, e) && usable(ax, e) && hasRole(ax, e, ax::role::Incrementor)) stepper = true;
        }
        if (!percentLabel || !popUp || !stepper) continue;

        QStringList words;
        // Words come from up to eight siblings before the field through the last companion slot,
        // the field included; for i = 3 the range starts at 0.
        for (int k = std::max(i - 8, 0); k < end; ++k) {
            const AxElement& e = s[size_t(k)];
            if (!shown(ax, e) || !usable(ax, e)) continue;
            for (const auto& attribute : {ax::attr::Title, ax::attr::Description, ax::attr::Help, ax::attr::Identifier,
                                          ax::attr::Value})
                if (auto text = axString(ax, e, attribute)) words << *text;
        }
        // Joining with spaces lets a keyword match across two neighbouring texts, such as "Line"
        // and "Spacing".
        const QString context = words.join(' ').toLower();
        // Only this field is dropped; a later one in the group can still qualify.
        if (containsAny(context, kZoomKeywords)) continue;
        if (containsAny(context, kLineSpacingKeywords) || containsAny(context, kMarginKeywords)) return *number;
    }
    return std::nullopt;
}

std::optional<double> ScrivelLineSpacingReader::currentPercent(Accessibility& ax, int64_t pid) {
    const AxElement app = ax.applicationElement(pid);
    if (app.isNull()) return std::nullopt;
    std::vector<AxElement> windows;
    // A readable focused window is the only one searched: if it holds no match, the other windows
    // are not tried.
    if (auto focused = ax.elementAttribute(app, ax::attr::FocusedWindow); focused.hasValue())
        windows.push_back(*focused);
    else
        windows = ax.elementListAttribute(app, ax::attr::Windows).optional().value_or(std::vector<AxElement>{});

    // One budget for all windows, so a large first window can leave nothing for the rest.
    int visited = 0;
    for (const auto& window : windows) {
        if (auto percent = findPercent(ax, window, 0, visited)) return percent;
        if (visited >= kMaximumVisits) break;
    }
    return std::nullopt;
}

std::optional<double> ScrivelLineSpacingReader::percentFromTextAttribute(const QString& value) {
    QString text = value.trimmed();
    if (!text.endsWith(u'%')) return std::nullopt;
    text.chop(1);
    text = text.trimmed();
    // Digits, and at most one decimal separator between digits; nothing else.
    int separators = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9') continue;
        // Both neighbours must exist, so ".5" and "5." fail, and the counter stops "1.2.3" at its
        // second separator.
        if ((c == u'.' || c == u',') && i > 0 && i + 1 < text.size() && ++separators == 1) continue;
        return std::nullopt;
    }
    if (text.isEmpty() || text.size() > 16) return std::nullopt;
    text.replace(u',', u'.');
    bool ok = false;
    const double percent = text.toDouble(&ok);
    // Zero must be refused before the clamp, which would turn it into 50.
    if (!ok || !(percent > 0)) return std::nullopt;
    return std::clamp(percent, 50.0, 500.0);
}

std::optional<double> ScrivelLineSpacingReader::percentAtInsertionPoint(Accessibility& ax, const AxElement& editor,
                                                                        int64_t index, const QString& attribute) {
    if (editor.isNull() || index < 0) return std::nullopt;
    for (const int64_t at : {index, index - 1}) {
        if (at < 0) break;
        const auto value = ax.parameterizedAttribute(editor, ax::param::TextAttributeAtIndex,
                                                     AxValue::list({AxValue::string(attribute), AxValue::integer(at)}));
        if (!value || value->kind() != AxValue::Kind::String) continue;
        // The first string ends the search even if it is no percent; only a missing or non-string
        // value moves on to the character before.
        return percentFromTextAttribute(value->toString());
    }
    return std::nullopt;
}

}  // namespace qm
