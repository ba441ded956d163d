#pragma once
// LibreOffice's own clipboard document: an OpenDocument text package of the copied text
// ("Star Embed Source (XML)"), which Writer pastes as itself, with its paragraph styles, Asian
// fonts, lists and tables, in one undo step, and without the page-level changes its RTF import
// makes.
//
// Read, it gives its text (paragraphs joined by line feeds, as Writer's plain text has them
// without list numbers) and, for every character, its place: the paragraph and the spans it
// stands in. Written, a text whose characters name places of an original (the custom
// attribute kPlaceAttribute, as reading sets it and style-keeping edits carry it along) keeps
// those paragraphs and spans exactly, with automatic styles only for what a character changed
// (a colour, a weight); characters without a place carry their own attributes. Written
// packages hold no named style their text does not use, so a paste adds nothing to the
// document's own style sheet.
#include "host-automation/richtext/AttributedText.h"

#include <QByteArray>
#include <memory>
#include <optional>

namespace qm {

class OdfClipboardDocument {
public:
    // Custom attribute keys of characters read from a package.
    static const QString kPlaceAttribute;  // int: the character's place in the package read
    static const QString kLabelAttribute;  // bool: a list or heading number of the plain text, not text

    struct Limits {
        qsizetype maxPackageBytes = 32 * 1024 * 1024;
        qsizetype maxPartBytes = 16 * 1024 * 1024;
        int maxNodes = 400000;
        qsizetype maxCharacters = 4 * 1024 * 1024;
    };

    // Whether some character of the text names a place in a package read.
    static bool hasPlaces(const AttributedText& text);

    // Absent when the bytes are not such a package or break a limit.
    static std::optional<OdfClipboardDocument> read(const QByteArray& package, const Limits& limits);
    static std::optional<OdfClipboardDocument> read(const QByteArray& package) { return read(package, Limits{}); }

    // The copied text, each character with what the package says of it (explicit formatting of
    // its styles; the document's defaults are not in the package) and its place.
    const AttributedText& text() const;
    // The same text read against a plain text that shows the numbers of numbered paragraphs
    // (Writer's plain text does): each line must end with its paragraph's text; what stands before
    // it is marked kLabelAttribute. Absent when the two do not correspond.
    std::optional<AttributedText> textWithLabelsOf(const QString& plain) const;
    // Whether the text holds only what a written package can carry again (paragraphs, lists,
    // tables, spans, links, spaces, tabs and line breaks); an edit of any other is refused.
    bool isEditable() const;

    // A package of `text`: characters with a place in `original` keep it, the others carry their
    // attributes; label characters are left out. Without an original every character is new,
    // and its paragraphs are of `paragraphStyle` (the host's name of a paragraph style; the
    // default one when empty).
    static QByteArray written(const AttributedText& text, const OdfClipboardDocument* original,
                              const QString& paragraphStyle = {});
    // The paragraph styles the host names at an insertion point and in the paragraph before it.
    struct HostStyles {
        QString atInsertion;
        QString before;
    };
    // The package as it was, with the named styles and font faces its text does not use left out.
    // With closesLastParagraph, a package whose text does not end its last paragraph gets one
    // more, empty paragraph like it: Writer gives the paragraph a paste ends in the style of the
    // paragraph before that one, so the paste must end in a paragraph of its own, which the
    // writer then joins back (ScrivelAutomation::joinPastedRemainder).
    QByteArray pruned(bool closesLastParagraph = false, const HostStyles& hostStyles = {}) const;
    // Whether pruned(true) adds that paragraph: not when the paragraph before the last one is of
    // the same style, nor, for a package of one paragraph, when the host's paragraph before the
    // insertion point is of the style of the one it is in (`hostStyles`: those two names, read
    // from the host; unknown ones count as different).
    bool needsClosingParagraph(const HostStyles& hostStyles = {}) const;

    // The object descriptor Writer reads beside a package: its own binary record saying the
    // package is a text document.
    static QByteArray objectDescriptor();

    // The parsed package, shared by copies (read once, never changed).
    struct State;

private:
    std::shared_ptr<const State> m_state;
};

}  // namespace qm
