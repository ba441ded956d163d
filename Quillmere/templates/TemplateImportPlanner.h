#pragma once
// Works out, without writing anything, how an imported folder list merges into the library
// under a conflict policy: the whole resulting library and the counts the preview shows.
#include "templates/ImportConflictPolicy.h"
#include "templates/TemplateFolder.h"
#include "templates/TemplateImportPreview.h"
#include <QUuid>
#include <functional>

namespace qm {

struct TemplateImportPlan {
    TemplateFolderList folders;
    TemplateImportPreview preview;
};

namespace TemplateImportPlanner {

using NewUuid = std::function<QUuid()>;

// Throws TemplateImportError for an unclear or repeated identity, or the store's limit error
// when the result breaks the library limits. Without an id source, random ids.
TemplateImportPlan make(const TemplateFolderList& current, const TemplateFolderList& incoming,
                        ImportConflictPolicy policy, const NewUuid& newUuid = {});

}  // namespace TemplateImportPlanner

}  // namespace qm
