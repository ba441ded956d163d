#include "CCCalendarEngine.h"
#include "CCResourceIntegrity.h"
#include "foundation/Files.h"
#include "foundation/Ids.h"
#include "foundation/QtCoreDigest.h"
#include <QFile>
#include <cerrno>

namespace {

const QString kCalendarFile = QStringLiteral("calendar-2026.json");
const QString kIntegrityFile = QStringLiteral("integrity.json");

// Files on disk go through the capped, link-refusing reader; built-in Qt resources (":/")
// are read from memory under the same cap.
QByteArray readCappedResource(const QString& path, qint64 cap) {
    if (!path.startsWith(u':')) return qm::files::readCapped(path, cap);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw qm::files::FileError(ENOENT, path, QStringLiteral("cannot open"));
    if (f.size() > cap) throw qm::files::FileError(EFBIG, path, QStringLiteral("file too large"));
    return f.readAll();
}

}  // namespace

QString CCCalendarEngine::builtInResourceFolder() { return QStringLiteral(":/ZedazeZevevidoZar"); }

CCCalendarEngine CCCalendarEngine::bundled(const QTimeZone& zone) { return bundled(zone, builtInResourceFolder()); }

CCCalendarEngine CCCalendarEngine::bundled(const QTimeZone& zone, const QString& resourceFolder) {
    // A missing file is a reported failure, never a stop: the application then offers the
    // built-in observances without a calendar.
    const QString calendarPath = resourceFolder + u'/' + kCalendarFile;
    if (!QFile::exists(calendarPath)) throw CCCalendarError::resourceMissing();
    const QString integrityPath = resourceFolder + u'/' + kIntegrityFile;
    if (!QFile::exists(integrityPath)) throw CCCalendarError::resourceMissing();
    const QByteArray calendarBytes = readCappedResource(calendarPath, kMaxCalendarBytes);
    const QByteArray integrityBytes = readCappedResource(integrityPath, kMaxIntegrityBytes);
    return fromBytes(calendarBytes, integrityBytes, zone);
}

CCCalendarEngine CCCalendarEngine::verified(const QString& calendarPath, const QString& integrityPath,
                                            const QTimeZone& zone) {
    const QByteArray calendarBytes = qm::files::readCapped(calendarPath, kMaxCalendarBytes);
    const QByteArray integrityBytes = qm::files::readCapped(integrityPath, kMaxIntegrityBytes);
    return fromBytes(calendarBytes, integrityBytes, zone);
}

CCCalendarEngine CCCalendarEngine::fromBytes(const QByteArray& calendarBytes, const QByteArray& integrityBytes,
                                             const QTimeZone& zone) {
    // The integrity record is decoded first, and the calendar only after its bytes are proven.
    const auto integrity = CCResourceIntegrity::decode(integrityBytes);
    // The built-in year is checked at every start: QtCore's digest keeps libcrypto unopened.
    const QString digest = qm::sha256HexInQtCore(calendarBytes);
    // Compared as text: upper-case digits do not match.
    if (integrity.schemaVersion != 1 || integrity.file != kCalendarFile ||
        integrity.byteCount != calendarBytes.size() || integrity.sha256 != digest)
        throw CCCalendarError::corruptResource();
    return CCCalendarEngine(CCCalendarData::decode(calendarBytes), zone);
}
