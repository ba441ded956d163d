/*
 * Checks how styled text passes to and from an OpenDocument text package, a zip with content.xml
 * and styles.xml, as it lies on the clipboard. The first tests build small packages from body
 * markup, read them, edit the text and compare the markup written back; the later ones go through
 * pasteboard items, where plain text or RTF can travel beside the package. Characters read from a
 * package carry their place in it as a custom attribute. Writing with the original document at
 * hand puts edited text back into its old paragraphs and spans.
 */
#include "host-automation/richtext/OdfClipboardDocument.h"
#include "host-automation/ScrivelStyledPasteboardItem.h"
#include "host-automation/richtext/RichPasteboardPayload.h"
#include "host-automation/richtext/ZipArchive.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Goes on the root element of both XML parts, through the %1 of each template; without these
// declarations the prefixes in the markup would be unbound.
const QString kNamespaces = QStringLiteral(
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.3\"");

// Styles as Writer's clipboard document has them: its own defaults, the styles the copied text
// uses and the pool styles every new document has.
const QString kStyles = QStringLiteral(
                            "<office:document-styles %1><office:font-face-decls>"
                            "<style:font-face style:name=\"DejaVu Sans\" svg:font-family=\"'DejaVu Sans'\"/>"
                            "<style:font-face style:name=\"DejaVu Serif\" svg:font-family=\"'DejaVu Serif'\"/>"
                            "</office:font-face-decls><office:styles>"
                            "<style:default-style style:family=\"paragraph\"><style:text-properties style:font-name=\"DejaVu Serif\" "
                            "fo:font-size=\"12pt\"/></style:default-style>"
                            "<style:style style:name=\"Standard\" style:family=\"paragraph\" style:class=\"text\"/>"
                            "<style:style style:name=\"Text_20_body\" style:display-name=\"Text body\" style:family=\"paragraph\" "
                            "style:parent-style-name=\"Standard\"><style:paragraph-properties fo:margin-bottom=\"0.0972in\" "
                            "fo:line-height=\"115%\"/></style:style>"
                            "<style:style style:name=\"List\" style:family=\"paragraph\" style:parent-style-name=\"Text_20_body\">"
                            "<style:text-properties style:font-name-complex=\"DejaVu Sans\"/></style:style>"
                            "<style:style style:name=\"Caption\" style:family=\"paragraph\" style:parent-style-name=\"Standard\"/>"
                            "</office:styles></office:document-styles>")
                            .arg(kNamespaces);

// The body goes in as raw markup, so a test chooses its own paragraphs and automatic styles while
// fonts and declarations stay the same. The font faces are there whether or not a style uses them,
// which gives pruning something to remove. The three values go into one arg call, which
// substitutes them in a single pass, so a percent sign in inserted markup is not taken for a
// placeholder.
QByteArray clipboardPackage(const QString& automaticStyles, const QString& body, const QString& styles = kStyles) {
    const QString content = QStringLiteral(
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content %1><office:font-face-decls>"
                                "<style:font-face style:name=\"NanumMyeongjo\" svg:font-family=\"NanumMyeongjo\"/>"
                                "<style:font-face style:name=\"DejaVu Sans\" svg:font-family=\"'DejaVu Sans'\"/></office:font-face-decls>"
                                "<office:automatic-styles>%2</office:automatic-styles><office:body><office:text>"
                                "<text:sequence-decls><text:sequence-decl text:display-outline-level=\"0\" text:name=\"Table\"/></text:sequence-decls>"
                                "%3</office:text></office:body></office:document-content>")
                                .arg(kNamespaces, automaticStyles, body);
    // An ODF package has its mimetype entry first and stored uncompressed, hence false for it and
    // true for the two XML parts.
    return ZipArchive::write({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", false},
                              {QStringLiteral("content.xml"), content.toUtf8(), true},
                              {QStringLiteral("styles.xml"), styles.toUtf8(), true}});
}

// T1 is bold and red; T2 has a size for each script, 11pt for Western characters and 10.5pt for
// Asian ones. Tests whose body uses T1 alone expect T2 to be gone from what is written.
const QString kBoldRed = QStringLiteral(
    "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\" "
    "style:font-weight-asian=\"bold\" fo:color=\"#c00000\"/></style:style>"
    "<style:style style:name=\"T2\" style:family=\"text\"><style:text-properties style:font-name=\"NanumMyeongjo\" "
    "style:font-name-asian=\"NanumMyeongjo\" fo:font-size=\"11pt\" style:font-size-asian=\"10.5pt\"/></style:style>");

QString packagePart(const QByteArray& package, const QString& name) {
    const auto entries = ZipArchive::read(package);
    if (!entries) return QStringLiteral("<not a zip>");
    for (const auto& e : *entries)
        if (e.name == name) return QString::fromUtf8(e.data);
    return QStringLiteral("<no %1>").arg(name);
}

