/*
 * Turns the environment value or the bytes of the JSON file into one host profile, or into the
 * default profile plus a reason for the refusal. load gathers the two inputs and handles read
 * failures, while choose does the parsing and touches neither disk nor environment. Settings go
 * into a local copy that is returned only when every one was accepted, so a refusal never yields a
 * half-changed profile. notice then turns the stored reason and source into text for the user.
 */
#include "host-automation/ScrivelHostProfileConfig.h"

#include "foundation/Files.h"
#include "foundation/KoreanParticle.h"
#include "platform/AppRuntime.h"
#include <QDir>
#include <cerrno>
#include <QJsonDocument>
#include <QJsonObject>

namespace qm {

namespace {

ScrivelHostProfileChoice fallback(const QString& source, const QString& problem) {
    return {ScrivelHostProfileConfig::defaultProfile(), problem, source};
}

// Names the file without its folder, the only name choose has; load puts the full path in its
// place.
ScrivelHostProfileChoice fileProblem(const QString& problem) {
    return fallback(ScrivelHostProfileConfig::kFileName, problem);
}

// A string value at `key`; false when present with another type.
bool readString(const QJsonObject& o, const QString& key, QString& out) {
    // An absent or null key leaves out as it was, so the value the caller put there stands.
    if (!o.contains(key) || o.value(key).isNull()) return true;
    if (!o.value(key).isString()) return false;
    out = o.value(key).toString();
    return true;
}

}  // namespace

QString ScrivelHostProfileChoice::notice() const {
    if (problem.isEmpty()) return {};
    return QStringLiteral("호스트 설정을 쓰지 않았습니다(%1: %2). 기본값인 %3 연결합니다.")
        .arg(source, problem, korean::withParticle(profile.displayName, korean::Particle::direction));
}

ScrivelHostProfileChoice ScrivelHostProfileConfig::choose(const std::optional<QString>& environment,
                                                          const std::optional<QByteArray>& file) {
    if (environment && !environment->trimmed().isEmpty()) {
        // named trims and ignores case, so " Test-Host " picks testHost().
        if (auto p = ScrivelHostProfile::named(*environment)) return {*p, {}, {}};
        return fallback(kEnvironmentVariable, QStringLiteral("알 수 없는 호스트 이름 ‘%1’").arg(*environment));
    }
    if (!file) return {defaultProfile(), {}, {}};

    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(*file, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return fileProblem(QStringLiteral("JSON 객체가 아닙니다"));
    const QJsonObject o = doc.object();

    // Preset for a file without a profile key: its other keys then adjust the default profile.
    QString name = defaultProfile().name;
    if (!readString(o, QStringLiteral("profile"), name))
        return fileProblem(QStringLiteral("profile 값이 문자열이 아닙니다"));
    auto profile = ScrivelHostProfile::named(name);
    if (!profile) return fileProblem(QStringLiteral("profile: 알 수 없는 호스트 이름 ‘%1’").arg(name));

    // The pointers lead into the local profile, so an accepted string replaces that profile's own
    // value at once. An empty string is accepted too; for windowClass it makes recognises take any
    // class.
    const std::pair<const char*, QString*> strings[] = {
        {"processName", &profile->processName},
        {"windowClass", &profile->windowClass},
        {"accessibilityApplicationName", &profile->accessibilityApplicationName},
    };
    for (const auto& [key, field] : strings)
        if (!readString(o, QLatin1String(key), *field))
            return fileProblem(QStringLiteral("%1 값이 문자열이 아닙니다").arg(QLatin1String(key)));

    const QString timeoutKey = QStringLiteral("callTimeoutMilliseconds");
    if (o.contains(timeoutKey) && !o.value(timeoutKey).isNull()) {
        // 2.5 becomes 2 as an integer and is refused because the two differ; 3000 survives
        // unchanged.
        const double ms = o.value(timeoutKey).toDouble(-1);
        // The range first: converting a number beyond 64 bits to an integer is undefined.
        if (!o.value(timeoutKey).isDouble() || !(ms >= 1 && ms <= 60000) || ms != double(qint64(ms)))
            return fileProblem(QStringLiteral("%1 값은 1부터 60000까지의 정수여야 합니다").arg(timeoutKey));
        profile->accessibilityCallTimeout = std::chrono::milliseconds(qint64(ms));
    }
    return {*profile, {}, {}};
}

ScrivelHostProfileChoice ScrivelHostProfileConfig::load(const AppRuntime& runtime) {
    const std::optional<QString> environment = runtime.environmentValue(kEnvironmentVariable);
    std::optional<QByteArray> bytes;
    const QString path = QDir(runtime.configDirectory()).filePath(kFileName);
    if (!environment) {
        // Opened without blocking and checked as a regular file first: a pipe planted at the
        // name must not hold up the start.
        try {
            // A missing file leaves bytes unset, which choose answers with the default and no
            // problem.
            if (files::exists(path)) bytes = files::readCapped(path, kMaximumFileBytes);
        } catch (const files::FileError& e) {
            if (e.errnoValue() == EFBIG) return fallback(path, QStringLiteral("파일이 16 KiB보다 큽니다"));
            if (e.errnoValue() == EINVAL || e.errnoValue() == EISDIR || e.errnoValue() == ELOOP)
                return fallback(path, QStringLiteral("일반 파일이 아닙니다"));
            return fallback(path, QStringLiteral("파일을 읽을 수 없습니다"));
        }
    }
    ScrivelHostProfileChoice choice = choose(environment, bytes);
    if (choice.source == kFileName) choice.source = path;
    return choice;
}

}  // namespace qm
