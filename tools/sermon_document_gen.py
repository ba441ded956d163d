#!/usr/bin/env python3
"""Writes a pastor's sermon file as LibreOffice Writer test documents.

  sermon_document_gen.py --out DIR
      DIR/sermon.odt and DIR/sermon.docx: the same four-page Korean sermon

The document has a default font of its own for Western and Asian text (NanumMyeongjo,
Western 12 pt, Asian 10.5 pt; Word files have one size for both, so the .docx is 12 pt
throughout), headings with outline numbering, a numbered list, a table, bold, red,
underlined and mixed runs, empty lines, and paragraphs with double spaces and numbers.
Tests find paragraphs by their text (PARAGRAPHS below names the ones they use). Both files
are written byte for byte the same on every run (fixed zip times, fixed order).
"""
import argparse
import os
import zipfile
from xml.sax.saxutils import escape

FONT = "NanumMyeongjo"

# The paragraphs tests name.
SUM_LINE = "합계 1234567원 그리고  두  칸 공백."
THREE_LINES = ("첫째  문단에는  두 칸 공백이 있습니다.", "둘째  문단도  마찬가지입니다.", "셋째  문단  역시  그렇습니다.")
EMPTY_LINE_BEFORE = "오늘 우리가 함께 읽을 말씀은 요한복음 1장 16절입니다."

# A paragraph is (kind, runs): kind "title", "h1", "h2", "body", "list", "empty", or
# ("table", rows); a run is (text, marks) with marks from "b" (bold), "r" (red),
# "u" (underlined), "blue".
def _filler(n):
    sentences = (
        "은혜는 값없이 주어지는 선물이며 우리는 믿음으로 그 선물을 받습니다.",
        "Grace 라는 말은 라틴어 gratia 에서 왔고, 2025년에도 같은 뜻을 전합니다.",
        "초대 교회의 성도들은 날마다 모여 떡을 떼며 기도하기를 힘썼습니다.",
        "말씀은 우리의 발에 등이요 우리의 길에 빛이라고 시편 기자는 고백합니다.",
        "우리가 받은 은혜를 이웃과 나눌 때 공동체는 더욱 단단해집니다.",
        "작은 순종이 모여 큰 변화를 이루는 것을 우리는 여러 번 보았습니다.",
        "하나님께서는 우리의 연약함을 아시고 그 자리에서 우리를 만나 주십니다.",
    )
    out = []
    for i in range(n):
        out.append(" ".join(sentences[(i + k) % len(sentences)] for k in range(4)))
    return out


def paragraphs():
    body = [("body", [(t, "")]) for t in _filler(40)]
    doubles = [("body", [(t.replace(" ", "  ", 2), "")]) for t in _filler(9)]
    return [
        ("title", [("은혜 위에 은혜", "")]),
        ("empty", []),
        ("h1", [("말씀의 자리", "")]),
        ("body", [(EMPTY_LINE_BEFORE, "")]),
        ("empty", []),
        ("body", [("오늘 본문은 ", ""), ("요한복음 1장 16절", "b"), ("입니다. ", ""), ("은혜 위에 은혜", "r"),
                  ("라는 말씀을 ", ""), ("천천히", "u"), (" 읽어 봅니다.", "")]),
        *body[0:6],
        doubles[0],
        ("h2", [("본문의 배경", "")]),
        *body[6:10],
        ("body", [(SUM_LINE, "")]),
        doubles[1],
        ("empty", []),
        ("h1", [("은혜의 세 가지 모습", "")]),
        ("list", [("값없이 주시는 은혜", "")]),
        ("list", [("날마다 새로운 은혜", "")]),
        ("list", [("함께 나누는 은혜", "")]),
        *body[10:16],
        doubles[2],
        *[("body", [(t, "")]) for t in THREE_LINES],
        (("table", [["구분", "내용"], ["찬송", "새찬송가 305장"], ["봉헌", "감사 헌금 100000원"]]), []),
        ("h1", [("삶으로 드리는 응답", "")]),
        ("body", [("주님의 은혜가", "b r"), (" 우리 가운데 ", ""), ("늘", "u blue"), (" 함께하십니다.", "")]),
        *body[16:24],
        doubles[3],
        ("h2", [("한 주간의 실천", "")]),
        *body[24:32],
        doubles[4], doubles[5],
        ("empty", []),
        *body[32:40],
        doubles[6], doubles[7], doubles[8],
        ("empty", []),
        ("body", [("아멘.", "")]),
    ]