// What office:text holds, after the declarations.
QString textBodyOf(const QByteArray& package) {
    const QString content = packagePart(package, QStringLiteral("content.xml"));
    // The declarations that clipboardPackage writes are the landmark for the start of the body.
    // Their closing tag has 22 characters, which is the offset used below.
    const qsizetype start = content.indexOf(QStringLiteral("</text:sequence-decls>"));
    const qsizetype end = content.indexOf(QStringLiteral("</office:text>"));
    if (start < 0 || end < 0) return content;
    return content.mid(start + 22, end - start - 22);
}

// ASSERT macros need a function that returns void, so a failed read is noted with EXPECT and the
// caller goes on with a document of one empty paragraph instead of dereferencing an empty
// optional.
OdfClipboardDocument packageOrFail(const QByteArray& package) {
    auto d = OdfClipboardDocument::read(package);
    EXPECT_TRUE(d.has_value());
    return d ? std::move(*d) : *OdfClipboardDocument::read(clipboardPackage({}, QStringLiteral("<text:p/>")));
}

TEST(RichTextZipArchive, EntriesComeBackAndDamageIsRefused) {
    // One stored entry, one that deflates well and one with no bytes; each has to come back
    // unchanged in name, content and compression flag, in the order written.
    const std::vector<ZipArchive::Entry> entries{{QStringLiteral("mimetype"), "application/x", false},
                                                 {QStringLiteral("a/b.xml"), QByteArray(5000, 'x') + "end", true},
                                                 {QStringLiteral("empty"), QByteArray(), true}};
    const QByteArray zip = ZipArchive::write(entries);
    const auto back = ZipArchive::read(zip);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*back)[i].name, entries[i].name);
        EXPECT_EQ((*back)[i].data, entries[i].data);
        EXPECT_EQ((*back)[i].deflated, entries[i].deflated);
    }
    QByteArray damaged = zip;
    // Stored bytes lie in the zip as they are and can be found by search; the letter at offset 3
    // changes while names and sizes stay intact.
    damaged[zip.indexOf("application/x") + 3] = 'X';  // the stored entry's bytes, under its checksum
    EXPECT_FALSE(ZipArchive::read(damaged));
    EXPECT_FALSE(ZipArchive::read(zip.left(zip.size() - 5)));
    EXPECT_FALSE(ZipArchive::read(QByteArray("not a zip at all, not at all")));
    ZipArchive::Limits small;
    small.maxEntries = 2;
    EXPECT_FALSE(ZipArchive::read(zip, small));
    small = {};
    // The second entry unpacks to 5003 bytes. Packed it is far smaller, being a long row of one
    // letter, so the limit has to apply to the unpacked size.
    small.maxEntryBytes = 4000;
    EXPECT_FALSE(ZipArchive::read(zip, small));
}

TEST(RichTextOdfPackage, ReadsTextSpacesTabsAndWhatTheStylesSay) {
    // In ODF a run of white space in the markup counts as one space, so text:s stands for the
    // second space before "두". The tab element gives a tab, the soft page break gives nothing, and
    // the first paragraph's end gives the line feed. The last paragraph adds no line feed.
    const auto d = packageOrFail(clipboardPackage(
        kBoldRed, QStringLiteral("<text:p text:style-name=\"Text_20_body\">합계 <text:span text:style-name=\"T1\">1234567</text:span>"
                                 "원 그리고 <text:s/>두<text:tab/>칸<text:soft-page-break/></text:p>"
                                 "<text:p text:style-name=\"Standard\"><text:span text:style-name=\"T2\">가 A</text:span></text:p>")));
    const AttributedText& t = d.text();
    ASSERT_EQ(t.string(), QStringLiteral("합계 1234567원 그리고  두\t칸\n가 A"));
    EXPECT_TRUE(d.isEditable());
    // Text body states no font: the document's default stays unsaid.
    EXPECT_FALSE(t.attributesAt(0).font);
    ASSERT_TRUE(t.attributesAt(0).paragraphStyle);
    // The line height of 115% is read as the factor 1.15, and the bottom margin of 0.0972in as
    // points, 72 to the inch, which is about 7.
    EXPECT_DOUBLE_EQ(t.attributesAt(0).paragraphStyle->lineHeightMultiple, 1.15);
    EXPECT_DOUBLE_EQ(t.attributesAt(0).paragraphStyle->paragraphSpacing, 0.0972 * 72);
    const TextAttributes& bold = t.attributesAt(3);
    ASSERT_TRUE(bold.font);
    EXPECT_TRUE(bold.font->bold);
    EXPECT_EQ(bold.foregroundColor, (TextColor{192, 0, 0}));
    // Asian characters take the Asian size, Latin ones the Western.
    const qsizetype hangul = t.string().indexOf(u'가');
    EXPECT_EQ(*t.attributesAt(hangul).font, (TextFont{QStringLiteral("NanumMyeongjo"), 10.5}));
    EXPECT_EQ(*t.attributesAt(hangul + 2).font, (TextFont{QStringLiteral("NanumMyeongjo"), 11}));
    // Every character knows its place, the paragraph end too.
    for (qsizetype i = 0; i < t.length(); ++i)
        EXPECT_EQ(t.attributesAt(i).custom.value(OdfClipboardDocument::kPlaceAttribute).toInt(), int(i)) << i;
}

