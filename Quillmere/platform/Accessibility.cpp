/*
 * Builds kind-tagged values and turns raw attribute reads into missing, malformed or present. Each
 * factory sets the kind together with its own payload and leaves the other payloads at their
 * defaults. The typed reads all go through the virtual attribute(), called once per read, so a
 * backend supplies just that and the strict kind checks stay the same for every backend.
 */
#include "platform/Accessibility.h"

namespace qm {

AxValue AxValue::string(QString s) {
    AxValue v;
    v.m_kind = Kind::String;
    v.m_string = std::move(s);
    return v;
}
AxValue AxValue::integer(int64_t i) {
    AxValue v;
    v.m_kind = Kind::Integer;
    v.m_integer = i;
    return v;
}
AxValue AxValue::real(double d) {
    AxValue v;
    v.m_kind = Kind::Real;
    v.m_real = d;
    return v;
}
AxValue AxValue::boolean(bool b) {
    AxValue v;
    v.m_kind = Kind::Boolean;
    v.m_bool = b;
    return v;
}
AxValue AxValue::element(AxElement e) {
    AxValue v;
    v.m_kind = Kind::Element;
    v.m_element = std::move(e);
    return v;
}
AxValue AxValue::range(int64_t location, int64_t length) {
    AxValue v;
    v.m_kind = Kind::Range;
    v.m_range = {location, length};
    return v;
}
AxValue AxValue::point(double x, double y) {
    AxValue v;
    v.m_kind = Kind::Point;
    v.m_point = {x, y};
    return v;
}
AxValue AxValue::size(double width, double height) {
    AxValue v;
    v.m_kind = Kind::Size;
    v.m_size = {width, height};
    return v;
}
AxValue AxValue::list(std::vector<AxValue> items) {
    AxValue v;
    v.m_kind = Kind::List;
    v.m_items = std::move(items);
    return v;
}
// Null elements are wrapped too, but elementListAttribute() reports a list holding one as
// malformed.
AxValue AxValue::elements(const std::vector<AxElement>& items) {
    std::vector<AxValue> values;
    values.reserve(items.size());
    for (const auto& e : items) values.push_back(element(e));
    return list(std::move(values));
}

namespace {
// Kinds are compared without conversion, so an integer 1 read as a Boolean is malformed. The take
// function runs only after the kind has matched, so it never picks up another kind's default
// payload.
template <class T, class F>
AxRead<T> typed(const std::optional<AxValue>& v, AxValue::Kind kind, F take) {
    if (!v) return AxRead<T>::missing();
    if (v->kind() != kind) return AxRead<T>::malformed();
    return AxRead<T>::value(take(*v));
}
}  // namespace

AxRead<QString> Accessibility::stringAttribute(const AxElement& element, const QString& name) {
    return typed<QString>(attribute(element, name), AxValue::Kind::String, [](const AxValue& v) { return v.toString(); });
}

AxRead<bool> Accessibility::boolAttribute(const AxElement& element, const QString& name) {
    return typed<bool>(attribute(element, name), AxValue::Kind::Boolean, [](const AxValue& v) { return v.toBool(); });
}

AxRead<int64_t> Accessibility::integerAttribute(const AxElement& element, const QString& name) {
    return typed<int64_t>(attribute(element, name), AxValue::Kind::Integer, [](const AxValue& v) { return v.toInteger(); });
}

AxRead<AxElement> Accessibility::elementAttribute(const AxElement& element, const QString& name) {
    auto v = attribute(element, name);
    // A null element means there is nothing there, so it counts as missing rather than malformed,
    // and a present value is never null.
    if (v && v->kind() == AxValue::Kind::Element && v->toElement().isNull()) return AxRead<AxElement>::missing();
    return typed<AxElement>(v, AxValue::Kind::Element, [](const AxValue& x) { return x.toElement(); });
}

AxRead<std::vector<AxElement>> Accessibility::elementListAttribute(const AxElement& element, const QString& name) {
    using R = AxRead<std::vector<AxElement>>;
    auto v = attribute(element, name);
    if (!v) return R::missing();
    // An empty list passes this check and comes back as a present, empty vector, which differs
    // from missing.
    if (v->kind() != AxValue::Kind::List) return R::malformed();
    std::vector<AxElement> out;
    out.reserve(v->items().size());
    for (const auto& item : v->items()) {
        // One wrong item spoils the whole read: of three items with a string in the middle, none
        // is returned. Skipping it would shift the positions of the later elements unnoticed.
        if (item.kind() != AxValue::Kind::Element || item.toElement().isNull()) return R::malformed();
        out.push_back(item.toElement());
    }
    return R::value(std::move(out));
}

AxRead<AxRange> Accessibility::rangeAttribute(const AxElement& element, const QString& name) {
    return typed<AxRange>(attribute(element, name), AxValue::Kind::Range, [](const AxValue& v) { return v.toRange(); });
}

}  // namespace qm
