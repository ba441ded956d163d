#include "ai/OpenAIResponseDecoder.h"

#include "ai/AIOutputCleaner.h"
#include "ai/AIRequestCancelled.h"
#include "foundation/Json.h"

#include <optional>
#include <vector>

namespace qm::OpenAIResponseDecoder {

namespace {

// Answers are flat; anything nested deeper is not a Responses API body.
constexpr int kMaxDepth = 32;

struct Content {
    QString type;
    std::optional<QString> text;
};
struct OutputItem {
    std::optional<QString> status;
    std::optional<std::vector<Content>> content;
};
struct Response {
    QString status;
    std::vector<OutputItem> output;  // absent reads as empty: it adds no part
    bool hasError = false;
};

std::optional<QString> optionalText(const json::JsonNode& node, const QString& key) {
    const auto member = node.optional(key);
    if (!member) return std::nullopt;
    return member->toString();
}

json::JsonValue parseBody(const QByteArray& body) {
    if (body.size() > maxBodyBytes) throw OpenAIFailure(OpenAIFailure::malformed);
    return json::parse(body, kMaxDepth);
}

Response decodeResponse(const QByteArray& body) {
    try {
        const json::JsonValue tree = parseBody(body);
        const json::JsonNode root(tree);
        root.expect(json::JsonType::Object);
        Response r;
        r.status = root[QStringLiteral("status")].toString();
        if (const auto output = root.optional(QStringLiteral("output"))) {
            for (const json::JsonNode& itemNode : output->elements()) {
                itemNode.expect(json::JsonType::Object);
                OutputItem item;
                optionalText(itemNode, QStringLiteral("type"));  // decoded for its type only
                item.status = optionalText(itemNode, QStringLiteral("status"));
                if (const auto content = itemNode.optional(QStringLiteral("content"))) {
                    std::vector<Content> parts;
                    for (const json::JsonNode& partNode : content->elements()) {
                        partNode.expect(json::JsonType::Object);
                        parts.push_back({partNode[QStringLiteral("type")].toString(),
                                         optionalText(partNode, QStringLiteral("text"))});
                    }
                    item.content = std::move(parts);
                }
                r.output.push_back(std::move(item));
            }
        }
        if (const auto error = root.optional(QStringLiteral("error"))) {
            error->expect(json::JsonType::Object);
            optionalText(*error, QStringLiteral("code"));
            r.hasError = true;
        }
        return r;
    } catch (const json::JsonDecodeError&) {
        throw OpenAIFailure(OpenAIFailure::malformed);
    }
}

}  // namespace

QString readRewriteAnswer(const QByteArray& body) {
    const Response response = decodeResponse(body);
    if (response.status == QLatin1String("cancelled")) throw AIRequestCancelled();
    if (response.status == QLatin1String("incomplete")) throw OpenAIFailure(OpenAIFailure::incomplete);
    if (response.status != QLatin1String("completed")) throw OpenAIFailure(OpenAIFailure::generationFailed);

    if (response.hasError) throw OpenAIFailure(OpenAIFailure::generationFailed);
    for (const OutputItem& item : response.output)
        if (item.status && *item.status != QLatin1String("completed")) throw OpenAIFailure(OpenAIFailure::incomplete);

    std::vector<const Content*> parts;
    for (const OutputItem& item : response.output)
        if (item.content)
            for (const Content& part : *item.content) parts.push_back(&part);
    // A refusal wins even beside text.
    for (const Content* part : parts)
        if (part->type == QLatin1String("refusal")) throw OpenAIFailure(OpenAIFailure::refusal);

    QString joined;
    for (const Content* part : parts) {
        if (part->type != QLatin1String("output_text")) continue;
        if (!part->text) throw OpenAIFailure(OpenAIFailure::malformed);
        joined += *part->text;
    }
    const QString cleaned = cleanAIOutput(joined);
    if (cleaned.isEmpty()) throw OpenAIFailure(OpenAIFailure::empty);
    return cleaned;
}

OpenAIFailure rateLimitFailure(const QByteArray& body) {
    try {
        const json::JsonValue tree = parseBody(body);
        const json::JsonNode root(tree);
        root.expect(json::JsonType::Object);
        const json::JsonNode error = root[QStringLiteral("error")];
        error.expect(json::JsonType::Object);
        if (optionalText(error, QStringLiteral("code")) == QStringLiteral("insufficient_quota"))
            return OpenAIFailure(OpenAIFailure::quotaExceeded);
    } catch (const json::JsonDecodeError&) {
    } catch (const OpenAIFailure&) {
    }
    return OpenAIFailure(OpenAIFailure::rateLimited);
}

QString readModelID(const QByteArray& body) {
    QString id;
    try {
        const json::JsonValue tree = parseBody(body);
        const json::JsonNode root(tree);
        root.expect(json::JsonType::Object);
        id = root[QStringLiteral("id")].toString();
    } catch (const json::JsonDecodeError&) {
        throw OpenAIFailure(OpenAIFailure::malformed);
    }
    if (id.isEmpty()) throw OpenAIFailure(OpenAIFailure::malformed);
    return id;
}

}  // namespace qm::OpenAIResponseDecoder