TEST(RichTextOdfPackage, AnEditKeepsEveryParagraphAndSpanAndStatesOnlyWhatChanged) {
    const auto d = packageOrFail(clipboardPackage(
        kBoldRed, QStringLiteral("<text:p text:style-name=\"Text_20_body\">합계 <text:span text:style-name=\"T1\">1234567</text:span>"
                                 "원 그리고 <text:s/>두</text:p>")));
    AttributedText edited = d.text();
    // Commas borrow their neighbours' places, as a style-keeping replacement gives them.
    edited.replace({7, 0}, QStringLiteral(","));
    // The later comma went in first, so the offset for this one is still that of the unedited
    // text: 7 is before the "5", 4 before the "2". With both in, "원" has moved from 10 to 12.
    edited.replace({4, 0}, QStringLiteral(","));
    // And a word turned purple.
    edited.modifyAttributes({12, 1}, [](TextAttributes& a) { a.foregroundColor = TextColor{175, 82, 222}; });
    // The original is passed along, which lets its markup be reused: the commas land inside the T1
    // span, and the recoloured "원" gets a new span of its own.
    const QByteArray written = OdfClipboardDocument::written(edited, &d);
    EXPECT_EQ(textBodyOf(written),
              QStringLiteral("<text:p text:style-name=\"Text_20_body\">합계 <text:span text:style-name=\"T1\">1,234,567</text:span>"
                             "<text:span text:style-name=\"QmT1\">원</text:span> 그리고 <text:s/>두</text:p>"));
    // The colour 175, 82, 222 is af, 52, de in hexadecimal. No font or size appears in the new
    // style, since the edit did not touch them.
    const QString content = packagePart(written, QStringLiteral("content.xml"));
    EXPECT_TRUE(content.contains(QStringLiteral("<style:style style:name=\"QmT1\" style:family=\"text\">"
                                                "<style:text-properties fo:color=\"#af52de\"/></style:style>")))
        << content.toStdString();
    // T2 and the unused font faces are gone; T1 stays.
    EXPECT_FALSE(content.contains(QStringLiteral("\"T2\"")));
    EXPECT_TRUE(content.contains(QStringLiteral("style:name=\"T1\"")));
    EXPECT_FALSE(content.contains(QStringLiteral("DejaVu Sans")));
    // Only the styles the text uses, and the ones they build on, are left.
    const QString styles = packagePart(written, QStringLiteral("styles.xml"));
    EXPECT_TRUE(styles.contains(QStringLiteral("style:name=\"Text_20_body\"")));
    // Text_20_body names Standard as its parent, so Standard must stay although no paragraph here
    // names it directly.
    EXPECT_TRUE(styles.contains(QStringLiteral("style:name=\"Standard\"")));
    EXPECT_FALSE(styles.contains(QStringLiteral("style:name=\"List\"")));
    EXPECT_FALSE(styles.contains(QStringLiteral("style:name=\"Caption\"")));
    EXPECT_FALSE(styles.contains(QStringLiteral("DejaVu Sans")));
    // Read again, it says the edited text.
    const auto back = OdfClipboardDocument::read(written);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text().string(), edited.string());
}

TEST(RichTextOdfPackage, NewParagraphsTakeTheirHomesElementAndTablesKeepTheirShape) {
    const QString table = QStringLiteral(
        "<table:table table:name=\"T\"><table:table-column table:number-columns-repeated=\"2\"/><table:table-row>"
        "<table:table-cell><text:p text:style-name=\"Standard\">왼쪽</text:p></table:table-cell>"
        "<table:table-cell><text:p text:style-name=\"Standard\">오른쪽</text:p></table:table-cell>"
        "</table:table-row></table:table>");
    const auto d = packageOrFail(clipboardPackage(
        {}, QStringLiteral("<text:h text:style-name=\"Text_20_body\" text:outline-level=\"1\">One. Two?</text:h>") + table +
                QStringLiteral("<text:list text:style-name=\"L1\"><text:list-item><text:p text:style-name=\"Standard\">항목</text:p>"
                               "</text:list-item></text:list>")));
    // A cell's paragraph ends in a line feed like any other, so heading, table and list make one
    // flat text of four paragraphs.
    ASSERT_EQ(d.text().string(), QStringLiteral("One. Two?\n왼쪽\n오른쪽\n항목"));
    AttributedText edited = d.text();
    // The offsets of these edits follow one another. The first keeps the length. The second takes
    // "왼쪽" at 10 and 11, moving what follows back by 2, so the line feed before "항목" is at 14
    // instead of 16 and the third edit removes 14 to 17.
    edited.replace({4, 1}, QStringLiteral("\n"));  // a sentence per line
    edited.replace({10, 2}, QString());            // the left cell emptied
    edited.replace({14, 3}, QString());            // the list item's text removed with its paragraph end
    ASSERT_EQ(edited.string(), QStringLiteral("One.\nTwo?\n\n오른쪽"));
    // Splitting the heading repeats its element with the same style and outline level. The emptied
    // cell keeps an empty paragraph, since taking the cell out would change the table's shape. The
    // list item lost its paragraph end along with its text, so nothing of the list is written.
    EXPECT_EQ(textBodyOf(OdfClipboardDocument::written(edited, &d)),
              QStringLiteral("<text:h text:style-name=\"Text_20_body\" text:outline-level=\"1\">One.</text:h>"
                             "<text:h text:style-name=\"Text_20_body\" text:outline-level=\"1\">Two?</text:h>"
                             "<table:table table:name=\"T\"><table:table-column table:number-columns-repeated=\"2\"/>"
                             "<table:table-row><table:table-cell><text:p text:style-name=\"Standard\"/></table:table-cell>"
                             "<table:table-cell><text:p text:style-name=\"Standard\">오른쪽</text:p></table:table-cell>"
                             "</table:table-row></table:table>"));
}