# --- OpenDocument -------------------------------------------------------------------------

ODF_NS = (
    'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
    'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
    'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
    'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
    'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
    'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
    'xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0" '
    'office:version="1.3"'
)

ODF_MARKS = {
    "b": 'fo:font-weight="bold" style:font-weight-asian="bold" style:font-weight-complex="bold"',
    "r": 'fo:color="#c00000"',
    "blue": 'fo:color="#2a6099"',
    "u": 'style:text-underline-style="solid" style:text-underline-width="auto" style:text-underline-color="font-color"',
}


def _odf_text(text):
    """Text with ODF's space elements: a run of spaces keeps its first, the rest is <text:s/>."""
    out, spaces = [], 0
    for c in text:
        if c == " ":
            spaces += 1
            continue
        if spaces:
            out.append(" " + ("<text:s/>" if spaces == 2 else '<text:s text:c="%d"/>' % (spaces - 1) if spaces > 2 else ""))
            spaces = 0
        out.append(escape(c))
    if spaces:
        out.append(" " + ("<text:s/>" if spaces == 2 else '<text:s text:c="%d"/>' % (spaces - 1) if spaces > 2 else ""))
    return "".join(out)


def _mark_styles(doc):
    names = {}
    for kind, runs in doc:
        for _, marks in runs:
            if marks and marks not in names:
                names[marks] = "T%d" % (len(names) + 1)
    return names


def odf_content(doc):
    marks = _mark_styles(doc)
    auto = []
    for m, name in marks.items():
        props = " ".join(ODF_MARKS[k] for k in m.split())
        auto.append('<style:style style:name="%s" style:family="text"><style:text-properties %s/></style:style>' % (name, props))
    auto.append('<style:style style:name="Table1" style:family="table"><style:table-properties style:width="17cm" '
                'table:align="margins"/></style:style>')
    auto.append('<style:style style:name="Table1.A" style:family="table-column"><style:table-column-properties '
                'style:column-width="8.5cm"/></style:style>')
    auto.append('<style:style style:name="Table1.A1" style:family="table-cell"><style:table-cell-properties '
                'fo:padding="0.097cm" fo:border="0.5pt solid #000000"/></style:style>')

    def runs_xml(runs):
        return "".join('<text:span text:style-name="%s">%s</text:span>' % (marks[m], _odf_text(t)) if m else _odf_text(t)
                       for t, m in runs)

    body, in_list = [], False
    for kind, runs in doc:
        if kind != "list" and in_list:
            body.append("</text:list>")
            in_list = False
        if isinstance(kind, tuple):
            rows = kind[1]
            body.append('<table:table table:name="Table1" table:style-name="Table1">'
                        '<table:table-column table:style-name="Table1.A" table:number-columns-repeated="%d"/>' % len(rows[0]))
            for row in rows:
                body.append("<table:table-row>" + "".join(
                    '<table:table-cell table:style-name="Table1.A1" office:value-type="string">'
                    '<text:p text:style-name="Table_20_Contents">%s</text:p></table:table-cell>' % _odf_text(c) for c in row)
                    + "</table:table-row>")
            body.append("</table:table>")
        elif kind == "title":
            body.append('<text:p text:style-name="Title">%s</text:p>' % runs_xml(runs))
        elif kind in ("h1", "h2"):
            level = kind[1]
            body.append('<text:h text:style-name="Heading_20_%s" text:outline-level="%s">%s</text:h>' % (level, level, runs_xml(runs)))
        elif kind == "list":
            if not in_list:
                body.append('<text:list text:style-name="Numbering_20_123">')
                in_list = True
            body.append('<text:list-item><text:p text:style-name="List_20_Number">%s</text:p></text:list-item>' % runs_xml(runs))
        elif kind == "empty":
            body.append('<text:p text:style-name="Text_20_body"/>')
        else:
            body.append('<text:p text:style-name="Text_20_body">%s</text:p>' % runs_xml(runs))
    if in_list:
        body.append("</text:list>")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content %s>'
            '<office:font-face-decls><style:font-face style:name="%s" svg:font-family="%s" '
            'style:font-family-generic="roman" style:font-pitch="variable"/></office:font-face-decls>'
            '<office:automatic-styles>%s</office:automatic-styles><office:body><office:text>%s</office:text>'
            '</office:body></office:document-content>\n' % (ODF_NS, FONT, FONT, "".join(auto), "\n".join(body)))


