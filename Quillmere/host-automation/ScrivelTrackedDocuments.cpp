// Documents remembered from a capture so that a later write can prove nothing moved.
#include "host-automation/ScrivelAutomation.h"

namespace qm {

namespace {

// Sums UTF-16 units, counting preceding paragraphs and the breaks between them. An entry without a
// stored document adds nothing.
int64_t trackedUnits(const std::map<QUuid, ScrivelAutomation::TrackedDocument>& documents) {
    int64_t sum = 0;
    for (const auto& [token, document] : documents)
        if (document.context.document) sum += document.text().size();
    return sum;
}

}  // namespace

// Preceding "ab" and "cde" with own text "fg" give "ab\ncde\nfg", so the focused element's text
// starts at 7.
QString ScrivelAutomation::TrackedDocument::text() const {
    const QString own = context.document.value_or(QString());
    if (preceding.isEmpty()) return own;
    return preceding.join(QLatin1Char('\n')) + QLatin1Char('\n') + own;
}

// Oldest tokens go first until the needed units fit. A token whose document is already gone simply
// leaves the order, as erasing a missing key does nothing.
void ScrivelAutomation::evictTrackedDocumentsFor(int64_t needed) {
    while (!tokenOrder.empty() && trackedUnits(trackedDocuments) > kTrackedTextLimit - needed) {
        trackedDocuments.erase(tokenOrder.front());
        tokenOrder.erase(tokenOrder.begin());
    }
}

std::optional<QUuid> ScrivelAutomation::registerTrackedDocument(const Target& target, const InsertionContext& context,
                                                                const QString& text) {
    if (!context.isEditable || !context.selectionRange || !context.document) return std::nullopt;
    const auto range = DocumentSafety::verifiedRange(
        text, text::Utf16Range{context.selectionRange->location, context.selectionRange->length}, *context.document);
    if (!range) return std::nullopt;
    const int64_t length = context.document->size();
    // Refused before the loop, which would otherwise drop the other documents for a text that can
    // never fit.
    if (length > kTrackedTextLimit) return std::nullopt;
    // Room is needed in both the count and the total size; comparing with the limit minus the
    // length reserves space for the new text.
    while (tokenOrder.size() >= kTrackedDocumentLimit ||
           trackedUnits(trackedDocuments) > kTrackedTextLimit - length) {
        if (tokenOrder.empty()) return std::nullopt;
        trackedDocuments.erase(tokenOrder.front());
        tokenOrder.erase(tokenOrder.begin());
    }
    const QUuid token = QUuid::createUuid();
    trackedDocuments.emplace(token, TrackedDocument{target, context, DocumentTextRange{range->location, range->length}, {}});
    tokenOrder.push_back(token);
    return token;
}

}  // namespace qm