TEST(RichTextOdfPackage, ANewTextCarriesItsOwnAttributesAndSpaces) {
    TextAttributes verse;
    verse.font = TextFont{QStringLiteral("Nanum Gothic"), 11, false, false};
    ParagraphStyle st;
    // A hanging indent: the first line starts at 0 and the rest at 22. ODF counts the first line
    // from the margin, so this becomes a margin of 22pt and a text-indent of 0 - 22 = -22pt, with
    // a tab stop at 22 where the text after the number lines up.
    st.headIndent = 22;
    st.firstLineHeadIndent = 0;
    st.lineHeightMultiple = 1.6;
    st.tabStops = {{22}};
    verse.paragraphStyle = st;
    AttributedText t(QStringLiteral("1\t태초에  말씀이\n"), verse);
    // With no original document there are no places to return to, so the attributes are spelled
    // out in new styles, QmP1 for paragraphs and QmT1 for text.
    const QByteArray written = OdfClipboardDocument::written(t, nullptr);
    const QString content = packagePart(written, QStringLiteral("content.xml"));
    // The first of the two spaces is written as it is and the second as text:s, since a reader
    // would collapse plain ones. The final line feed ends the first paragraph, and what comes
    // after it is an empty paragraph of the same style.
    EXPECT_TRUE(content.contains(QStringLiteral(
        "<text:p text:style-name=\"QmP1\"><text:span text:style-name=\"QmT1\">1<text:tab/>태초에 <text:s/>말씀이</text:span></text:p>"
        "<text:p text:style-name=\"QmP1\"/>")))
        << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral(
        "<style:style style:name=\"QmP1\" style:family=\"paragraph\" style:parent-style-name=\"Standard\">"
        "<style:paragraph-properties fo:margin-left=\"22pt\" fo:margin-right=\"0pt\" fo:margin-top=\"0pt\" "
        "fo:margin-bottom=\"0pt\" fo:text-indent=\"-22pt\" fo:line-height=\"160%\" fo:text-align=\"start\">"
        "<style:tab-stops><style:tab-stop style:position=\"22pt\"/></style:tab-stops></style:paragraph-properties>")))
        << content.toStdString();
    // The family is stated three times, for Western, Asian and complex scripts, because ODF picks
    // by script and the text mixes a digit with Hangul. Not being bold is stated as well, so the
    // weight does not depend on the parent style.
    EXPECT_TRUE(content.contains(QStringLiteral(
        "<style:text-properties fo:font-family=\"'Nanum Gothic'\" style:font-family-asian=\"'Nanum Gothic'\" "
        "style:font-family-complex=\"'Nanum Gothic'\" fo:font-size=\"11pt\" style:font-size-asian=\"11pt\" "
        "style:font-size-complex=\"11pt\" fo:font-weight=\"normal\"")))
        << content.toStdString();
    const auto back = OdfClipboardDocument::read(written);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text().string(), QStringLiteral("1\t태초에  말씀이\n"));
    // Unit 2 is the first Hangul syllable, after the digit and the tab, so this reads the Asian
    // family and size back.
    EXPECT_EQ(*back->text().attributesAt(2).font, (TextFont{QStringLiteral("Nanum Gothic"), 11}));
}

