#include "host-automation/ScrivelHostProfileConfig.h"

#include "platform/AppRuntime.h"
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace qm {

namespace {

ScrivelHostProfileChoice fallback(const QString& problem)
{
    return {ScrivelHostProfileConfig::defaultProfile(), problem};
}

// A string value at `key`; false when present with another type.
bool readString(const QJsonObject& o, const QString& key, QString& out)
{
    if (!o.contains(key) || o.value(key).isNull()) return true;
    if (!o.value(key).isString()) return false;
    out = o.value(key).toString();
    return true;
}

}  // namespace

ScrivelHostProfileChoice ScrivelHostProfileConfig::choose(const std::optional<QString>& environment,
                                                         const std::optional<QByteArray>& file)
{
    if (environment && !environment->trimmed().isEmpty()) {
        if (auto p = ScrivelHostProfile::named(*environment)) return {*p, {}};
        return fallback(QStringLiteral("%1: unknown profile \"%2\"").arg(kEnvironmentVariable, *environment));
    }
    if (!file) return {defaultProfile(), {}};

    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(*file, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return fallback(QStringLiteral("%1: not a JSON object").arg(kFileName));
    const QJsonObject o = doc.object();

    QString name = defaultProfile().name;
    if (!readString(o, QStringLiteral("profile"), name))
        return fallback(QStringLiteral("%1: profile: expected a string").arg(kFileName));
    auto profile = ScrivelHostProfile::named(name);
    if (!profile) return fallback(QStringLiteral("%1: profile: unknown profile \"%2\"").arg(kFileName, name));

    const std::pair<const char*, QString*> strings[] = {
        {"processName", &profile->processName},
        {"windowClass", &profile->windowClass},
        {"accessibilityApplicationName", &profile->accessibilityApplicationName},
    };
    for (const auto& [key, field] : strings)
        if (!readString(o, QLatin1String(key), *field))
            return fallback(QStringLiteral("%1: %2: expected a string").arg(kFileName, QLatin1String(key)));

    const QString timeoutKey = QStringLiteral("callTimeoutMilliseconds");
    if (o.contains(timeoutKey) && !o.value(timeoutKey).isNull()) {
        const double ms = o.value(timeoutKey).toDouble(-1);
        // The range first: converting a number beyond 64 bits to an integer is undefined.
        if (!o.value(timeoutKey).isDouble() || !(ms >= 1 && ms <= 60000) || ms != double(qint64(ms)))
            return fallback(QStringLiteral("%1: %2: expected a whole number from 1 to 60000").arg(kFileName, timeoutKey));
        profile->accessibilityCallTimeout = std::chrono::milliseconds(qint64(ms));
    }
    return {*profile, {}};
}

ScrivelHostProfileChoice ScrivelHostProfileConfig::load(const AppRuntime& runtime)
{
    const std::optional<QString> environment = runtime.environmentValue(kEnvironmentVariable);
    std::optional<QByteArray> bytes;
    const QString path = QDir(runtime.configDirectory()).filePath(kFileName);
    QFile file(path);
    if (!environment && file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) return fallback(QStringLiteral("%1: cannot be read").arg(kFileName));
        if (file.size() > kMaximumFileBytes) return fallback(QStringLiteral("%1: larger than 16 KiB").arg(kFileName));
        bytes = file.read(kMaximumFileBytes + 1);
        if (bytes->size() > kMaximumFileBytes) return fallback(QStringLiteral("%1: larger than 16 KiB").arg(kFileName));
    }
    return choose(environment, bytes);
}

}  // namespace qm
