/*
 * Turns clipboard items into attributed text and back. decode chooses one rendition of an item,
 * trying the office document, then RTF, then HTML, then plain text, and uses the item's plain text
 * to check the richer ones. The selection methods join the decoded items and record where each one
 * lies, throwing DecodeError when an item can't be read or the characters differ. encodedItems
 * goes the other way, producing one item whose renditions depend largely on the types in the
 * hints. The remaining functions convert between containers.
 */
#include "host-automation/richtext/RichPasteboardPayload.h"

#include "host-automation/richtext/CharacterSegments.h"
#include "host-automation/richtext/HtmlTextReader.h"
#include "host-automation/richtext/OdfClipboardDocument.h"
#include "host-automation/richtext/RtfReader.h"
#include "host-automation/richtext/RtfWriter.h"
#include "host-automation/StoredPasteboardItem.h"

#include <QStringDecoder>

namespace qm {

namespace {

QString decodeMessage(RichPasteboardPayload::DecodeError::Kind kind, int index) {
    using K = RichPasteboardPayload::DecodeError::Kind;
    switch (kind) {
    case K::unsupportedItem:
        // The index counts from 0, the message from 1.
        return QStringLiteral("원본 클립보드의 %1번째 항목을 해석하지 못해 편집을 중단했습니다.").arg(index + 1);
    case K::emptyPayload: return QStringLiteral("원본 클립보드 서식이 비어 있어 안전하게 편집할 수 없습니다.");
    case K::capturedTextMismatch:
        return QStringLiteral("클립보드 서식의 글자 위치가 선택 원문과 일치하지 않아 편집을 중단했습니다.");
    case K::exactTextMismatch:
        return QStringLiteral("붙여넣기 서식의 실제 글자와 적용할 결과가 일치하지 않아 적용을 중단했습니다.");
    }
    return {};
}

std::optional<QString> strictDecode(const QByteArray& bytes, QStringConverter::Encoding encoding) {
    // Each call is complete in itself: a sequence cut off at the end is an error, not something to
    // be continued by a later call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString s = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return s;
}

// UTF-8 is tried first and must decode without error. An odd number of bytes can't be whole UTF-16
// units, so those attempts are skipped.
std::optional<QString> plainString(const PasteboardItemData& item) {
    auto it = item.find(pasteboard_types::plainText);
    if (it == item.end()) return std::nullopt;
    if (auto s = strictDecode(*it, QStringConverter::Utf8)) return s;
    // UTF-16 with a byte-order mark (big-endian without one), then little-endian.
    if (it->size() % 2 == 0) {
        if (auto s = strictDecode(*it, QStringConverter::Utf16)) return s;
        if (auto s = strictDecode(*it, QStringConverter::Utf16LE)) return s;
    }
    return std::nullopt;
}

QString lineEndsAsLf(QString s) {
    // The pair goes first; replacing single carriage returns first would turn each "\r\n" into two
    // line feeds.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return richtext::canonicalComposition(s);
}

}  // namespace

// Members are initialised in declaration order, so m_message has to be declared before m_what,
// which is built from it.
RichPasteboardPayload::DecodeError::DecodeError(Kind kind, int itemIndex)
    : m_kind(kind), m_index(itemIndex), m_message(decodeMessage(kind, itemIndex)), m_what(m_message.toStdString()) {}

QString RichPasteboardPayload::EncodeError::message() const {
    return QStringLiteral("표·첨부 개체를 포함한 결과의 서식을 안전하게 만들지 못해 적용을 중단했습니다.");
}

// When the item has plain text, a rich rendition is returned only if it agrees with it. Without
// plain text there is nothing to compare, and the first rendition that could be read is used.
std::optional<AttributedText> RichPasteboardPayload::decode(const PasteboardItemData& item) {
    const std::optional<QString> plain = plainString(item);
    bool hostNative = false;
    for (auto it = item.begin(); it != item.end(); ++it)
        if (it.key().toLower().startsWith(pasteboard_type::hostPrivatePrefix)) hostNative = true;

    // LibreOffice's own document first: it says in the host's own terms what the text is, and
    // its characters keep their places for an edit. Writer's plain text shows list and heading
    // numbers, which its document holds as numbering, not text.
    if (plain)
        for (auto it = item.begin(); it != item.end(); ++it) {
            if (!pasteboard_type::isOfficeDocument(it.key())) continue;
            if (const auto document = OdfClipboardDocument::read(it.value())) {
                // A document that doesn't match directly gets a second chance with the labels of
                // the plain text. If that fails too, or it can't be read, the search moves on to
                // RTF; the break means that no second office entry is tried.
                if (richtext::hasEquivalentCharacters(document->text().string(), *plain)) return document->text();
                if (auto labelled = document->textWithLabelsOf(*plain)) return labelled;
            }
            break;
        }

    // RTFD (plain and flat) has no reader on this platform; those renditions count as unread.
    std::optional<AttributedText> first;
    bool read = false;
    // Returns true when the text can be accepted at once. Otherwise it records that something was
    // readable and keeps the earliest result, so RTF has priority over HTML.
    auto consider = [&](std::optional<AttributedText> t) -> bool {
        if (!t) return false;
        read = true;
        if (!first) first = t;
        return plain && richtext::hasEquivalentCharacters(t->string(), *plain);
    };
    if (auto it = item.find(pasteboard_types::rtf); it != item.end()) {
        auto t = RtfReader::read(*it);
        if (consider(t)) return t;
    }
    if (auto it = item.find(pasteboard_types::html); it != item.end()) {
        auto t = HtmlTextReader::read(*it);
        if (consider(t)) return t;
    }
    // Renditions were read but none agrees with the plain text, so it isn't clear which is right
    // and the item is refused.
    if (plain && read) return std::nullopt;
    if (first) return first;
    // An item with the host's private types may hold more than its plain text shows. With no
    // readable rich rendition it is refused, not reduced to bare characters.
    if (hostNative) return std::nullopt;
    if (plain) return AttributedText(*plain);
    return std::nullopt;
}

RichPasteboardPayload::DecodedSelection RichPasteboardPayload::decodedSelectionWithoutTextCheck() const {
    if (items.empty()) throw DecodeError(DecodeError::Kind::emptyPayload);
    DecodedSelection out;
    for (size_t i = 0; i < items.size(); ++i) {
        auto t = decode(items[i]);
        // One unreadable item fails the whole selection, since leaving it out would shift the
        // positions of all that follow.
        if (!t) throw DecodeError(DecodeError::Kind::unsupportedItem, int(i));
        // The length before appending is the item's start. Items of 3 and 2 characters give ranges
        // {0, 3} and {3, 2} with one boundary at 3; nothing is inserted between them.
        const qsizetype at = out.attributedText.length();
        if (i > 0) out.itemBoundaries.insert(at);
        out.itemRanges.push_back({at, t->length()});
        out.attributedText.append(*t);
    }
    return out;
}

RichPasteboardPayload::DecodedSelection RichPasteboardPayload::decodedSelection(const QString& capturedText) const {
    if (items.empty()) throw DecodeError(DecodeError::Kind::emptyPayload);
    DecodedSelection d = decodedSelectionWithoutTextCheck();
    if (!richtext::hasEquivalentCharacters(d.attributedText.string(), capturedText))
        throw DecodeError(DecodeError::Kind::capturedTextMismatch);
    return d;
}

// Success is simply the absence of an exception. Both sides pass through lineEndsAsLf, so "\r\n"
// against "\n" isn't a mismatch.
void RichPasteboardPayload::validateExactText(const QString& text) const {
    DecodedSelection d = decodedSelectionWithoutTextCheck();
    if (lineEndsAsLf(d.attributedText.string()) != lineEndsAsLf(text))
        throw DecodeError(DecodeError::Kind::exactTextMismatch);
}

RichPasteboardPayload RichPasteboardPayload::of(const std::vector<StoredPasteboardItem>& stored) {
    RichPasteboardPayload payload;
    payload.items.reserve(stored.size());
    for (const StoredPasteboardItem& item : stored) {
        PasteboardItemData data;
        for (const auto& [type, bytes] : item.dataByType) data.insert(type, bytes);
        payload.items.push_back(std::move(data));
    }
    return payload;
}

RichPasteboardPayload RichPasteboardPayload::of(const std::vector<PasteboardItem>& read) {
    RichPasteboardPayload payload;
    payload.items.reserve(read.size());
    for (const PasteboardItem& item : read) {
        PasteboardItemData data;
        for (const auto& [type, bytes] : item) data.insert(type, bytes);
        payload.items.push_back(std::move(data));
    }
    return payload;
}

std::vector<StoredPasteboardItem> RichPasteboardPayload::storedItems(const std::vector<PasteboardItemData>& items) {
    std::vector<StoredPasteboardItem> out;
    out.reserve(items.size());
    for (const PasteboardItemData& item : items) {
        std::map<QString, QByteArray> data;
        for (auto it = item.begin(); it != item.end(); ++it) data.emplace(it.key(), it.value());
        out.emplace_back(std::move(data));
    }
    return out;
}

// The result is a single item however many hints there are. Hints mostly contribute their type
// names; only an office document's bytes are read as well.
std::vector<PasteboardItemData> RichPasteboardPayload::encodedItems(const AttributedText& text,
                                                                    const std::vector<PasteboardItemData>& typeHints) {
    std::set<QString> hints;
    for (const auto& item : typeHints)
        for (auto it = item.begin(); it != item.end(); ++it) hints.insert(it.key());
    // U+FFFC is the object replacement character, which stands in text for an embedded object.
    // Runs are also searched, for an attachment set on other characters.
    bool attachment = text.string().contains(QChar(0xFFFC));
    if (!attachment && text.length() > 0)
        for (const auto& run : text.runs())
            if (run.attributes->attachment) attachment = true;

    PasteboardItemData item;
    item.insert(pasteboard_types::plainText, text.string().toUtf8());
    // There is no RTFD writer here: content that would need one cannot be carried safely.
    if (attachment || hints.count(pasteboard_types::rtfd) || hints.count(pasteboard_types::flatRtfd))
        throw EncodeError(EncodeError::Kind::richRepresentationUnavailable);
    // The host's own document when its copy had one: an edit of that copy, each character in
    // its paragraph and spans, or (a copy it cannot carry again) a document of the text alone.
    for (const auto& hint : typeHints)
        for (auto it = hint.begin(); it != hint.end(); ++it) {
            // The contains test lets only the first office document through, even when several
            // hints have one. The output always uses the officeDocument key, whichever accepted
            // key the hint had.
            if (!pasteboard_type::isOfficeDocument(it.key()) || item.contains(pasteboard_type::officeDocument)) continue;
            const auto original = OdfClipboardDocument::read(it.value());
            item.insert(pasteboard_type::officeDocument,
                        OdfClipboardDocument::written(text, original && original->isEditable() ? &*original : nullptr));
            item.insert(pasteboard_type::officeDescriptor, OdfClipboardDocument::objectDescriptor());
        }
    // The other renditions know nothing of places in the host's document.
    AttributedText plainAttributes = text;
    // The custom attributes are cleared on a copy, and only after the office document has been
    // written from text, which still has them.
    plainAttributes.modifyAttributes({0, text.length()}, [](TextAttributes& a) { a.custom.clear(); });
    if (hints.count(pasteboard_types::html)) {
        QByteArray html = HtmlTextReader::htmlData(plainAttributes);
        if (!html.isEmpty()) item.insert(pasteboard_types::html, html);
    }
    if (!(attachment && !hints.count(pasteboard_types::rtf))) {
        // RTF is offered even if no hint named it, unlike HTML. An empty result from either writer
        // leaves that type out of the item.
        QByteArray rtf = RtfWriter::rtfData(plainAttributes);
        if (!rtf.isEmpty()) item.insert(pasteboard_types::rtf, rtf);
    }
    return {item};
}

}  // namespace qm