TEST(RichTextOdfPackage, NumbersOfThePlainTextAreLabelsThatAreNeverWritten) {
    const auto d = packageOrFail(clipboardPackage({}, QStringLiteral("<text:h text:style-name=\"Standard\">말씀</text:h>"
                                                                     "<text:p text:style-name=\"Standard\">본문</text:p>")));
    // The plain text has to match the document paragraph for paragraph. A number in front of a
    // paragraph is accepted as its label, but extra text at the end of one, or a missing
    // paragraph, is refused.
    EXPECT_FALSE(d.textWithLabelsOf(QStringLiteral("1. 말씀\n본문 더")));
    EXPECT_FALSE(d.textWithLabelsOf(QStringLiteral("1. 말씀")));
    const auto labelled = d.textWithLabelsOf(QStringLiteral("1. 말씀\n본문"));
    ASSERT_TRUE(labelled);
    ASSERT_EQ(labelled->string(), QStringLiteral("1. 말씀\n본문"));
    // The label is "1. ", units 0 to 2; the heading proper starts at 3.
    EXPECT_TRUE(labelled->attributesAt(0).custom.value(OdfClipboardDocument::kLabelAttribute).toBool());
    EXPECT_FALSE(labelled->attributesAt(3).custom.value(OdfClipboardDocument::kLabelAttribute).toBool());
    AttributedText edited = *labelled;
    // Unit 7 is the last syllable, so the second paragraph becomes "본문!". The label is still in
    // the edited text and is left out of the markup below.
    edited.replace({7, 1}, QStringLiteral("문!"));
    EXPECT_EQ(textBodyOf(OdfClipboardDocument::written(edited, &d)),
              QStringLiteral("<text:h text:style-name=\"Standard\">말씀</text:h><text:p text:style-name=\"Standard\">본문!</text:p>"));
}

TEST(RichTextOdfPackage, RefusesWhatIsNotATextPackageAndMarksWhatItCannotCarry) {
    EXPECT_FALSE(OdfClipboardDocument::read(QByteArray("PK not really")));
    EXPECT_FALSE(OdfClipboardDocument::read(ZipArchive::write({{QStringLiteral("mimetype"), "application/pdf", false}})));
    const QByteArray dtd = ZipArchive::write(
        {{QStringLiteral("content.xml"),
          "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaa\">]><office:document-content>&a;</office:document-content>", true}});
    EXPECT_FALSE(OdfClipboardDocument::read(dtd));
    // A bookmark has no character to stand for it, so the text reads "ab". The document can still
    // be read but is marked as not editable, because the text does not show everything the body
    // holds.
    const auto withNote = OdfClipboardDocument::read(
        clipboardPackage({}, QStringLiteral("<text:p>a<text:bookmark text:name=\"b\"/>b</text:p>")));
    ASSERT_TRUE(withNote);
    EXPECT_EQ(withNote->text().string(), QStringLiteral("ab"));
    EXPECT_FALSE(withNote->isEditable());
    OdfClipboardDocument::Limits small;
    // The body has 6 characters, twice the limit, and is refused whole, not cut to 3.
    small.maxCharacters = 3;
    EXPECT_FALSE(OdfClipboardDocument::read(clipboardPackage({}, QStringLiteral("<text:p>abcdef</text:p>")), small));
}

TEST(RichTextOdfPackage, APrunedPackageIsTheSameTextWithoutUnusedStyles) {
    const auto d = packageOrFail(clipboardPackage(kBoldRed, QStringLiteral("<text:p text:style-name=\"Text_20_body\">a"
                                                                           "<text:span text:style-name=\"T1\">b</text:span></text:p>")));
    // Pruning changes no text: the body comes back character for character, while Caption in
    // styles.xml and T2 in content.xml go because nothing in the body leads to them.
    const QByteArray pruned = d.pruned();
    EXPECT_EQ(textBodyOf(pruned),
              QStringLiteral("<text:p text:style-name=\"Text_20_body\">a<text:span text:style-name=\"T1\">b</text:span></text:p>"));
    EXPECT_FALSE(packagePart(pruned, QStringLiteral("styles.xml")).contains(QStringLiteral("\"Caption\"")));
    EXPECT_FALSE(packagePart(pruned, QStringLiteral("content.xml")).contains(QStringLiteral("\"T2\"")));
}

// Writer's copy: its document, its plain text with the heading's number, and an RTF that says
// the clipboard document's own default font.
PasteboardItemData writerCopy(const QByteArray& package, const QString& plain) {
    PasteboardItemData item;
    item.insert(pasteboard_type::officeDocument, package);
    item.insert(pasteboard_types::plainText, plain.toUtf8());
    // The RTF says "wrong", so a test can tell from the decoded text whether the document or the
    // RTF was read.
    item.insert(pasteboard_types::rtf, "{\\rtf1{\\fonttbl{\\f0 DejaVu Serif;}}\\f0 wrong}");
    return item;
}

