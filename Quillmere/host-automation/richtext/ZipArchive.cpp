/*
 * Reads and builds zip archives wholly in memory. Reading starts at the back: it finds the end
 * record, walks the central directory it points to, and follows each record's offset to the local
 * header and the packed bytes, which are unpacked and checked against their checksum. The first
 * failed check rejects the whole archive, so callers get no partial list. Writing goes forwards:
 * local headers and data go to one buffer while directory records gather in a second, which is
 * appended before the end record.
 */
#include "host-automation/richtext/ZipArchive.h"

#include <zlib.h>

#include <QtEndian>

namespace qm {

namespace {

constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEndOfDirectory = 0x06054b50;
// The size of the fixed part; the archive comment, if there is one, follows it.
constexpr qsizetype kEndRecordSize = 22;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;
// 2025-01-05 09:00 in DOS time: written archives do not depend on the clock.
constexpr quint16 kDosTime = (9 << 11);
// The year since 1980 sits above bit 9, the month starts at bit 5 and the day fills the low five
// bits: 45 << 9 | 1 << 5 | 5 gives 0x5A25.
constexpr quint16 kDosDate = ((2025 - 1980) << 9) | (1 << 5) | 5;

// Neither reader checks bounds, so the caller must first make sure the bytes exist. The offset
// need not be aligned.
quint16 u16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

void put16(QByteArray& b, quint16 v) {
    char x[2];
    qToLittleEndian(v, x);
    b.append(x, 2);
}
void put32(QByteArray& b, quint32 v) {
    char x[4];
    qToLittleEndian(v, x);
    b.append(x, 4);
}

// zlib takes the length as a 32-bit uInt, so the data goes in pieces of at most 1 GiB with the
// checksum carried along. Empty data gives 0.
quint32 crcOf(const QByteArray& data) {
    uLong crc = crc32(0L, Z_NULL, 0);
    qsizetype at = 0;
    while (at < data.size()) {
        const uInt n = uInt(std::min<qsizetype>(data.size() - at, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.constData() + at), n);
        at += n;
    }
    return quint32(crc);
}

// Raw deflate data to exactly `size` bytes, or nothing.
std::optional<QByteArray> inflated(const char* data, qsizetype length, qsizetype size) {
    QByteArray out(size, Qt::Uninitialized);
    z_stream z{};
    // Negative window bits select raw deflate without the zlib header and trailer, which is how
    // zip stores its data.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = uInt(length);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(size);
    const int status = inflate(&z, Z_FINISH);
    // Both tests are needed: a stream longer than the declared size fills the buffer without
    // reaching its end, and a shorter one ends with total_out below size.
    const bool complete = status == Z_STREAM_END && z.total_out == uLong(size);
    inflateEnd(&z);
    if (!complete) return std::nullopt;
    return out;
}

QByteArray deflated(const QByteArray& data) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size for these settings, so one Z_FINISH call is enough
    // and the unused tail is cut off afterwards. It needs the initialised stream.
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

}  // namespace

std::optional<std::vector<ZipArchive::Entry>> ZipArchive::read(const QByteArray& archive, const Limits& limits) {
    if (archive.size() < kEndRecordSize || archive.size() > limits.maxArchiveBytes) return std::nullopt;
    // The end record sits at the end, after a comment of at most 64 KiB.
    qsizetype end = -1;
    // The comment length is a 16-bit field, hence 0xFFFF. The clamp to 0 keeps the scan inside
    // short archives.
    const qsizetype lowest = std::max<qsizetype>(0, archive.size() - kEndRecordSize - 0xFFFF);
    for (qsizetype at = archive.size() - kEndRecordSize; at >= lowest; --at) {
        // The signature can also turn up inside a comment, so the comment length must lead exactly
        // to the last byte. With 100 bytes and no comment, 78 + 22 + 0 = 100 matches at the first
        // step.
        if (u32(archive, at) == kEndOfDirectory && at + kEndRecordSize + u16(archive, at + 20) == archive.size()) {
            end = at;
            break;
        }
    }
    if (end < 0) return std::nullopt;
    const int count = u16(archive, end + 10);
    const qsizetype directorySize = u32(archive, end + 12);
    qsizetype at = u32(archive, end + 16);
    // The order matters: end - at cannot be negative once at > end has been ruled out.
    if (count > limits.maxEntries || at > end || directorySize > end - at) return std::nullopt;

    std::vector<Entry> entries;
    qsizetype total = 0;
    for (int i = 0; i < count; ++i) {
        // 46 is the fixed part of a directory record. This also catches a previous record whose
        // extra field or comment ran past the end record.
        if (at + 46 > end || u32(archive, at) != kCentralHeader) return std::nullopt;
        const quint16 flags = u16(archive, at + 8);
        const quint16 method = u16(archive, at + 10);
        // Checksum and sizes come from the directory, because a local header may hold zeros there
        // when its writer put them after the data.
        const quint32 crc = u32(archive, at + 16);
        const qsizetype packed = u32(archive, at + 20);
        const qsizetype size = u32(archive, at + 24);
        const qsizetype nameLength = u16(archive, at + 28);
        const qsizetype extraLength = u16(archive, at + 30);
        const qsizetype commentLength = u16(archive, at + 32);
        const qsizetype local = u32(archive, at + 42);
        if (at + 46 + nameLength > end) return std::nullopt;
        Entry entry;
        entry.name = QString::fromUtf8(archive.constData() + at + 46, nameLength);
        at += 46 + nameLength + extraLength + commentLength;

        // Encrypted entries, other methods and zip64 sizes are not office documents.
        if ((flags & 1) || (method != kStored && method != kDeflated)) return std::nullopt;
        // The declared size is checked before unpacking allocates that much. The total grows
        // inside the condition: with the default limits two entries of 32 MiB reach 64 MiB and
        // pass, and one more byte fails.
        if (size > limits.maxEntryBytes || (total += size) > limits.maxTotalBytes) return std::nullopt;
        if (local + 30 > archive.size() || u32(archive, local) != kLocalHeader) return std::nullopt;
        // The local header has its own name and extra lengths, which can differ from the
        // directory's. A header at 0 with a 19-byte name and no extra field puts the data at 49.
        const qsizetype data = local + 30 + u16(archive, local + 26) + u16(archive, local + 28);
        if (data > archive.size() || packed > archive.size() - data) return std::nullopt;
        if (method == kStored) {
            if (packed != size) return std::nullopt;
            entry.data = archive.mid(data, size);
            // Keeps the storage method, so that write() stores this entry uncompressed again.
            entry.deflated = false;
        } else {
            auto out = inflated(archive.constData() + data, packed, size);
            if (!out) return std::nullopt;
            entry.data = std::move(*out);
        }
        if (crcOf(entry.data) != crc) return std::nullopt;
        entries.push_back(std::move(entry));
    }
    return entries;
}

QByteArray ZipArchive::write(const std::vector<Entry>& entries) {
    QByteArray out;
    QByteArray directory;
    for (const Entry& e : entries) {
        const QByteArray name = e.name.toUtf8();
        const QByteArray packed = e.deflated ? deflated(e.data) : e.data;
        const quint32 crc = crcOf(e.data);
        // Taken before the local header is appended, since the directory record must point at that
        // header's first byte.
        const quint32 offset = quint32(out.size());
        const quint16 method = e.deflated ? kDeflated : kStored;
        // Bit 11 declares the name to be UTF-8.
        const quint16 utf8Names = 1 << 11;
        put32(out, kLocalHeader);
        put16(out, 20);
        put16(out, utf8Names);
        put16(out, method);
        put16(out, kDosTime);
        put16(out, kDosDate);
        put32(out, crc);
        put32(out, quint32(packed.size()));
        put32(out, quint32(e.data.size()));
        put16(out, quint16(name.size()));
        put16(out, 0);
        out += name;
        out += packed;

        // Repeats the local header's values, since read() takes sizes and checksum from here. The
        // two must stay equal.
        put32(directory, kCentralHeader);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, utf8Names);
        put16(directory, method);
        put16(directory, kDosTime);
        put16(directory, kDosDate);
        put32(directory, crc);
        put32(directory, quint32(packed.size()));
        put32(directory, quint32(e.data.size()));
        put16(directory, quint16(name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += name;
    }
    // Must be taken before the directory is appended, or it would point past it.
    const quint32 directoryOffset = quint32(out.size());
    out += directory;
    put32(out, kEndOfDirectory);
    put16(out, 0);
    put16(out, 0);
    // The entry count appears twice, for this disk and for the whole archive; with a single disk
    // they are equal.
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    // No comment, so the end record is the last 22 bytes and read() finds it on its first try.
    put16(out, 0);
    return out;
}

}  // namespace qm
