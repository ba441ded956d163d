// Writes a sample of the host RTF dialect, for checking it in another word processor:
//   qm-richtext-sample <out.rtf> [font name]
#include "host-automation/richtext/ScrivelRichTextWriter.h"

#include <QFile>
#include <QString>
#include <cstdio>

using namespace qm;

namespace {
// The font family is left empty here; main hands the font name to the writer separately. A head
// larger than first gives a hanging indent, and a smaller one an indented first line.
TextAttributes paragraph(double size, double head, double first, double after, double multiple, std::vector<TabStop> tabs) {
    TextAttributes a;
    a.font = TextFont{QString(), size};
    ParagraphStyle st;
    st.headIndent = head;
    st.firstLineHeadIndent = first;
    st.paragraphSpacing = after;
    st.lineHeightMultiple = multiple;
    st.tabStops = std::move(tabs);
    a.paragraphStyle = st;
    return a;
}
}  // namespace

// Exit status is 2 for a missing path, 1 when opening or flushing the output fails, and 0
// otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out.rtf> [font name]\n", argv[0]);
        return 2;
    }
    const QString font = argc > 2 ? QString::fromUtf8(argv[2]) : QStringLiteral("Noto Serif CJK KR");
    AttributedText text(QStringLiteral("가나 twelve\n"), paragraph(12, 0, 0, 0, 0, {}));
    // Hanging number: "1." starts at 0, and the tab moves the text to 22, where wrapped lines also
    // begin.
    text.append(AttributedText(QStringLiteral("1.\t태초에 하나님이 천지를 창조하시니라\n"), paragraph(11, 22, 0, 6, 1.6, {{22}})));
    // Braces delimit groups in RTF, so literal ones need escaping. The size 10.5 tests fractions:
    // RTF counts font size in half-points, giving 21.
    text.append(AttributedText(QStringLiteral("ten and a half \u05D0 {braces}\n"), paragraph(10.5, 20, 40, 0, 0, {{21.5}})));
    text.append(AttributedText(QStringLiteral("\n"), paragraph(14, 0, 0, 0, 0, {})));
    // No closing newline, so the sample also covers a last paragraph without a terminator.
    text.append(AttributedText(QStringLiteral("열여덟 18"), paragraph(18, 36, 18, 0, 0, {})));
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    out.write(ScrivelRichTextWriter::rtfData(text, font));
    // QFile buffers writes, so an error may surface only at this flush.
    return out.flush() ? 0 : 1;
}