TEST(RichTextOdfPayload, WritersCopyIsReadFromItsDocumentAndAnEditGoesBackAsOne) {
    const QByteArray package = clipboardPackage(
        kBoldRed, QStringLiteral("<text:h text:style-name=\"Standard\">말씀</text:h>"
                                 "<text:p text:style-name=\"Text_20_body\">합계 <text:span text:style-name=\"T1\">1234567</text:span>원</text:p>"));
    const QString plain = QStringLiteral("1. 말씀\n합계 1234567원");
    const RichPasteboardPayload payload{{writerCopy(package, plain)}};
    const AttributedText decoded = payload.decodedSelection(plain).attributedText;
    // The document has no "1. " of its own, so this equality needs the label to have been taken
    // over from the plain text.
    ASSERT_EQ(decoded.string(), plain);
    EXPECT_TRUE(OdfClipboardDocument::hasPlaces(decoded));
    // Unit 9 is the first digit: 3 for the label, 2 for the heading, 1 line feed and 3 for "합계 ".
    EXPECT_TRUE(decoded.attributesAt(9).font && decoded.attributesAt(9).font->bold);

    AttributedText edited = decoded;
    edited.replace({13, 0}, QStringLiteral(","));
    edited.replace({10, 0}, QStringLiteral(","));
    // The source items are handed in too, since the original package is what the edited text is
    // written back into.
    const auto items = RichPasteboardPayload::encodedItems(edited, payload.items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].value(pasteboard_type::officeDescriptor), OdfClipboardDocument::objectDescriptor());
    EXPECT_EQ(textBodyOf(items[0].value(pasteboard_type::officeDocument)),
              QStringLiteral("<text:h text:style-name=\"Standard\">말씀</text:h>"
                             "<text:p text:style-name=\"Text_20_body\">합계 <text:span text:style-name=\"T1\">1,234,567</text:span>원</text:p>"));
    // The plain text says the number as Writer's does; the item is the text about to be pasted.
    EXPECT_EQ(QString::fromUtf8(items[0].value(pasteboard_types::plainText)), QStringLiteral("1. 말씀\n합계 1,234,567원"));
    // No result is compared here; an exception from this call would fail the test.
    RichPasteboardPayload{items}.validateExactText(QStringLiteral("1. 말씀\n합계 1,234,567원"));
}

TEST(RichTextOdfPayload, ADocumentThatDoesNotSayThePlainTextIsNotRead) {
    const QByteArray package = clipboardPackage({}, QStringLiteral("<text:p>다른 글</text:p>"));
    // The plain text and the RTF agree on "wrong" and the document says something else, so the
    // document is the one passed over.
    PasteboardItemData item = writerCopy(package, QStringLiteral("wrong"));
    const auto decoded = RichPasteboardPayload::decode(item);
    ASSERT_TRUE(decoded);  // the RTF says the plain text
    EXPECT_EQ(decoded->string(), QStringLiteral("wrong"));
    EXPECT_FALSE(OdfClipboardDocument::hasPlaces(*decoded));
}

TEST(RichTextOdfPayload, StyledTextForWriterCarriesItsOwnDocumentInTheHostFont) {
    TextAttributes a;
    a.font = TextFont{QStringLiteral("Serif"), 11};
    const AttributedText t(QStringLiteral("태초에\n"), a);
    const PasteboardItem without = attributedPasteboardItem(t, QStringLiteral("나눔명조"), QString());
    EXPECT_FALSE(without.contains(pasteboard_type::officeDocument));
    const PasteboardItem item = attributedPasteboardItem(t, QStringLiteral("나눔명조"), QString(), true);
    ASSERT_TRUE(item.contains(pasteboard_type::officeDocument));
    EXPECT_EQ(item.find(pasteboard_type::officeDescriptor)->second, OdfClipboardDocument::objectDescriptor());
    const auto document = OdfClipboardDocument::read(item.find(pasteboard_type::officeDocument)->second);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->text().string(), QStringLiteral("태초에\n"));
    // The host's font name replaces "Serif" while the size of 11 stays.
    EXPECT_EQ(*document->text().attributesAt(0).font, (TextFont{QStringLiteral("나눔명조"), 11}));
}

TEST(RichTextOdfPayload, ItemsAboutToBePastedHoldOnlyTheStylesTheirTextUses) {
    const QByteArray package = clipboardPackage(kBoldRed, QStringLiteral("<text:p text:style-name=\"Text_20_body\">a</text:p>"));
    // False says that the paste does not end inside a paragraph, so no closing paragraph is added
    // and nothing has to be joined afterwards. The package is still pruned, and the plain text
    // beside it is untouched.
    const auto pasted = hostPasteItems({PasteboardItem{{pasteboard_type::officeDocument, package},
                                                       {pasteboard_types::plainText, QByteArray("a")}}},
                                       false);
    EXPECT_FALSE(pasted.joinsRemainder);
    ASSERT_EQ(pasted.items.size(), 1u);
    const QByteArray prepared = pasted.items[0].find(pasteboard_type::officeDocument)->second;
    EXPECT_FALSE(packagePart(prepared, QStringLiteral("styles.xml")).contains(QStringLiteral("\"Caption\"")));
    EXPECT_TRUE(packagePart(prepared, QStringLiteral("styles.xml")).contains(QStringLiteral("\"Text_20_body\"")));
    EXPECT_EQ(textBodyOf(prepared), QStringLiteral("<text:p text:style-name=\"Text_20_body\">a</text:p>"));
    EXPECT_EQ(pasted.items[0].find(pasteboard_types::plainText)->second, QByteArray("a"));
}

