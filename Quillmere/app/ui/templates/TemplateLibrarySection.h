#pragma once
// The template screen's sidebar selection: one folder, or one of the three collections.
#include <QUuid>

namespace qm {

struct TemplateLibrarySection {
    enum class Kind { folder,
                      all,
                      favorites,
                      recent };
    Kind kind = Kind::all;
    QUuid folderID;  // only for a folder

    static TemplateLibrarySection folder(const QUuid& id) { return {Kind::folder, id}; }
    static TemplateLibrarySection all() { return {Kind::all, {}}; }
    static TemplateLibrarySection favorites() { return {Kind::favorites, {}}; }
    static TemplateLibrarySection recent() { return {Kind::recent, {}}; }
    bool operator==(const TemplateLibrarySection& o) const {
        return kind == o.kind && (kind != Kind::folder || folderID == o.folderID);
    }
};

}  // namespace qm
