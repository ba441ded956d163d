// The stored form of the tool layout.
#include "editing-engine/EditingToolLayout.h"

#include "foundation/Ids.h"

namespace qm {

namespace {

// The inserts stand in the order the keys are written, because encodeEditingToolLayout turns key
// sorting off; moving one changes the stored bytes.
json::JsonValue folderToJson(const EditingToolFolder& folder) {
    std::vector<json::JsonValue> tools, aiTools;
    for (LocalEditingTool tool : folder.tools) tools.push_back(toJson(tool));
    for (AIToolKind kind : folder.aiTools) aiTools.push_back(toJson(kind));
    json::JsonValue out = json::JsonValue::object();
    // QUuid prints lower-case hex digits, hence the explicit upper-casing.
    out.insert(QStringLiteral("id"), json::JsonValue::string(folder.id.toString(QUuid::WithoutBraces).toUpper()));
    out.insert(QStringLiteral("name"), json::JsonValue::string(folder.name));
    out.insert(QStringLiteral("icon"), json::JsonValue::string(folder.icon));
    out.insert(QStringLiteral("tools"), json::JsonValue::array(std::move(tools)));
    out.insert(QStringLiteral("aiTools"), json::JsonValue::array(std::move(aiTools)));
    return out;
}

// The tools of a list that the catalogue knows, in order; a name it does not know is
// passed over, anything but a string fails.
template <class Tool, class Lookup>
std::vector<Tool> knownTools(const json::JsonNode& list, Lookup lookup) {
    // The result can be shorter than the list: a known name followed by an unknown one gives one
    // tool, but a number among them fails the whole list.
    std::vector<Tool> out;
    for (const json::JsonNode& element : list.elements())
        if (const auto tool = lookup(element.toString())) out.push_back(*tool);
    return out;
}

// Reads one folder as stored. Tools listed twice are kept here; EditingToolLayout::repair()
// removes them later.
EditingToolFolder folderFromJson(const json::JsonNode& node) {
    node.expect(json::JsonType::Object);
    EditingToolFolder folder;
    const json::JsonNode id = node[QStringLiteral("id")];
    // The text is checked first because QUuid::fromString answers malformed input with a null id
    // instead of an error.
    const auto uuid = parseUuid(id.toString());
    // fail() has to leave by throwing, since the next line dereferences uuid. Calling it on the
    // id's own node ties the error to that value.
    if (!uuid) id.fail(QStringLiteral("not a UUID"));
    folder.id = QUuid::fromString(*uuid);
    folder.name = node[QStringLiteral("name")].toString();
    folder.icon = node[QStringLiteral("icon")].toString();
    folder.tools = knownTools<LocalEditingTool>(node[QStringLiteral("tools")], &localEditingToolFromRawValue);
    folder.aiTools = knownTools<AIToolKind>(node[QStringLiteral("aiTools")], &aiToolKindFromRawValue);
    return folder;
}

}  // namespace

json::JsonValue toJson(const EditingToolLayout& layout) {
    std::vector<json::JsonValue> folders;
    for (const EditingToolFolder& folder : layout.folders) folders.push_back(folderToJson(folder));
    json::JsonValue out = json::JsonValue::object();
    out.insert(QStringLiteral("folders"), json::JsonValue::array(std::move(folders)));
    return out;
}

QByteArray encodeEditingToolLayout(const EditingToolLayout& layout) {
    // Both options belong to the stored byte form, so changing either gives different bytes for an
    // equal layout.
    json::WriteOptions options;
    options.sortKeys = false;
    options.escapeSlash = true;
    return json::write(toJson(layout), options);
}

// Folders keep their array order, which is the sidebar order. One bad folder throws out of the
// loop, so a caller gets a whole layout or none.
EditingToolLayout editingToolLayoutFromJson(const json::JsonNode& node) {
    node.expect(json::JsonType::Object);
    EditingToolLayout layout;
    for (const json::JsonNode& folder : node[QStringLiteral("folders")].elements())
        layout.folders.push_back(folderFromJson(folder));
    return layout;
}

// The result is not repaired: it may lack tools or hold one twice until repair() has run.
EditingToolLayout decodeEditingToolLayout(const QByteArray& utf8) {
    // A layout nests four deep; the bound only keeps a hostile value from recursing far.
    const json::JsonValue root = json::parse(utf8, 64);
    return editingToolLayoutFromJson(json::JsonNode(root));
}

}  // namespace qm
