#pragma once
// Built-in resources: a folder tree with an identity, so that "the application's own
// bundle" can be told apart from a test folder.
#include <QString>
#include <memory>
#include <optional>

namespace qm {

class ResourceBundle {
public:
    explicit ResourceBundle(const QString& root);
    const QString& root() const { return m_root; }

    // <root>/<subdirectory>/<name>.<extension> when it is an existing file; an empty
    // subdirectory means the top level.
    std::optional<QString> path(const QString& name, const QString& extension,
                                const QString& subdirectory = {}) const;

    // The application's resources (generated into the build tree).
    static std::shared_ptr<const ResourceBundle> main();
    bool isMain() const;

private:
    QString m_root;
};

}  // namespace qm