// Writer gives the paragraph a paste ends in the style of the paragraph before that one: a
// package that does not end its last paragraph gets one more like it, to be joined back.
TEST(RichTextOdfPayload, APasteThatEndsInsideAParagraphGetsAClosingOne) {
    const QByteArray inline_ = clipboardPackage({}, QStringLiteral("<text:h text:style-name=\"H\">제목</text:h>"
                                                                   "<text:p text:style-name=\"Text_20_body\" xml:id=\"p1\">본문</text:p>"));
    // The flag joinsRemainder tells the caller that a paragraph was added, whose break has to be
    // taken out again after the paste.
    const auto closed = hostPasteItems({PasteboardItem{{pasteboard_type::officeDocument, inline_}}}, true);
    EXPECT_TRUE(closed.joinsRemainder);
    // The added paragraph copies the style but not xml:id, because an id may occur just once in a
    // document.
    EXPECT_EQ(textBodyOf(closed.items[0].find(pasteboard_type::officeDocument)->second),
              QStringLiteral("<text:h text:style-name=\"H\">제목</text:h><text:p text:style-name=\"Text_20_body\" xml:id=\"p1\">본문</text:p>"
                             "<text:p text:style-name=\"Text_20_body\"/>"));
    // In a list item the closing paragraph stays in the item.
    const QByteArray listed = clipboardPackage({}, QStringLiteral("<text:list><text:list-item><text:p text:style-name=\"L\">항목</text:p>"
                                                                  "</text:list-item></text:list>"));
    EXPECT_EQ(textBodyOf(hostPasteItems({PasteboardItem{{pasteboard_type::officeDocument, listed}}}, true)
                             .items[0]
                             .find(pasteboard_type::officeDocument)
                             ->second),
              QStringLiteral("<text:list><text:list-item><text:p text:style-name=\"L\">항목</text:p><text:p text:style-name=\"L\"/>"
                             "</text:list-item></text:list>"));
    // A package that ends its last paragraph, or ends in a table, is pasted as it is.
    for (const QString& body : {QStringLiteral("<text:p>끝</text:p><text:p/>"),
                                QStringLiteral("<table:table><table:table-row><table:table-cell><text:p>칸</text:p>"
                                               "</table:table-cell></table:table-row></table:table>")}) {
        const auto kept = hostPasteItems({PasteboardItem{{pasteboard_type::officeDocument, clipboardPackage({}, body)}}}, true);
        EXPECT_FALSE(kept.joinsRemainder) << body.toStdString();
    }
}

