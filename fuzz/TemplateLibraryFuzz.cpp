// Feeds arbitrary bytes to the template file readers: an import or backup file (envelope or
// bare array), the library file and the legacy snippet list. Whatever is accepted must
// survive a write and a second read unchanged, and the import planner must merge it into a
// small library without anything but its own refusals.
#include "templates/TemplateImportError.h"
#include "templates/TemplateImportPlanner.h"
#include "templates/TemplateLibraryCoding.h"
#include "templates/TemplateLibraryError.h"
#include "templates/TemplateLibraryStore.h"

#include <QByteArray>
#include <QTimeZone>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace qm;

void roundTrip(const TemplateFolderList& folders) {
    if (TemplateLibraryCoding::decodeLibrary(TemplateLibraryCoding::encodeLibrary(folders)) != folders) std::abort();
}

const TemplateFolderList& library() {
    static const TemplateFolderList folders{
        {QUuid::fromString(QStringLiteral("11111111-2222-4333-8444-555555555555")), QStringLiteral("주보"), {{QUuid::fromString(QStringLiteral("AAAAAAAA-2222-4333-8444-555555555555")), QStringLiteral("광고"), QStringLiteral("광고"), QStringLiteral("광고"), {}, QDateTime::fromSecsSinceEpoch(1772356530, QTimeZone::utc())}}}};
    return folders;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const TemplateFolderList folders = TemplateLibraryStore::decodeTransfer(bytes);
        roundTrip(folders);
        for (auto policy : {ImportConflictPolicy::rename, ImportConflictPolicy::replace, ImportConflictPolicy::skip}) {
            try {
                const TemplateImportPlan plan = TemplateImportPlanner::make(library(), folders, policy);
                TemplateLibraryStore::validate(plan.folders);
                if (plan.preview.resultingFolderCount != int64_t(plan.folders.size())) std::abort();
            } catch (const TemplateImportError&) {
            } catch (const TemplateLibraryError&) {
            }
        }
    } catch (const TemplateLibraryError&) {
    }
    try {
        const TemplateFolderList folders = TemplateLibraryCoding::decodeLibrary(bytes);
        roundTrip(folders);
    } catch (const TemplateLibraryError&) {
    }
    try {
        for (const auto& snippet : TemplateLibraryCoding::decodeLegacy(bytes))
            if (snippet.pasteboard && snippet.pasteboard->size() > size) std::abort();
    } catch (const TemplateLibraryError&) {
    }
    return 0;
}
