#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <ostream>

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
}
