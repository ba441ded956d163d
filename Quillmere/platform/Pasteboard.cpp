/*
 * Implements an ordered type-to-bytes item, the pasteboard helpers built on it, and the
 * translation between type identifiers and MIME names. The helpers reach content only through the
 * virtual items(), clearContents() and writeItems(), so they work over any backend. When reading a
 * clipboard, typesForFormats() sends each offered format through typeForMime() and picks one MIME
 * name per type; when writing, mimeTypesFor() gives the names to offer.
 */
#include "platform/Pasteboard.h"

#include <algorithm>
#include <set>

namespace qm {

PasteboardItem::PasteboardItem(std::initializer_list<value_type> entries) {
    for (const auto& [type, bytes] : entries) (*this)[type] = bytes;
}

// The reference points into a vector, so appending another type can invalidate it; assign through
// it at once rather than keeping it.
QByteArray& PasteboardItem::operator[](const QString& type) {
    for (auto& entry : m_entries)
        if (entry.first == type) return entry.second;
    m_entries.emplace_back(type, QByteArray());
    return m_entries.back().second;
}

PasteboardItem::const_iterator PasteboardItem::find(const QString& type) const {
    return std::find_if(m_entries.begin(), m_entries.end(), [&](const value_type& e) { return e.first == type; });
}

QStringList PasteboardItem::types() const {
    QStringList out;
    for (const auto& entry : m_entries) out << entry.first;
    return out;
}

bool PasteboardItem::operator==(const PasteboardItem& other) const {
    // Types are unique within an item, so equal sizes plus a match for each entry prove equality;
    // without this check, extra types in other would go unnoticed.
    if (size() != other.size()) return false;
    for (const auto& [type, bytes] : m_entries) {
        const auto it = other.find(type);
        if (it == other.end() || it->second != bytes) return false;
    }
    return true;
}

QStringList Pasteboard::types() const {
    QStringList out;
    for (const auto& item : items())
        for (const auto& [type, bytes] : item)
            if (!out.contains(type)) out << type;
    return out;
}

std::optional<int64_t> Pasteboard::replaceItems(const std::vector<PasteboardItem>& items) {
    // The clear is not undone if writeItems() then refuses, so after nullopt the previous content
    // is gone.
    clearContents();
    return writeItems(items);
}

std::optional<QString> Pasteboard::string() const {
    for (const auto& item : items()) {
        const auto it = item.find(pasteboard_types::plainText);
        // Empty bytes still count as text: the search ends here with an empty string, not nullopt.
        if (it != item.end()) return QString::fromUtf8(it->second);
    }
    return std::nullopt;
}

namespace pasteboard_mime {
namespace {

struct Mapping {
    QString type;
    QStringList mimes;  // first: written and preferred when reading; the rest read as aliases
};

const std::vector<Mapping>& mappings() {
    static const std::vector<Mapping> table = {
        {pasteboard_types::rtf, {"text/rtf"}},
        {pasteboard_types::html, {"text/html"}},
        {pasteboard_types::plainText, {"text/plain;charset=utf-8", "text/plain"}},
        {pasteboard_types::tiff, {"image/tiff"}},
        {pasteboard_types::jpeg, {"image/jpeg"}},
        {pasteboard_types::png, {"image/png"}},
    };
    return table;
}

// X11 selection meta targets and Qt's internal image format describe the selection, not content.
// Nor are LibreOffice's link formats: asked for one, Writer puts a hidden DDE bookmark into the
// document the copy came from, so they are never read.
bool isMetaTarget(const QString& mime) {
    static const QStringList meta = {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS",
                                     "application/x-qt-image"};
    return meta.contains(mime) || mime.startsWith(QLatin1String("application/x-openoffice-link")) ||
           mime.startsWith(QLatin1String("application/x-openoffice-dde-link"));
}

}  // namespace

QStringList mimeTypesFor(const QString& type) {
    for (const auto& m : mappings())
        if (m.type == type) return m.mimes;
    return {type};
}

std::optional<QString> typeForMime(const QString& mime) {
    if (mime.isEmpty() || isMetaTarget(mime)) return std::nullopt;
    for (const auto& m : mappings())
        if (m.mimes.contains(mime, Qt::CaseInsensitive)) return m.type;
    return mime;
}

// A type keeps the place of its first format even when its MIME name is later replaced. For
// "text/plain", "text/html", "text/plain;charset=utf-8", the plain text entry is made first, html
// second, and the third format only changes the first entry's MIME name. The result keeps the
// offered spelling, so it can be used to ask for the data.
std::vector<std::pair<QString, QString>> typesForFormats(const QStringList& mimeFormats) {
    std::vector<std::pair<QString, QString>> out;
    for (const auto& mime : mimeFormats) {
        const auto type = typeForMime(mime);
        if (!type) continue;
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& p) { return p.first == *type; });
        if (it == out.end())
            out.emplace_back(*type, mime);
        else if (mimeTypesFor(*type).first().compare(mime, Qt::CaseInsensitive) == 0)
            it->second = mime;  // the canonical MIME type wins over an alias
    }
    return out;
}

}  // namespace pasteboard_mime

}  // namespace qm
