/*
 * Merges the parts of the library state and builds the labels that name an item in a conflict.
 * mergeState runs the header's templates on recent items, bookmarks and last reading positions in
 * turn; an exception from one of them leaves without a partial result. The templates pick the
 * itemLabel overload by key type, so merging by another key type needs another overload.
 */
#include "doctrine/ScrivelDoctrineLibraryMerge.h"

#include "foundation/Text.h"

#include <algorithm>

namespace qm {

namespace {

QString doctrineMergeEscapedRaw(const QString& raw) {
    QString out;
    out.reserve(raw.size() + 2);
    for (const QChar c : raw) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\u{%1}").arg(c.unicode(), 0, 16);
            else
                out += c;
        }
    }
    return out;
}

QString doctrineMergeLabel(const QString& label, const char* typeName, const QString& raw) {
    return label + QLatin1Char(':') + QLatin1String(typeName) + QStringLiteral("(rawValue: \"") +
           doctrineMergeEscapedRaw(raw) + QStringLiteral("\")");
}

}  // namespace

QString ScrivelDoctrineLibraryMerge::itemLabel(const QString& label, const doctrine::BookmarkID& key) {
    return doctrineMergeLabel(label, "BookmarkID", key.rawValue());
}
QString ScrivelDoctrineLibraryMerge::itemLabel(const QString& label, const doctrine::ContentUnitID& key) {
    return doctrineMergeLabel(label, "ContentUnitID", key.rawValue());
}
QString ScrivelDoctrineLibraryMerge::itemLabel(const QString& label, const doctrine::EditionID& key) {
    return doctrineMergeLabel(label, "EditionID", key.rawValue());
}

void ScrivelDoctrineLibraryMerge::sortRecent(std::vector<doctrine::DoctrineRecentItem>& recent) {
    // Sort keys once: the NFC form as code points.
    struct Keyed {
        qint64 openedAt;
        std::vector<char32_t> id;
        size_t index;
    };
    std::vector<Keyed> keys;
    keys.reserve(recent.size());
    for (size_t i = 0; i < recent.size(); ++i) {
        // Code points, not UTF-16 units, decide ties: U+1F600 sorts after U+FF5E, although its
        // first surrogate, 0xD83D, is the smaller unit.
        const QList<uint> ucs4 = text::nfc(recent[i].id.rawValue()).toUcs4();
        keys.push_back({recent[i].openedAt.toMSecsSinceEpoch(), std::vector<char32_t>(ucs4.begin(), ucs4.end()), i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
        if (a.openedAt != b.openedAt) return a.openedAt > b.openedAt;
        return a.id < b.id;
    });
    std::vector<doctrine::DoctrineRecentItem> sorted;
    sorted.reserve(recent.size());
    // Each index occurs once in keys, so no item is moved from twice.
    for (const Keyed& k : keys) sorted.push_back(std::move(recent[k.index]));
    recent = std::move(sorted);
}

doctrine::DoctrineUserLibraryState ScrivelDoctrineLibraryMerge::mergeState(
    const doctrine::DoctrineUserLibraryState& base, const doctrine::DoctrineUserLibraryState& proposed,
    const doctrine::DoctrineUserLibraryState& current) {
    using namespace doctrine;
    DoctrineUserLibraryState out;
    // Spelled as std::function because mergeArray deduces the key type from it, which a bare
    // lambda would not allow.
    const std::function<ContentUnitID(const DoctrineRecentItem&)> recentID = [](const DoctrineRecentItem& r) { return r.id; };
    out.recent = mergeArray(base.recent, proposed.recent, current.recent, recentID, QStringLiteral("recent"));
    // mergeArray puts the items only the file holds last, so a newer one among them needs this
    // sort to reach its place.
    sortRecent(out.recent);
    const std::function<BookmarkID(const DoctrineBookmark&)> bookmarkID = [](const DoctrineBookmark& b) { return b.id; };
    // Bookmarks keep the merge order: base [B], proposed [A, B] and file [B, C] give [A, B, C]
    // when B is the same in all three.
    out.bookmarks = mergeArray(base.bookmarks, proposed.bookmarks, current.bookmarks, bookmarkID, QStringLiteral("bookmark"));
    out.lastReadByEdition = mergeDictionary(base.lastReadByEdition, proposed.lastReadByEdition,
                                            current.lastReadByEdition, QStringLiteral("last-read"));
    return out;
}

}  // namespace qm
