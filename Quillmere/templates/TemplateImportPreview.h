#pragma once
// The counts of a planned template import.
#include <QString>
#include <cstdint>

namespace qm {

struct TemplateImportPreview {
    int64_t incomingFolderCount = 0;
    int64_t incomingTemplateCount = 0;
    int64_t conflictingFolderCount = 0;
    int64_t renamedFolderCount = 0;
    int64_t replacedFolderCount = 0;
    int64_t skippedFolderCount = 0;
    int64_t identifierCollisionCount = 0;
    int64_t reassignedIdentifierCount = 0;
    int64_t resultingFolderCount = 0;
    int64_t resultingTemplateCount = 0;
    bool operator==(const TemplateImportPreview&) const = default;

    // The one-line status text of the preview (the resulting counts are not in it).
    QString summary() const;
};

}  // namespace qm
