#pragma once
// The user's arrangement of the editing tools into folders.
#include "editing-engine/EditingToolFolder.h"
#include "foundation/Json.h"
#include <vector>

namespace qm {

struct EditingToolLayout {
    std::vector<EditingToolFolder> folders;  // sidebar order

    // The factory layout, with new folder ids on every call.
    static EditingToolLayout standard();

    // Makes every local and every AI tool occur exactly once: the first occurrence in folder
    // order wins, a missing tool goes to the first folder named exactly after its category
    // (AI tools: to the first folder holding an AI tool or named "AI 도움"), and a new folder
    // is appended when there is none. Folders are never removed, reordered or renamed.
    void repair();

    bool operator==(const EditingToolLayout&) const = default;
};

// JSON: {"folders":[{"id","name","icon","tools","aiTools"}]}, ids as upper-case UUIDs,
// tools by raw value. Written in field order, "/" escaped, no white space.
json::JsonValue toJson(const EditingToolLayout& layout);
QByteArray encodeEditingToolLayout(const EditingToolLayout& layout);
// Every key is required and must have its type; an id must be a UUID. A tool name the
// catalogue does not know (a tool that was withdrawn) is left out rather than failing the
// whole layout, so that repair can complete the user's folders. Throws JsonDecodeError.
EditingToolLayout editingToolLayoutFromJson(const json::JsonNode& node);
EditingToolLayout decodeEditingToolLayout(const QByteArray& utf8);

}  // namespace qm
