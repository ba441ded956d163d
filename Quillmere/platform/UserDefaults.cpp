/*
 * Gives typed access to property-list values and queues problems for a listener to collect. The
 * getters fetch through value() and check the type in typed(), so a missing key and a value of an
 * unsuitable type both come back as nullopt. reportProblem() appends to a mutex-guarded list and
 * then signals; takeProblems() drains that list.
 */
#include "platform/UserDefaults.h"

#include <utility>

namespace qm {

using plist::PlistType;

namespace {
template <class T, class F>
std::optional<T> typed(const std::optional<PlistValue>& v, PlistType type, F get) {
    if (!v || v->type() != type) return std::nullopt;
    return get(*v);
}
}  // namespace

std::vector<UserDefaults::Problem> UserDefaults::takeProblems() {
    std::lock_guard lock(m_problemsMutex);
    // Copying out and emptying happen under one lock, so a problem is handed over once and none
    // added meanwhile is lost.
    return std::exchange(m_problems, {});
}

void UserDefaults::reportProblem(Problem problem) {
    {
        std::lock_guard lock(m_problemsMutex);
        m_problems.push_back(std::move(problem));
    }
    // Emitted after the lock's scope ends, so a directly connected slot can call takeProblems()
    // from here.
    emit problemReported();
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const {
    return typed<bool>(value(key), PlistType::Bool, [](const PlistValue& v) { return v.toBool(); });
}

std::optional<int64_t> UserDefaults::integerValue(const QString& key) const {
    return typed<int64_t>(value(key), PlistType::Integer, [](const PlistValue& v) { return v.toInt(); });
}

std::optional<double> UserDefaults::realValue(const QString& key) const {
    const auto v = value(key);
    // A stored integer 3 reads as 3.0; the reverse does not hold, as integerValue() gives nullopt
    // for a real. Magnitudes above 2^53 may be rounded.
    if (v && v->type() == PlistType::Integer) return double(v->toInt());
    return typed<double>(v, PlistType::Real, [](const PlistValue& x) { return x.toReal(); });
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const {
    return typed<QString>(value(key), PlistType::String, [](const PlistValue& v) { return v.toString(); });
}

std::optional<QByteArray> UserDefaults::dataValue(const QString& key) const {
    return typed<QByteArray>(value(key), PlistType::Data, [](const PlistValue& v) { return v.toData(); });
}

std::optional<QDateTime> UserDefaults::dateValue(const QString& key) const {
    return typed<QDateTime>(value(key), PlistType::Date, [](const PlistValue& v) { return v.toDate(); });
}

std::optional<std::vector<PlistValue>> UserDefaults::arrayValue(const QString& key) const {
    return typed<std::vector<PlistValue>>(value(key), PlistType::Array,
                                          [](const PlistValue& v) { return v.items(); });
}

std::optional<UserDefaults::Domain> UserDefaults::dictionaryValue(const QString& key) const {
    return typed<Domain>(value(key), PlistType::Dictionary, [](const PlistValue& v) { return v.entries(); });
}

std::optional<QStringList> UserDefaults::stringArrayValue(const QString& key) const {
    const auto items = arrayValue(key);
    if (!items) return std::nullopt;
    QStringList out;
    for (const auto& item : *items) {
        // One element of another type voids the whole list, while an empty array gives an empty
        // list.
        if (item.type() != PlistType::String) return std::nullopt;
        out << item.toString();
    }
    return out;
}

// With before {a:1, b:2} and after {b:3, c:4}, the first loop finds b (changed) and c (added), the
// second a (removed), and sorting gives a, b, c. The second loop takes only keys absent from
// after, so no key is listed twice.
QStringList UserDefaults::changedKeys(const Domain& before, const Domain& after) {
    QStringList keys;
    for (const auto& [key, value] : after) {
        const auto it = before.find(key);
        if (it == before.end() || !(it->second == value)) keys << key;
    }
    for (const auto& [key, value] : before)
        if (!after.count(key)) keys << key;
    keys.sort();
    return keys;
}

}  // namespace qm
