#include "ai-proposals/AIProposalHistoryStore.h"

#include "foundation/Files.h"
#include "foundation/Ids.h"
#include "foundation/Json.h"

namespace qm {

namespace {

// Our own file, but still bounded so a stray huge file cannot exhaust memory.
constexpr qint64 kMaxRecordBytes = 512LL * 1024 * 1024;

using json::JsonNode;

struct InvalidRecord {};

QUuid uuidFrom(const json::JsonNode& node) {
    const auto parsed = parseUuid(node.toString());
    if (!parsed) node.fail(QStringLiteral("not a UUID"));
    return QUuid::fromString(*parsed);
}

std::vector<StoredPasteboardItem> itemsFrom(const JsonNode& node) {
    std::vector<StoredPasteboardItem> items;
    for (const auto& element : node.elements()) items.push_back(StoredPasteboardItem::fromJson(element));
    return items;
}

AIProposalRecord decodeRecord(const QByteArray& bytes) {
    const json::JsonValue root = json::parse(bytes);
    const json::JsonNode n(root);
    AIProposalRecord r;
    r.id = uuidFrom(n[QStringLiteral("id")]);
    const auto tool = aiToolKindFromRawValue(n[QStringLiteral("tool")].toString());
    const auto kind = aiProposalKindFromRawValue(n[QStringLiteral("kind")].toString());
    const auto state = aiProposalStateFromRawValue(n[QStringLiteral("state")].toString());
    if (!tool || !kind || !state) throw InvalidRecord{};
    r.tool = *tool;
    r.kind = *kind;
    r.state = *state;
    r.original = n[QStringLiteral("original")].toString();
    r.result = n[QStringLiteral("result")].toString();
    r.displayedText = n[QStringLiteral("displayedText")].toString();
    r.originalPasteboardItems = itemsFrom(n[QStringLiteral("originalPasteboardItems")]);
    if (const auto items = n.optional(QStringLiteral("resultPasteboardItems")))
        r.resultPasteboardItems = itemsFrom(*items);
    r.createdAt = fromReferenceSeconds(n[QStringLiteral("createdAt")].toDouble());
    return r;
}

}  // namespace

std::optional<AIProposalKind> aiProposalKindFromRawValue(const QString& raw) {
    static const std::pair<const char*, AIProposalKind> rows[] = {
        {"whole", AIProposalKind::whole}, {"inline", AIProposalKind::inline_},
        {"translation", AIProposalKind::translation}, {"title", AIProposalKind::title},
        {"subtitle", AIProposalKind::subtitle}, {"appended", AIProposalKind::appended}};
    for (const auto& [text, kind] : rows)
        if (raw == QLatin1String(text)) return kind;
    return std::nullopt;
}

std::optional<AIProposalState> aiProposalStateFromRawValue(const QString& raw) {
    static const std::pair<const char*, AIProposalState> rows[] = {
        {"proposed", AIProposalState::proposed}, {"applied", AIProposalState::applied},
        {"undone", AIProposalState::undone}, {"sentUnconfirmed", AIProposalState::sentUnconfirmed}};
    for (const auto& [text, state] : rows)
        if (raw == QLatin1String(text)) return state;
    return std::nullopt;
}

AIProposalHistoryStore::AIProposalHistoryStore(QString supportDirectory)
    : m_path(supportDirectory + QLatin1Char('/') + QLatin1String(fileName)) {}

QString AIProposalHistoryStore::readFailedMessage() {
    return QStringLiteral("최근 AI 기록을 읽지 못했습니다. 저장 위치의 접근 권한을 확인해 주세요.");
}
QString AIProposalHistoryStore::invalidRecordMessage() {
    return QStringLiteral("최근 AI 기록이 손상되어 불러오지 못했습니다. 원본 파일은 보존했습니다.");
}
QString AIProposalHistoryStore::unexpectedItemMessage() {
    return QStringLiteral("AI 기록 저장 위치가 일반 파일이 아닙니다. 해당 항목을 변경하지 않았습니다.");
}

std::optional<AIProposalRecord> AIProposalHistoryStore::load() {
    const auto fail = [this](QString message) -> std::optional<AIProposalRecord> {
        m_lastLoadErrorMessage = std::move(message);
        return std::nullopt;
    };
    files::FileKind kind;
    try {
        kind = files::lstatKind(m_path);
    } catch (const files::FileError&) {
        return fail(readFailedMessage());
    }
    switch (kind) {
    case files::FileKind::Missing:
        m_lastLoadErrorMessage.reset();
        return std::nullopt;
    case files::FileKind::Regular:
        break;
    default:
        return fail(unexpectedItemMessage());
    }
    QByteArray bytes;
    try {
        bytes = files::readCapped(m_path, kMaxRecordBytes);
    } catch (const files::FileError&) {
        return fail(readFailedMessage());
    }
    try {
        AIProposalRecord record = decodeRecord(bytes);
        record.documentToken.reset();
        m_lastLoadErrorMessage.reset();
        return record;
    } catch (const json::JsonDecodeError&) {
        return fail(invalidRecordMessage());
    } catch (const InvalidRecord&) {
        return fail(invalidRecordMessage());
    }
}

}  // namespace qm
