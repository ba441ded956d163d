#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

// Helpers many test files use, defined once: the files of a test program are compiled in
// batches, where a second copy in another file would be a redefinition.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Text from a UTF-8 or UTF-16 literal.
inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }
inline QString u(const char8_t* utf8) { return QString::fromUtf8(reinterpret_cast<const char*>(utf8)); }
inline QString q(const char* utf8) { return QString::fromUtf8(utf8); }
inline QString q(const char8_t* utf8) { return QString::fromUtf8(reinterpret_cast<const char*>(utf8)); }
inline QString q(const char16_t* utf16) { return QString::fromUtf16(utf16); }

namespace qm::test {
// Folder of the area's small fixture files (tests/<area>/fixtures); inline so the
// path comes from the test program that includes it.
inline QString fixturePath(const QString& relative) {
#ifdef QM_TEST_FIXTURES
    return QStringLiteral(QM_TEST_FIXTURES) + "/" + relative;
#else
    return relative;
#endif
}
inline QByteArray readFixture(const QString& relative) {
    QFile f(fixturePath(relative));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The value of an optional (or the object behind a pointer) a test expects to be there. An
// empty one ends that test as a failure naming the expression, where * or -> would read past it
// and end the whole program. Use it through QM_VALUE(expression).
struct MissingValue : std::logic_error {
    using std::logic_error::logic_error;
};
template <class T> const T& presentValue(const std::optional<T>& o, const char* what) {
    if (!o) throw MissingValue(std::string(what) + " holds no value");
    return *o;
}
template <class T> T& presentValue(std::optional<T>& o, const char* what) {
    if (!o) throw MissingValue(std::string(what) + " holds no value");
    return *o;
}
template <class T> T presentValue(std::optional<T>&& o, const char* what) {
    if (!o) throw MissingValue(std::string(what) + " holds no value");
    return std::move(*o);
}
template <class T> T& presentValue(T* p, const char* what) {
    if (!p) throw MissingValue(std::string(what) + " is null");
    return *p;
}
// The entry a look-up in a map-like container (std::map, PasteboardItem) is expected to find;
// a missing one ends the test the same way. Use it through QM_FOUND(container, key).
template <class C, class K> const auto& foundEntry(const C& container, const K& key, const char* what) {
    const auto it = container.find(key);
    if (it == container.end()) throw MissingValue(std::string(what) + " has no such entry");
    return it->second;
}
}  // namespace qm::test
#define QM_VALUE(expression) (::qm::test::presentValue((expression), #expression))
#define QM_FOUND(container, key) (::qm::test::foundEntry((container), (key), #container))
