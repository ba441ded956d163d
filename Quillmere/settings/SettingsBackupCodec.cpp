// The settings file: a binary property list with the format name, version 1, the moment it
// was made and the values.
#include "settings/SettingsBackupStore.h"

#include "platform/UserDefaults.h"

namespace qm {

using plist::PlistType;
using plist::PlistValue;

namespace {

const QString kSbFormatName = QStringLiteral("QuillmereSettings");

[[noreturn]] void sbInvalidFile() { throw SettingsBackupFailure(SettingsBackupFailure::Code::invalidArchive); }

// 1 and 1.0 are version 1; a Boolean is not.
bool sbIsVersionOne(const PlistValue* v) {
    // A null pointer stands for an absent version entry, which counts as a mismatch.
    if (!v) return false;
    if (v->type() == PlistType::Integer) return v->toInt() == 1;
    if (v->type() == PlistType::Real) return v->toReal() == 1.0;
    return false;
}

}  // namespace

QByteArray SettingsBackupStore::encode(const Values& values) {
    return encode(values, QDateTime::currentDateTimeUtc());
}

QByteArray SettingsBackupStore::encode(const Values& values, const QDateTime& createdAt) {
    // The same check runs in decode(), and it comes first, so values that fail it are never
    // serialised.
    validate(values);
    const PlistValue root = PlistValue::dictionary({
        {QStringLiteral("format"), kSbFormatName},
        {QStringLiteral("version"), PlistValue(int64_t(1))},
        {QStringLiteral("createdAt"), PlistValue::date(createdAt)},
        {QStringLiteral("values"), PlistValue::dictionary(values)},
    });
    QByteArray bytes = plist::serialize(root, plist::Format::Binary);
    // The size is known only after serialising. The limit is the one decode() applies, and a file
    // of exactly maxFileBytes passes both.
    if (bytes.size() > maxFileBytes) throw SettingsBackupFailure(SettingsBackupFailure::Code::tooLarge);
    return bytes;
}

SettingsBackupStore::Values SettingsBackupStore::decode(const QByteArray& bytes) {
    // Checked before parsing, so an oversized file costs no parse. The envelope is then tested
    // entry by entry, and the values are looked at last. The model check is not part of this;
    // readVerified() runs it afterwards.
    if (bytes.size() > maxFileBytes) throw SettingsBackupFailure(SettingsBackupFailure::Code::tooLarge);
    const PlistValue root = plist::deserialize(bytes);
    if (root.type() != PlistType::Dictionary) sbInvalidFile();
    const PlistValue* format = root.find(QStringLiteral("format"));
    if (!format || format->type() != PlistType::String || format->toString() != kSbFormatName) sbInvalidFile();
    if (!sbIsVersionOne(root.find(QStringLiteral("version")))) sbInvalidFile();
    const PlistValue* created = root.find(QStringLiteral("createdAt"));
    // The date must be present and of the right type, but it is not handed to the caller.
    if (!created || created->type() != PlistType::Date) sbInvalidFile();
    const PlistValue* values = root.find(QStringLiteral("values"));
    if (!values || values->type() != PlistType::Dictionary) sbInvalidFile();
    validate(values->entries());
    return values->entries();
}

// Keeps just the keys that kind() recognises. A value that fails validation makes encode() throw,
// and checkpointBeforeUpdate() then stops before it writes the file or records the build.
QByteArray SettingsBackupStore::snapshot(const UserDefaults& defaults) {
    Values kept;
    for (const auto& [key, value] : defaults.dictionary())
        if (kind(key)) kept.emplace(key, value);
    return encode(kept);
}

}  // namespace qm
