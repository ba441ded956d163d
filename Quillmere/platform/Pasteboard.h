#pragma once
// The general pasteboard as items of (type → bytes) with a change count. Types are
// identifier strings such as "public.utf8-plain-text"; the change count moves on every
// write, this program's or anyone else's, and is the only way to tell who owns the content.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QClipboard;

namespace qm {

// One item: every type it offers with its bytes. Types keep the order in which they were
// set, which is the order a writer offers them and readers take as its preference; each
// type appears once. Equality ignores the order.
class PasteboardItem {
public:
    using value_type = std::pair<QString, QByteArray>;
    using const_iterator = std::vector<value_type>::const_iterator;

    PasteboardItem() = default;
    // A type given twice keeps its first place and the last bytes.
    PasteboardItem(std::initializer_list<value_type> entries);

    // Appends a type not yet present.
    QByteArray& operator[](const QString& type);
    const_iterator find(const QString& type) const;
    bool contains(const QString& type) const { return find(type) != end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    QStringList types() const;

    bool operator==(const PasteboardItem& other) const;

private:
    std::vector<value_type> m_entries;
};

namespace pasteboard_types {
inline const QString plainText = QStringLiteral("public.utf8-plain-text");
inline const QString rtf = QStringLiteral("public.rtf");
inline const QString html = QStringLiteral("public.html");
inline const QString tiff = QStringLiteral("public.tiff");
inline const QString jpeg = QStringLiteral("public.jpeg");
inline const QString png = QStringLiteral("public.png");
inline const QString rtfd = QStringLiteral("com.apple.rtfd");
inline const QString flatRtfd = QStringLiteral("com.apple.flat-rtfd");
}  // namespace pasteboard_types

class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    virtual int64_t changeCount() const = 0;
    // Every item with every type that gives data; empty when the pasteboard is empty.
    virtual std::vector<PasteboardItem> items() const = 0;
    // Every item with every type it offers; nullopt when an offered type gives no data,
    // so the content could not be put back in full. By default items() is taken as complete.
    virtual std::optional<std::vector<PasteboardItem>> completeItems() const { return items(); }
    // Whether nothing at all is on the pasteboard (no owner on X11), as opposed to content
    // that cannot be read right now. By default, whether items() gives nothing.
    virtual bool isEmpty() const { return items().empty(); }
    // Removes all content; returns the change count after clearing.
    virtual int64_t clearContents() = 0;
    // Writes the items as one write (after clearContents()); nullopt when refused as a
    // whole, in which case nothing was written. Returns the change count after the write.
    virtual std::optional<int64_t> writeItems(const std::vector<PasteboardItem>& items) = 0;
    // How often another program has read this program's own content so far (a paste of it
    // does), never reset; none when the platform cannot tell.
    virtual std::optional<int64_t> readsByOthers() const { return std::nullopt; }

    // The types of all items, each once, in item order.
    QStringList types() const;
    // clearContents() then writeItems().
    std::optional<int64_t> replaceItems(const std::vector<PasteboardItem>& items);
    // The plain text of the first item that has it (UTF-8).
    std::optional<QString> string() const;
};

// Maps identifier types to MIME types on the Qt clipboard and back. Types without a
// mapping pass through unchanged; X11 meta targets are never types.
namespace pasteboard_mime {
QStringList mimeTypesFor(const QString& type);            // the first is the canonical one
std::optional<QString> typeForMime(const QString& mime);  // nullopt for meta targets
// Reads a MIME format list into types, each once (text/plain;charset=utf-8 wins over text/plain).
std::vector<std::pair<QString, QString>> typesForFormats(const QStringList& mimeFormats);
}  // namespace pasteboard_mime

// Over QClipboard. X11 has a single clipboard item: a write of several items keeps the
// first and drops the rest. The change count counts this program's writes and every
// outside change QClipboard reports.
std::unique_ptr<Pasteboard> makeQtPasteboard(QClipboard* clipboard = nullptr);

}  // namespace qm
