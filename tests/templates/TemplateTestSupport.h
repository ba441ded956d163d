#pragma once
// Small builders for template libraries and the files that hold them.
#include "templates/TemplateFolder.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace qm::test {

inline QUuid uuid(const char* text) { return QUuid::fromString(QLatin1String(text)); }
// 2026-03-01T09:15:30Z plus the given milliseconds.
inline QDateTime march1(int msecs = 0) {
    return QDateTime(QDate(2026, 3, 1), QTime(9, 15, 30), QTimeZone::utc()).addMSecs(msecs);
}

// Ids numbered from a seed, unique within one test.
inline QUuid numberedId(uint32_t seed, uint32_t n) {
    return QUuid(seed, uint16_t(n >> 16), uint16_t(n), 0x80, 0, 0, 0, 0, 0, 0, 1);
}

inline SavedTemplate templateNamed(QString name, QUuid id, QString text = QStringLiteral("본문")) {
    return SavedTemplate{id, std::move(name), text, text, {}, march1()};
}

inline TemplateFolder folderNamed(QString name, QUuid id, std::vector<SavedTemplate> templates = {}) {
    return TemplateFolder{id, std::move(name), std::move(templates)};
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace qm::test
