// Writes the calendar library's built-in year: "calendar-2026.json" and its "integrity.json"
// (size and SHA-256 of the exact bytes written). The output is the same, byte for byte, on
// every run. Before writing, the year is loaded by the engine itself, so a year the engine
// would refuse never reaches the build.
//
//   qm-calendar-gen --out <folder>
#include "SyntheticYear.h"
#include "church-calendar-engine/CCCalendarEngine.h"
#include "church-calendar-engine/CCReferenceError.h"
#include "foundation/Files.h"
#include "foundation/Ids.h"
#include "foundation/Json.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <exception>

namespace {

QByteArray integrityRecord(const QByteArray& calendar) {
    using qm::json::JsonValue;
    JsonValue v = JsonValue::object();
    v.insert("schemaVersion", JsonValue::integer(1));
    v.insert("file", JsonValue::string(QStringLiteral("calendar-2026.json")));
    v.insert("byteCount", JsonValue::integer(calendar.size()));
    v.insert("sha256", JsonValue::string(qm::sha256Hex(calendar)));
    qm::json::WriteOptions o;
    o.sortKeys = false;
    o.indented = true;
    return qm::json::write(v, o) + '\n';
}

int usage() {
    std::fputs("usage: qm-calendar-gen --out <folder>\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || args[1] != QLatin1String("--out")) return usage();
    const QString out = args[2];
    try {
        const CCCalendarData year = calendar_gen::syntheticYear2026();
        const QByteArray calendar = year.encode() + '\n';
        const QByteArray integrity = integrityRecord(calendar);
        const QString calendarPath = QDir(out).filePath(QStringLiteral("calendar-2026.json"));
        const QString integrityPath = QDir(out).filePath(QStringLiteral("integrity.json"));
        qm::files::makeDirectories(out);
        qm::files::writeAtomically(calendarPath, calendar);
        qm::files::writeAtomically(integrityPath, integrity);
        // The engine's own load of what is about to ship; a refused year does not stay behind.
        try {
            CCCalendarEngine::verified(calendarPath, integrityPath, CCCalendarEngine::seoulTimeZone());
        } catch (...) {
            QFile::remove(calendarPath);
            QFile::remove(integrityPath);
            throw;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qm-calendar-gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