def _odf_levels(element, formats):
    out = []
    for level in range(1, 11):
        fmt, shown = formats.get(level, ("", 1))
        indent = 0.762 * level
        out.append('<text:%s text:level="%d"%s style:num-format="%s"%s>'
                   '<style:list-level-properties text:list-level-position-and-space-mode="label-alignment">'
                   '<style:list-level-label-alignment text:label-followed-by="listtab" text:list-tab-stop-position="%.3fcm" '
                   'fo:text-indent="-0.762cm" fo:margin-left="%.3fcm"/></style:list-level-properties></text:%s>'
                   % (element, level, ' text:display-levels="%d"' % shown if shown > 1 else "", fmt,
                      ' style:num-suffix="."' if fmt else "", indent, indent, element))
    return "".join(out)


def odf_styles():
    text_props = ('style:font-name="%s" fo:font-size="12pt" fo:language="en" fo:country="US" '
                  'style:font-name-asian="%s" style:font-size-asian="10.5pt" style:language-asian="ko" '
                  'style:country-asian="KR" style:font-name-complex="%s" style:font-size-complex="12pt"' % (FONT, FONT, FONT))
    styles = [
        '<style:default-style style:family="paragraph"><style:paragraph-properties style:tab-stop-distance="1.251cm" '
        'style:writing-mode="page"/><style:text-properties %s/></style:default-style>' % text_props,
        '<style:style style:name="Standard" style:family="paragraph" style:class="text"/>',
        '<style:style style:name="Text_20_body" style:display-name="Text body" style:family="paragraph" '
        'style:parent-style-name="Standard" style:class="text"><style:paragraph-properties fo:margin-top="0cm" '
        'fo:margin-bottom="0.247cm" fo:line-height="115%"/></style:style>',
        '<style:style style:name="Title" style:family="paragraph" style:parent-style-name="Standard" '
        'style:next-style-name="Text_20_body" style:class="chapter"><style:paragraph-properties fo:text-align="center" '
        'fo:margin-bottom="0.423cm"/><style:text-properties fo:font-size="20pt" fo:font-weight="bold" '
        'style:font-size-asian="20pt" style:font-weight-asian="bold"/></style:style>',
        '<style:style style:name="Heading" style:family="paragraph" style:parent-style-name="Standard" '
        'style:next-style-name="Text_20_body" style:class="text"><style:paragraph-properties fo:margin-top="0.423cm" '
        'fo:margin-bottom="0.212cm" fo:keep-with-next="always"/><style:text-properties fo:font-weight="bold" '
        'style:font-weight-asian="bold"/></style:style>',
        '<style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph" '
        'style:parent-style-name="Heading" style:next-style-name="Text_20_body" style:default-outline-level="1" '
        'style:class="text"><style:text-properties fo:font-size="16pt" style:font-size-asian="16pt"/></style:style>',
        '<style:style style:name="Heading_20_2" style:display-name="Heading 2" style:family="paragraph" '
        'style:parent-style-name="Heading" style:next-style-name="Text_20_body" style:default-outline-level="2" '
        'style:class="text"><style:text-properties fo:font-size="14pt" style:font-size-asian="14pt"/></style:style>',
        '<style:style style:name="List_20_Number" style:display-name="List Number" style:family="paragraph" '
        'style:parent-style-name="Text_20_body" style:list-style-name="Numbering_20_123" style:class="list"/>',
        '<style:style style:name="Table_20_Contents" style:display-name="Table Contents" style:family="paragraph" '
        'style:parent-style-name="Standard" style:class="extra"/>',
        '<text:outline-style style:name="Outline">%s</text:outline-style>'
        % _odf_levels("outline-level-style", {1: ("1", 1), 2: ("1", 2)}),
        '<text:list-style style:name="Numbering_20_123" style:display-name="Numbering 123">%s</text:list-style>'
        % _odf_levels("list-level-style-number", {level: ("1", 1) for level in range(1, 11)}),
    ]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document-styles %s>'
            '<office:font-face-decls><style:font-face style:name="%s" svg:font-family="%s" '
            'style:font-family-generic="roman" style:font-pitch="variable"/></office:font-face-decls>'
            '<office:styles>%s</office:styles><office:automatic-styles><style:page-layout style:name="pm1">'
            '<style:page-layout-properties fo:page-width="21.001cm" fo:page-height="29.7cm" '
            'style:print-orientation="portrait" fo:margin-top="2cm" fo:margin-bottom="2cm" fo:margin-left="2cm" '
            'fo:margin-right="2cm" style:writing-mode="lr-tb"/></style:page-layout></office:automatic-styles>'
            '<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"/>'
            '</office:master-styles></office:document-styles>\n' % (ODF_NS, FONT, FONT, "\n".join(styles)))


