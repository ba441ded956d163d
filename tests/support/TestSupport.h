#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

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