// Writer gives the paragraph a paste ends in the style of the paste's paragraph before it (or of
// its own paragraph before the insertion point, for a paste of one paragraph). Where that is
// the style the paragraph has, the paste needs no closing paragraph and no join.
TEST(RichTextOdfPayload, APasteThatEndsInAParagraphOfTheStyleBeforeItNeedsNoClosingOne) {
    // P1 leads to Text_20_body through its parent, while P2 has no parent. The comparison needs a
    // named style behind the automatic one, so two paragraphs of P2 do not count as alike although
    // their names are equal.
    const QString automatic = QStringLiteral(
        "<style:style style:name=\"P1\" style:family=\"paragraph\" style:parent-style-name=\"Text_20_body\">"
        "<style:paragraph-properties fo:text-align=\"center\"/></style:style>"
        "<style:style style:name=\"P2\" style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"end\"/>"
        "</style:style>");
    using Styles = OdfClipboardDocument::HostStyles;
    const Styles none;
    // First the style of the paragraph the paste goes into, then that of the paragraph before it,
    // by the names the host displays. "Text body" is matched to Text_20_body, whose display name
    // it is.
    const Styles same{QStringLiteral("Text body"), QStringLiteral("Text body")};
    const Styles different{QStringLiteral("Text body"), QStringLiteral("Heading 1")};
    const Styles unknownBefore{QStringLiteral("Text body"), QString()};
    struct Row {
        const char* name;
        QString body;
        Styles host;
        bool closes;
    };
    // With two paragraphs in the package the pair inside it decides, whatever the host's styles
    // are: one shared style needs no closing paragraph even with "different", two styles need one
    // even with "same". With one paragraph, the host's paragraph before it takes that part. An
    // unknown or unnamed style counts as different, and so does a paragraph in a table cell before
    // the last one.
    const Row rows[] = {
        {"two paragraphs of one style", QStringLiteral("<text:p text:style-name=\"Text_20_body\">가</text:p>"
                                                       "<text:p text:style-name=\"Text_20_body\">나</text:p>"),
         none, false},
        {"one of them through its automatic style", QStringLiteral("<text:p text:style-name=\"P1\">가</text:p>"
                                                                   "<text:p text:style-name=\"Text_20_body\">나</text:p>"),
         different, false},
        {"two styles", QStringLiteral("<text:p text:style-name=\"Standard\">가</text:p>"
                                      "<text:p text:style-name=\"Text_20_body\">나</text:p>"),
         same, true},
        {"an automatic style naming no style", QStringLiteral("<text:p text:style-name=\"P2\">가</text:p>"
                                                              "<text:p text:style-name=\"P2\">나</text:p>"),
         same, true},
        {"no style named", QStringLiteral("<text:p>가</text:p><text:p>나</text:p>"), same, true},
        {"the one before in a table", QStringLiteral("<table:table><table:table-row><table:table-cell>"
                                                     "<text:p text:style-name=\"Text_20_body\">칸</text:p></table:table-cell>"
                                                     "</table:table-row></table:table><text:p text:style-name=\"Text_20_body\">나</text:p>"),
         none, true},
        {"one paragraph, the host's before of its style", QStringLiteral("<text:p text:style-name=\"Text_20_body\">가</text:p>"), same,
         false},
        {"one paragraph, the host's before of another", QStringLiteral("<text:p text:style-name=\"Text_20_body\">가</text:p>"),
         different, true},
        {"one paragraph, the host's before unknown", QStringLiteral("<text:p text:style-name=\"Text_20_body\">가</text:p>"),
         unknownBefore, true},
        {"one paragraph, nothing known", QStringLiteral("<text:p text:style-name=\"Text_20_body\">가</text:p>"), none, true},
    };
    for (const Row& row : rows) {
        const auto pasted =
            hostPasteItems({PasteboardItem{{pasteboard_type::officeDocument, clipboardPackage(automatic, row.body)}}}, true, row.host);
        EXPECT_EQ(pasted.joinsRemainder, row.closes) << row.name;
        const QString body = textBodyOf(pasted.items[0].find(pasteboard_type::officeDocument)->second);
        // None of the bodies ends in an empty element, so an ending of "/>" means that a closing
        // paragraph was added; the count then makes sure that it is exactly one and that no
        // paragraph was lost.
        EXPECT_EQ(body.endsWith(QStringLiteral("/>")), row.closes) << row.name << ": " << body.toStdString();
        EXPECT_EQ(body.count(QStringLiteral("<text:p")), row.body.count(QStringLiteral("<text:p")) + (row.closes ? 1 : 0)) << row.name;
    }
}

// New text pasted into Writer takes the style of the paragraph it goes into: its paragraphs
// name that style (by the host's name), so the rest of that paragraph keeps its style.
TEST(RichTextOdfPayload, NewTextIsOfTheHostParagraphsStyle) {
    TextAttributes a;
    a.font = TextFont{QStringLiteral("Serif"), 11};
    // This text does not end in a line feed, yet the package has to end with an empty paragraph,
    // which is the third one expected below.
    const AttributedText t(QStringLiteral("태초에\n말씀이"), a);
    const PasteboardItem item = attributedPasteboardItem(t, QStringLiteral("나눔명조"), QString(), true, QStringLiteral("Text body"));
    const QByteArray package = item.find(pasteboard_type::officeDocument)->second;
    const QString content = packagePart(package, QStringLiteral("content.xml"));
    EXPECT_TRUE(content.contains(QStringLiteral("<text:p text:style-name=\"QmP1\"><text:span text:style-name=\"QmT1\">태초에</text:span></text:p>"
                                                "<text:p text:style-name=\"QmP1\"><text:span text:style-name=\"QmT1\">말씀이</text:span></text:p>"
                                                "<text:p text:style-name=\"QmP1\"/></office:text>")))
        << content.toStdString();
    // The display name "Text body" becomes Text_20_body, the space written as its hexadecimal code
    // between underscores. The new style names it as parent and adds the text's own attributes on
    // top.
    EXPECT_TRUE(content.contains(QStringLiteral("<style:style style:name=\"QmP1\" style:family=\"paragraph\" "
                                                "style:parent-style-name=\"Text_20_body\">")))
        << content.toStdString();
    const QString styles = packagePart(package, QStringLiteral("styles.xml"));
    // The parent is declared by name with no properties, so the package makes no statement about
    // how the host's style looks.
    EXPECT_TRUE(styles.contains(QStringLiteral("<office:styles><style:style style:name=\"Text_20_body\" "
                                               "style:display-name=\"Text body\" style:family=\"paragraph\"/></office:styles>")))
        << styles.toStdString();
    // Without the host's style, the default one.
    const QByteArray plain = attributedPasteboardItem(t, QStringLiteral("나눔명조"), QString(), true).find(pasteboard_type::officeDocument)->second;
    EXPECT_TRUE(packagePart(plain, QStringLiteral("content.xml")).contains(QStringLiteral("style:parent-style-name=\"Standard\"")));
    EXPECT_FALSE(packagePart(plain, QStringLiteral("styles.xml")).contains(QStringLiteral("display-name")));
}

}  // namespace
}  // namespace qm
