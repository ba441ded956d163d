#pragma once
// The content of "integrity.json": the size and SHA-256 of the calendar file it vouches for.
// Read only; the engine compares it with the bytes it has just read.
#include <QByteArray>
#include <QString>
#include <cstdint>

struct CCResourceIntegrity {
    int64_t schemaVersion = 0;  // must be 1
    QString file;               // must be "calendar-2026.json"
    int64_t byteCount = 0;
    QString sha256;  // 64 lower-case hex digits

    // Throws qm::json::JsonDecodeError (with the key path).
    static CCResourceIntegrity decode(const QByteArray& utf8);
};
