#pragma once
// OpenDocument styles as TextAttributes and back: what a paragraph or a span's styles say
// explicitly (the document's defaults are not in a clipboard package and stay unsaid), and the
// style properties that write a character's or a paragraph's attributes.
#include "host-automation/richtext/AttributedText.h"
#include "host-automation/richtext/OdfXmlTree.h"

#include <QHash>

namespace qm::odf {

struct CellPosition {
    int table = 0;  // 0: not in a table
    int row = 0;
    int column = 0;
    const XmlNode* cell = nullptr;
};

class StyleSheet {
public:
    StyleSheet(const XmlNode& content, const XmlNode& styles);

    TextAttributes paragraphAttributes(const XmlNode& paragraph, const CellPosition& cell) const;
    // The paragraph's attributes with each span's and link's on top, outermost first; Hangul
    // and Han characters take the Asian font properties.
    TextAttributes characterAttributes(const XmlNode& paragraphElement, const TextAttributes& paragraph,
                                       const std::vector<const XmlNode*>& chain, QChar c) const;

    struct TextProps;

private:
    const XmlNode* style(const QString& name, const QString& family) const;
    void apply(const QString& name, const QString& family, TextProps& props, int depth) const;

    QHash<QString, const XmlNode*> m_automatic;  // family + ":" + name
    QHash<QString, const XmlNode*> m_named;
    QHash<QString, QString> m_fontFamilies;  // font face name -> family
};

// A length such as "0.5in" or "12pt" in points; absent for other values.
std::optional<double> points(const QString& length);
// "12pt" with up to three decimals.
QString pointsText(double points);

// style:text-properties stating what `a` says differently from `base` (everything `a` says
// without a base); absent when there is nothing to state.
std::optional<XmlNode> textProperties(const TextAttributes& a, const TextAttributes* base);
// style:paragraph-properties stating every measure of the style (zero where it has none).
XmlNode paragraphProperties(const ParagraphStyle& style);

}  // namespace qm::odf
