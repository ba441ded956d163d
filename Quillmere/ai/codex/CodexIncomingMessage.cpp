/*
 * Turns raw output bytes into sorted messages in two independent steps. The buffer collects chunks
 * and hands out lines by moving offsets instead of shifting bytes; the reader parses one line and
 * sorts it by the members it carries. A caller appends a chunk, takes lines until none is left,
 * then compacts. Input that is not a JSON object throws, while an object of no known shape comes
 * back as ignored.
 */
#include "ai/codex/CodexIncomingMessage.h"

namespace qm {

bool CodexLineBuffer::append(const QByteArray& chunk) {
    // Only bytes not yet taken count toward the limit, and a refused chunk leaves the buffer
    // unchanged.
    if (size() + chunk.size() > maxBytes) return false;
    m_bytes.append(chunk);
    return true;
}

std::optional<QByteArray> CodexLineBuffer::nextLine() {
    const qsizetype from = std::max(m_scan, m_start);
    const qsizetype lf = m_bytes.indexOf('\n', from);
    if (lf < 0) {
        // With "ab" buffered this becomes 2, so after "c\n" arrives the search starts at index 2.
        m_scan = m_bytes.size();
        return std::nullopt;
    }
    QByteArray line = m_bytes.mid(m_start, lf - m_start);
    m_start = lf + 1;
    m_scan = m_start;
    return line;
}

void CodexLineBuffer::compact() {
    if (m_start == 0) return;
    m_bytes.remove(0, m_start);
    m_scan -= m_start;
    m_start = 0;
}

void CodexLineBuffer::clear() {
    m_bytes.clear();
    m_start = 0;
    m_scan = 0;
}

namespace {

std::optional<qint64> wholeNumber(const json::JsonValue& v, qint64 min, qint64 max) {
    if (v.type() != json::JsonType::Number) return std::nullopt;
    try {
        return json::JsonNode(v).toInt(min, max);
    } catch (const json::JsonDecodeError&) {
        return std::nullopt;
    }
}

}  // namespace

CodexIncomingMessage CodexIncomingMessage::read(const QByteArray& line) {
    json::JsonValue value = json::parse(line, maxDepth);
    if (value.type() != json::JsonType::Object) throw json::JsonDecodeError({}, QStringLiteral("not an object"));
    CodexIncomingMessage out;
    const json::JsonValue* id = value.find(QStringLiteral("id"));
    const json::JsonValue* method = value.find(QStringLiteral("method"));
    // Presence alone decides: the id may have any JSON type here.
    if (id && method) {
        out.kind = serverRequest;
        out.id = *id;
        return out;
    }
    if (id) {
        // An id that is no whole number, without a method, ends up ignored.
        if (auto n = wholeNumber(*id, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max())) {
            out.kind = response;
            out.id = *id;
            out.responseID = *n;
            const json::JsonValue* error = value.find(QStringLiteral("error"));
            const json::JsonValue* result = value.find(QStringLiteral("result"));
            if (error && error->type() == json::JsonType::Object) {
                out.isError = true;
                const json::JsonValue* code = error->find(QStringLiteral("code"));
                if (code)
                    if (auto c = wholeNumber(*code, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
                        out.errorCode = static_cast<int>(*c);
            } else if (result && result->type() == json::JsonType::Object) {
                // Without an object error or result it still counts as a response, with result
                // left empty.
                out.result = *result;
            }
            return out;
        }
    }
    if (method && method->type() == json::JsonType::String) {
        const json::JsonValue* params = value.find(QStringLiteral("params"));
        if (params && params->type() == json::JsonType::Object) {
            out.kind = notification;
            out.method = method->toString();
            out.params = *params;
        }
    }
    return out;
}

}  // namespace qm