ODF_MANIFEST = (
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">'
    '<manifest:file-entry manifest:full-path="/" manifest:version="1.3" '
    'manifest:media-type="application/vnd.oasis.opendocument.text"/>'
    '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
    '<manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>'
    '</manifest:manifest>\n'
)


# --- Office Open XML ----------------------------------------------------------------------

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
DOCX_MARKS = {"b": "<w:b/><w:bCs/>", "r": '<w:color w:val="C00000"/>', "blue": '<w:color w:val="2A6099"/>',
              "u": '<w:u w:val="single"/>'}
DOCX_ORDER = ("b", "r", "blue", "u")   # the schema's order of run properties


def _docx_run(text, marks):
    props = "".join(DOCX_MARKS[k] for k in DOCX_ORDER if k in marks.split())
    return '<w:r>%s<w:t xml:space="preserve">%s</w:t></w:r>' % ("<w:rPr>%s</w:rPr>" % props if props else "", escape(text))


def docx_document(doc):
    body = []
    for kind, runs in doc:
        if isinstance(kind, tuple):
            rows = kind[1]
            grid = "".join('<w:gridCol w:w="4819"/>' for _ in rows[0])
            body.append('<w:tbl><w:tblPr><w:tblStyle w:val="TableGrid"/><w:tblW w:w="9638" w:type="dxa"/></w:tblPr>'
                        '<w:tblGrid>%s</w:tblGrid>' % grid)
            for row in rows:
                body.append("<w:tr>" + "".join('<w:tc><w:tcPr><w:tcW w:w="4819" w:type="dxa"/></w:tcPr><w:p><w:pPr>'
                                               '<w:pStyle w:val="TableContents"/></w:pPr>%s</w:p></w:tc>' % _docx_run(c, "")
                                               for c in row) + "</w:tr>")
            body.append("</w:tbl>")
            continue
        style = {"title": "Title", "h1": "Heading1", "h2": "Heading2", "list": "ListNumber"}.get(kind, "BodyText")
        body.append('<w:p><w:pPr><w:pStyle w:val="%s"/></w:pPr>%s</w:p>' % (style, "".join(_docx_run(t, m) for t, m in runs)))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:document %s><w:body>%s'
            '<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1134" w:right="1134" w:bottom="1134" '
            'w:left="1134" w:header="0" w:footer="0" w:gutter="0"/></w:sectPr></w:body></w:document>\n'
            % (W, "\n".join(body)))


def docx_styles():
    def para(sid, name, ppr="", rpr="", based="Normal", extra=""):
        return ('<w:style w:type="paragraph" w:styleId="%s"><w:name w:val="%s"/>%s%s<w:pPr>%s</w:pPr><w:rPr>%s</w:rPr>'
                '</w:style>' % (sid, name, '<w:basedOn w:val="%s"/>' % based if based else "", extra, ppr, rpr))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:styles %s><w:docDefaults><w:rPrDefault><w:rPr>'
            '<w:rFonts w:ascii="%s" w:hAnsi="%s" w:eastAsia="%s" w:cs="%s"/><w:sz w:val="24"/><w:szCs w:val="24"/>'
            '<w:lang w:val="en-US" w:eastAsia="ko-KR" w:bidi="ar-SA"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr>'
            '</w:pPr></w:pPrDefault></w:docDefaults>'
            '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>'
            '%s%s%s%s%s%s'
            '<w:style w:type="table" w:styleId="TableGrid"><w:name w:val="Table Grid"/><w:tblPr><w:tblBorders>'
            '<w:top w:val="single" w:sz="4" w:space="0" w:color="000000"/>'
            '<w:left w:val="single" w:sz="4" w:space="0" w:color="000000"/>'
            '<w:bottom w:val="single" w:sz="4" w:space="0" w:color="000000"/>'
            '<w:right w:val="single" w:sz="4" w:space="0" w:color="000000"/>'
            '<w:insideH w:val="single" w:sz="4" w:space="0" w:color="000000"/>'
            '<w:insideV w:val="single" w:sz="4" w:space="0" w:color="000000"/>'
            '</w:tblBorders></w:tblPr></w:style></w:styles>\n'
            % (W, FONT, FONT, FONT, FONT,
               para("BodyText", "Body Text", '<w:spacing w:before="0" w:after="140" w:line="276" w:lineRule="auto"/>'),
               para("Title", "Title", '<w:spacing w:after="240"/><w:jc w:val="center"/>',
                    '<w:b/><w:bCs/><w:sz w:val="40"/><w:szCs w:val="40"/>', extra='<w:next w:val="BodyText"/>'),
               para("Heading1", "heading 1", '<w:keepNext/><w:numPr><w:numId w:val="1"/></w:numPr>'
                    '<w:spacing w:before="240" w:after="120"/><w:outlineLvl w:val="0"/>',
                    '<w:b/><w:bCs/><w:sz w:val="32"/><w:szCs w:val="32"/>', extra='<w:next w:val="BodyText"/>'),
               para("Heading2", "heading 2", '<w:keepNext/><w:numPr><w:ilvl w:val="1"/><w:numId w:val="1"/></w:numPr>'
                    '<w:spacing w:before="200" w:after="120"/><w:outlineLvl w:val="1"/>',
                    '<w:b/><w:bCs/><w:sz w:val="28"/><w:szCs w:val="28"/>', extra='<w:next w:val="BodyText"/>'),
               para("ListNumber", "List Number", '<w:numPr><w:numId w:val="2"/></w:numPr>', based="BodyText"),
               para("TableContents", "Table Contents")))


