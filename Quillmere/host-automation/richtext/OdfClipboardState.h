#pragma once
// What OdfClipboardDocument keeps of a package it read; shared by its reader and its writer.
#include "host-automation/richtext/OdfClipboardDocument.h"
#include "host-automation/richtext/OdfXmlTree.h"

#include <QHash>
#include <QSet>

namespace qm {

struct OdfClipboardDocument::State {
    struct Paragraph {
        const odf::XmlNode* element = nullptr;  // text:p or text:h
        const odf::XmlNode* cell = nullptr;     // the table cell it stands in, if any
    };
    // One per UTF-16 unit of the text, paragraph ends included.
    struct Place {
        int paragraph = 0;
        std::vector<const odf::XmlNode*> chain;  // spans and links, outermost first
        bool paragraphEnd = false;
    };

    odf::XmlNode content;
    odf::XmlNode styles;
    std::vector<Paragraph> paragraphs;
    QHash<const odf::XmlNode*, int> paragraphIndex;
    std::vector<Place> places;
    AttributedText text;
    bool editable = true;
};

namespace odf {

// The office:text element of a content part, or none.
const XmlNode* officeText(const XmlNode& content);
XmlNode* officeText(XmlNode& content);
bool isParagraph(const XmlNode& n);
// Elements that hold paragraphs (lists, tables and their parts, sections).
bool isContainer(const XmlNode& n);
// Every style name the tree refers to, except the next style a paragraph style names.
void collectStyleReferences(const XmlNode& n, QSet<QString>& into);
// Every font face name the tree refers to.
void collectFontReferences(const XmlNode& n, QSet<QString>& into);
// Leaves in `styles` (office:styles or office:automatic-styles) only styles named in `used`,
// together with the styles those name; every child that is not a named style stays.
void keepUsedStyles(XmlNode& styles, QSet<QString>& used);
// Leaves in office:font-face-decls only the faces named in `used`.
void keepUsedFonts(XmlNode* decls, const QSet<QString>& used);

}  // namespace odf

}  // namespace qm
