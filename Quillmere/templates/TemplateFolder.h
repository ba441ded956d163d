/*
 * A folder owns its templates by value, so copying a folder or a list copies them all, and
 * equality compares them in order.
 */
#pragma once
// One folder of the template library.
#include "templates/SavedTemplate.h"
#include <QString>
#include <QUuid>
#include <vector>

namespace qm {

struct TemplateFolder {
    QUuid id;
    QString name;
    std::vector<SavedTemplate> templates;
    bool operator==(const TemplateFolder&) const = default;

    static QString defaultFolderName() { return QStringLiteral("내 템플릿"); }
};

using TemplateFolderList = std::vector<TemplateFolder>;

}  // namespace qm
