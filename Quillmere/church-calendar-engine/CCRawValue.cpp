/*
 * Keeps the body of decodeRawValue out of the header, which then needs only a forward declaration
 * of JsonNode. The price is that an enumeration must be instantiated below before other sources
 * can link against its decoder.
 */
#include "CCRawValue.h"
#include "CCLiturgicalColor.h"
#include "CCDisplayMode.h"
#include "CCReadingKind.h"
#include "CCVerseMode.h"
#include "foundation/Json.h"

template <class E> E decodeRawValue(const qm::json::JsonNode& node) {
    const QString text = node.toString();
    if (auto e = fromRawValue<E>(text)) return *e;
    node.fail(QStringLiteral("unknown value \"%1\"").arg(text));
}

// The four enumerations that have a JSON form.
template CCReadingKind decodeRawValue<CCReadingKind>(const qm::json::JsonNode&);
template CCDisplayMode decodeRawValue<CCDisplayMode>(const qm::json::JsonNode&);
template CCVerseMode decodeRawValue<CCVerseMode>(const qm::json::JsonNode&);
template CCLiturgicalColor decodeRawValue<CCLiturgicalColor>(const qm::json::JsonNode&);
