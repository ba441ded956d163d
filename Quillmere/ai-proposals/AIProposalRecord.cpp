/*
 * Turns a proposal record into its JSON file form and back. Kinds and states are stored as words
 * from two tables, looked up by enum position when writing and by text when reading. Reading
 * checks the values as it goes and reports a bad one at its own node, so a caller gets either a
 * complete record or an error.
 */
#include "ai-proposals/AIProposalRecord.h"

#include "foundation/Ids.h"

namespace qm {

namespace {

// Row order must follow the enumerators, because rawValue() uses int(kind) as the index. Stored
// records hold these words, so changing one makes fromRaw() reject records already written with
// it.
const std::pair<const char*, AIProposalKind> kKinds[] = {
    {"whole", AIProposalKind::whole}, {"inline", AIProposalKind::inline_}, {"translation", AIProposalKind::translation}, {"title", AIProposalKind::title}, {"subtitle", AIProposalKind::subtitle}, {"appended", AIProposalKind::appended}};
// Positional like kKinds: applied has the value 1 and must stay in row 1.
const std::pair<const char*, AIProposalState> kStates[] = {
    {"proposed", AIProposalState::proposed}, {"applied", AIProposalState::applied}, {"undone", AIProposalState::undone}, {"sentUnconfirmed", AIProposalState::sentUnconfirmed}};

using json::JsonNode;
using json::JsonValue;

// parseUuid() decides which spellings are accepted. The dereference after the check relies on
// fail() throwing.
QUuid uuidFrom(const JsonNode& node) {
    const auto parsed = parseUuid(node.toString());
    if (!parsed) node.fail(QStringLiteral("not a UUID"));
    return QUuid::fromString(*parsed);
}

// QUuid prints lower-case digits inside braces by default; the file form has bare upper-case text.
QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

// Taking the table by reference lets the compiler deduce its length, so one function reads both
// tables. The match is exact and case-sensitive: "Whole" is refused. fail() throws, which is why
// no return follows the loop.
template <typename T, size_t N>
T fromRaw(const JsonNode& node, const std::pair<const char*, T> (&rows)[N]) {
    const QString raw = node.toString();
    for (const auto& [text, value] : rows)
        if (raw == QLatin1String(text)) return value;
    node.fail(QStringLiteral("unknown value"));
}

JsonValue itemsJson(const std::vector<StoredPasteboardItem>& items) {
    std::vector<JsonValue> out;
    out.reserve(items.size());
    for (const auto& item : items) out.push_back(item.toJson());
    return JsonValue::array(std::move(out));
}

std::vector<StoredPasteboardItem> itemsFrom(const JsonNode& node) {
    std::vector<StoredPasteboardItem> items;
    for (const auto& element : node.elements()) items.push_back(StoredPasteboardItem::fromJson(element));
    return items;
}

}  // namespace

// The index is not checked, so a number cast to the enum outside its enumerators would read past
// the table.
QString rawValue(AIProposalKind kind) { return QLatin1String(kKinds[int(kind)].first); }
QString rawValue(AIProposalState state) { return QLatin1String(kStates[int(state)].first); }

// An unknown word gives nullopt here, where fromRaw() raises an error at the node.
std::optional<AIProposalKind> aiProposalKindFromRawValue(const QString& raw) {
    for (const auto& [text, kind] : kKinds)
        if (raw == QLatin1String(text)) return kind;
    return std::nullopt;
}

std::optional<AIProposalState> aiProposalStateFromRawValue(const QString& raw) {
    for (const auto& [text, state] : kStates)
        if (raw == QLatin1String(text)) return state;
    return std::nullopt;
}

JsonValue AIProposalRecord::toJson() const {
    JsonValue v = JsonValue::object();
    v.insert(QStringLiteral("id"), JsonValue::string(uuidText(id)));
    v.insert(QStringLiteral("tool"), JsonValue::string(rawValue(tool)));
    v.insert(QStringLiteral("kind"), JsonValue::string(rawValue(kind)));
    v.insert(QStringLiteral("state"), JsonValue::string(rawValue(state)));
    v.insert(QStringLiteral("original"), JsonValue::string(original));
    v.insert(QStringLiteral("result"), JsonValue::string(result));
    v.insert(QStringLiteral("displayedText"), JsonValue::string(displayedText));
    if (originalRange) v.insert(QStringLiteral("originalRange"), originalRange->toJson());
    if (currentRange) v.insert(QStringLiteral("currentRange"), currentRange->toJson());
    // Written even when empty, since fromJson() requires this key. For resultPasteboardItems an
    // absent key and an empty array remain two different states.
    v.insert(QStringLiteral("originalPasteboardItems"), itemsJson(originalPasteboardItems));
    if (resultPasteboardItems) v.insert(QStringLiteral("resultPasteboardItems"), itemsJson(*resultPasteboardItems));
    if (inlineSuggestions) {
        std::vector<JsonValue> list;
        for (const auto& s : *inlineSuggestions) list.push_back(s.toJson());
        v.insert(QStringLiteral("inlineSuggestions"), JsonValue::array(std::move(list)));
    }
    v.insert(QStringLiteral("createdAt"), JsonValue::number(toReferenceSeconds(createdAt)));
    return v;
}

AIProposalRecord AIProposalRecord::fromJson(const JsonNode& n) {
    n.expect(json::JsonType::Object);
    AIProposalRecord r;
    r.id = uuidFrom(n[QStringLiteral("id")]);
    // The node is kept so that an unknown tool is reported at the tool's own place.
    const JsonNode toolNode = n[QStringLiteral("tool")];
    const auto tool = aiToolKindFromRawValue(toolNode.toString());
    if (!tool) toolNode.fail(QStringLiteral("unknown tool"));
    r.tool = *tool;
    r.kind = fromRaw(n[QStringLiteral("kind")], kKinds);
    r.state = fromRaw(n[QStringLiteral("state")], kStates);
    r.original = n[QStringLiteral("original")].toString();
    r.result = n[QStringLiteral("result")].toString();
    r.displayedText = n[QStringLiteral("displayedText")].toString();
    if (const auto range = n.optional(QStringLiteral("originalRange")))
        r.originalRange = DocumentTextRange::fromJson(*range);
    if (const auto range = n.optional(QStringLiteral("currentRange")))
        r.currentRange = DocumentTextRange::fromJson(*range);
    r.originalPasteboardItems = itemsFrom(n[QStringLiteral("originalPasteboardItems")]);
    if (const auto items = n.optional(QStringLiteral("resultPasteboardItems")))
        r.resultPasteboardItems = itemsFrom(*items);
    // A token names a document of an earlier run: its form is checked, its value dropped.
    if (const auto token = n.optional(QStringLiteral("documentToken"))) uuidFrom(*token);
    // An empty array gives a present but empty list, which differs from no key at all: a proposal
    // with no suggestions ticked still reads back as an inline one.
    if (const auto list = n.optional(QStringLiteral("inlineSuggestions"))) {
        std::vector<AIEditSuggestion> suggestions;
        for (const auto& element : list->elements()) suggestions.push_back(AIEditSuggestion::fromJson(element));
        r.inlineSuggestions = std::move(suggestions);
    }
    const double seconds = n[QStringLiteral("createdAt")].toDouble();
    r.createdAt = fromReferenceSeconds(seconds);
    // A number can be a valid double and still lie outside what a date can hold, so validity is
    // tested after the conversion.
    if (!r.createdAt.isValid()) n[QStringLiteral("createdAt")].fail(QStringLiteral("date out of range"));
    return r;
}

}  // namespace qm