def docx_numbering():
    def level(i, text, style=None):
        return ('<w:lvl w:ilvl="%d"><w:start w:val="1"/><w:numFmt w:val="%s"/>%s<w:lvlText w:val="%s"/>'
                '<w:lvlJc w:val="left"/><w:pPr><w:ind w:left="%d" w:hanging="432"/></w:pPr></w:lvl>'
                % (i, "decimal" if text else "none", '<w:pStyle w:val="%s"/>' % style if style else "", text,
                   432 * (i + 1)))
    outline = "".join(level(i, {0: "%1.", 1: "%1.%2."}.get(i, ""), {0: "Heading1", 1: "Heading2"}.get(i))
                      for i in range(9))
    numbers = "".join(level(i, "%%%d." % (i + 1)) for i in range(9))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:numbering %s>'
            '<w:abstractNum w:abstractNumId="0"><w:multiLevelType w:val="multilevel"/>%s</w:abstractNum>'
            '<w:abstractNum w:abstractNumId="1"><w:multiLevelType w:val="hybridMultilevel"/>%s</w:abstractNum>'
            '<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num><w:num w:numId="2"><w:abstractNumId w:val="1"/></w:num>'
            '</w:numbering>\n' % (W, outline, numbers))


DOCX_TYPES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/word/document.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
    '<Override PartName="/word/styles.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>'
    '<Override PartName="/word/numbering.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"/>'
    '</Types>\n'
)
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
DOCX_ROOT_RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="%s/officeDocument" Target="word/document.xml"/></Relationships>\n' % REL
)
DOCX_DOCUMENT_RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="%s/styles" Target="styles.xml"/>'
    '<Relationship Id="rId2" Type="%s/numbering" Target="numbering.xml"/></Relationships>\n' % (REL, REL)
)


def write_zip(path, parts):
    """Parts in order; the first is stored (an ODF mimetype must be), the rest deflated."""
    tmp = path + ".tmp"
    with zipfile.ZipFile(tmp, "w") as z:
        for i, (name, data) in enumerate(parts):
            info = zipfile.ZipInfo(name, date_time=(2025, 1, 5, 9, 0, 0))
            info.compress_type = zipfile.ZIP_STORED if i == 0 and name == "mimetype" else zipfile.ZIP_DEFLATED
            z.writestr(info, data.encode("utf-8"))
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="folder for sermon.odt and sermon.docx")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    doc = paragraphs()
    write_zip(os.path.join(args.out, "sermon.odt"), [
        ("mimetype", "application/vnd.oasis.opendocument.text"),
        ("content.xml", odf_content(doc)),
        ("styles.xml", odf_styles()),
        ("META-INF/manifest.xml", ODF_MANIFEST),
    ])
    write_zip(os.path.join(args.out, "sermon.docx"), [
        ("[Content_Types].xml", DOCX_TYPES),
        ("_rels/.rels", DOCX_ROOT_RELS),
        ("word/_rels/document.xml.rels", DOCX_DOCUMENT_RELS),
        ("word/document.xml", docx_document(doc)),
        ("word/styles.xml", docx_styles()),
        ("word/numbering.xml", docx_numbering()),
    ])


if __name__ == "__main__":
    main()
