#pragma once
// The rich copy of a host selection: stored pasteboard items decoded into one AttributedText,
// checked character for character against the captured plain text, and edited text encoded
// back into one item. Anything that cannot be read with certainty is refused.
#include "host-automation/richtext/AttributedText.h"
#include "host-automation/richtext/RichPasteboardTypes.h"

#include <QString>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qm {

struct StoredPasteboardItem;

class RichPasteboardPayload {
public:
    struct DecodedSelection {
        AttributedText attributedText;
        std::set<qsizetype> itemBoundaries;  // where the second and later items begin
        std::vector<TextRange> itemRanges;
    };

    class DecodeError : public std::exception {
    public:
        enum class Kind { unsupportedItem,
                          emptyPayload,
                          capturedTextMismatch,
                          exactTextMismatch };
        explicit DecodeError(Kind kind, int itemIndex = 0);
        Kind kind() const { return m_kind; }
        int itemIndex() const { return m_index; }
        const QString& message() const { return m_message; }
        const char* what() const noexcept override { return m_what.c_str(); }

    private:
        Kind m_kind;
        int m_index;
        QString m_message;
        std::string m_what;
    };

    class EncodeError : public std::exception {
    public:
        enum class Kind { richRepresentationUnavailable };
        explicit EncodeError(Kind kind = Kind::richRepresentationUnavailable) : m_kind(kind) {}
        Kind kind() const { return m_kind; }
        QString message() const;
        const char* what() const noexcept override { return "richRepresentationUnavailable"; }
        bool operator==(const EncodeError& o) const { return m_kind == o.m_kind; }

    private:
        Kind m_kind;
    };

    std::vector<PasteboardItemData> items;

    // The payload of stored items or of items read from the pasteboard: every type with its bytes.
    static RichPasteboardPayload of(const std::vector<StoredPasteboardItem>& stored);
    static RichPasteboardPayload of(const std::vector<PasteboardItem>& read);
    // Payload items as stored items, every type with its bytes.
    static std::vector<StoredPasteboardItem> storedItems(const std::vector<PasteboardItemData>& items);

    // Throws DecodeError.
    DecodedSelection decodedSelection(const QString& capturedText) const;
    void validateExactText(const QString& text) const;
    // Exactly one item; throws EncodeError.
    static std::vector<PasteboardItemData> encodedItems(const AttributedText& text,
                                                        const std::vector<PasteboardItemData>& typeHints);

    // One stored item to text; absent when it cannot be read with certainty.
    static std::optional<AttributedText> decode(const PasteboardItemData& item);

private:
    DecodedSelection decodedSelectionWithoutTextCheck() const;
};

}  // namespace qm
