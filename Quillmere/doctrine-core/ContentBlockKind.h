/*
 * Defines the closed list of block kinds, an array for going through them, and the conversion to
 * and from their names.
 */
#pragma once
// The kind of a content block; it decides which payload the block must carry.
#include <QString>
#include <array>
#include <optional>

namespace doctrine {

enum class ContentBlockKind { heading,
                              narrative,
                              article,
                              paragraph,
                              listItem,
                              table,
                              image,
                              addendum,
                              note,
                              attachment };

// Has to name every kind, because contentBlockKindFromRaw searches this array and would reject a
// missing one. If the size grows without a matching entry, the spare slot becomes a second
// heading.
inline constexpr std::array<ContentBlockKind, 10> allContentBlockKinds{
    ContentBlockKind::heading, ContentBlockKind::narrative, ContentBlockKind::article, ContentBlockKind::paragraph,
    ContentBlockKind::listItem, ContentBlockKind::table, ContentBlockKind::image, ContentBlockKind::addendum,
    ContentBlockKind::note, ContentBlockKind::attachment};

QString rawValue(ContentBlockKind k);
std::optional<ContentBlockKind> contentBlockKindFromRaw(const QString& raw);

}  // namespace doctrine
