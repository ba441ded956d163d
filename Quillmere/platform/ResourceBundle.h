#pragma once
// Built-in resources: a root folder (or several, searched in order) with an identity, so
// code can ask whether a bundle is the application's own and tests can supply their own.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace qm {

class ResourceBundle {
public:
    ResourceBundle(QString identity, QStringList roots);

    // The application's resources: the build tree's Resources folders when running from
    // the build tree, else the installed share folder next to the executable.
    static const ResourceBundle& main();
    static constexpr const char* mainIdentity = "main";

    const QString& identity() const { return m_identity; }
    const QStringList& roots() const { return m_roots; }
    bool isMain() const { return m_identity == QLatin1String(mainIdentity); }

    // The path of an existing resource "fileName" (with extension), optionally inside a
    // subfolder ("Hymns/Images"); nullopt when missing or when a name tries to leave the root.
    std::optional<QString> path(const QString& fileName, const QString& subfolder = {}) const;
    std::optional<QUrl> url(const QString& fileName, const QString& subfolder = {}) const;

private:
    QString m_identity;
    QStringList m_roots;
};

}  // namespace qm
