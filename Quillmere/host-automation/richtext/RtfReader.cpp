/*
 * Turns RTF bytes into an AttributedText in one pass. Parser::run splits the input into braces,
 * control words, symbols and plain bytes, while a stack of State makes formatting set inside a
 * group end with that group. Bytes wait in m_pending until flushText decodes them under the
 * current font, so a flush has to come before the state changes. emitText appends to m_text and
 * notes formatting in m_pieces, endParagraph notes paragraph ends, and build joins the two.
 * Exceeding the input, depth, text or attachment limit yields no result, whereas full font and
 * colour tables only drop further entries.
 */
#include "host-automation/richtext/RtfReader.h"

#include "host-automation/richtext/LegacyEncoding.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace qm {

using richtext::codePageForCharset;
using richtext::decodeCodePage;

namespace {

// Decides what becomes of the bytes and words in a group. Nested groups inherit it, so closeGroup
// compares a group with its parent to find where a picture or object really ends.
enum class Dest { Text,
                  Skip,
                  FontTable,
                  ColorTable,
                  Picture,
                  Object,
                  ObjectData,
                  FieldInstruction,
                  FieldResult };

// Which characters the associated words (\\af, \\ab, \\ai, \\afs) describe, chosen by \\loch,
// \\hich, \\dbch and \\rtlch. Writer keeps Hangul's family, weight and slant apart from Latin's
// and writes them after \\dbch.
enum class RunScript { Latin,
                       EastAsian,
                       Complex };

// The defaults are also what \\plain restores: 24 half-points is 12 points, and colour 0 means no
// colour is set.
struct CharProps {
    int font = -1;  // -1: the document's default font
    int halfPoints = 24;
    bool bold = false, italic = false;
    int underline = 0, strike = 0;
    int color = 0;
    RunScript script = RunScript::Latin;
    // East Asian characters' own values; unset: as the Latin ones.
    std::optional<int> eastAsianFont, eastAsianHalfPoints;
    std::optional<bool> eastAsianBold, eastAsianItalic;
};

// Tests single UTF-16 units. Neither half of a surrogate pair lies in these ranges, so
// takesEastAsian gives both halves the same answer and emitText does not cut between them.
bool isEastAsian(char16_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x9FFF) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Spaces and punctuation take the script the writer declared for them.
bool takesEastAsian(char16_t c, RunScript declared) {
    if (isEastAsian(c)) return true;
    // Digits and Latin letters keep the Latin properties even after \\dbch, whereas a comma there
    // takes the East Asian ones.
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F))
        return false;
    return declared == RunScript::EastAsian;
}

struct ParaProps {
    int left = 0, first = 0, right = 0, before = 0, after = 0;  // twips
    // The sign and lineMultiple together decide whether this is a multiple, a minimum or an exact
    // height; see paragraphStyle.
    int lineSpacing = 0;
    bool lineMultiple = false;
    TextAlignment alignment = TextAlignment::Natural;
    WritingDirection direction = WritingDirection::Natural;
    std::vector<TabStop> tabs;
    // Set by \\tqr or \\tqc for the next \\tx, which uses it and puts it back to Left.
    TextAlignment nextTabAlignment = TextAlignment::Left;
    bool inTable = false;
};

// openGroup copies the whole struct and closeGroup drops the copy, so whatever belongs to a group
// must live here and not in Parser.
struct State {
    Dest dest = Dest::Text;
    CharProps chr;
    ParaProps para;
    int uc = 1;
    int field = -1;  // index of the innermost field whose group this is in
};

struct FontEntry {
    QString name;
    int codePage = 0;  // 0: the document's code page
};

struct Field {
    QString instruction;
    std::optional<QString> link() const {
        QString s = instruction.trimmed();
        if (!s.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) return std::nullopt;
        // Nine is the length of HYPERLINK.
        s = s.mid(9).trimmed();
        if (s.startsWith(u'"')) {
            qsizetype end = s.indexOf(u'"', 1);
            // Without a closing quote the rest of the instruction is taken as the target.
            return end > 0 ? s.mid(1, end - 1) : s.mid(1);
        }
        qsizetype space = s.indexOf(u' ');
        return space < 0 ? s : s.left(space);
    }
};

// end is the offset in m_text just past the paragraph's newline, or the end of the text for a last
// paragraph that has none.
struct Paragraph {
    qsizetype end = 0;
    ParagraphStyle style;
};

constexpr double kTwip = 20.0;

// Serves a single run. It keeps references to the input and the limits, so both must outlive it.
class Parser {
public:
    Parser(const QByteArray& in, const RtfReader::Limits& limits) : m_in(in), m_limits(limits) {}

    std::optional<AttributedText> run();

private:
    State& top() { return m_stack.back(); }
    bool fail() {
        m_failed = true;
        return false;
    }

    bool openGroup();
    void closeGroup();
    bool controlWord(std::string_view word, bool hasParam, int param);
    void controlSymbol(char c);
    void addByte(char b);
    void flushText();
    void addUnicode(const QString& s);
    void emitText(const QString& s, const std::optional<TextAttachment>& attachment = std::nullopt);
    void endParagraph(bool cell);
    void finishFontEntry();
    int codePageForText();
    TextAttributes attributes(bool eastAsian);
    ParagraphStyle paragraphStyle(const ParaProps& p, bool inTable);
    void hexNibble(char b, QByteArray& into);
    AttributedText build();

    const QByteArray& m_in;
    const RtfReader::Limits& m_limits;
    qsizetype m_pos = 0;
    std::vector<State> m_stack;
    bool m_failed = false;
    bool m_done = false;
    // Set by \\* and used up by the next control word; opening a group clears it as well.
    bool m_starred = false;
    int m_skip = 0;

    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;
    int m_defaultTab = 720;
    std::map<int, FontEntry> m_fonts;
    int m_fontEntry = 0;
    int m_fontEntryCodePage = 0;
    QString m_fontName;
    // An entry with no components is kept as nullopt so that later entries keep their index.
    std::vector<std::optional<TextColor>> m_colors;
    TextColor m_color;
    bool m_colorSet = false;

    QByteArray m_pending;
    QString m_text;
    // Piece lengths add up to the size of m_text, and build walks both in step, so text may be
    // appended only together with its piece.
    struct Piece {
        qsizetype length;
        TextAttributes attributes;
    };
    std::vector<Piece> m_pieces;
    std::vector<Paragraph> m_paragraphs;
    // The outermost group's paragraph properties, saved as it closes, for a final paragraph that
    // no \\par ended.
    ParaProps m_lastPara;

    int m_table = 0;
    bool m_lastInTable = false;
    int m_row = 0, m_column = 0;

    QByteArray m_picture;
    QString m_pictureType;
    QByteArray m_object;
    // The first digit of an unfinished hex pair, or -1 when none is waiting.
    int m_nibble = -1;
    // Counts over all pictures and objects of the document and is not reset between them.
    qsizetype m_attachmentBytes = 0;
    std::vector<Field> m_fields;
};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<AttributedText> Parser::run() {
    if (m_in.size() > m_limits.maxInputBytes) return std::nullopt;
    qsizetype start = 0;
    while (start < m_in.size() && (m_in[start] == ' ' || m_in[start] == '\r' || m_in[start] == '\n' || m_in[start] == '\t'))
        ++start;
    // Only the check skips ahead; m_pos stays on the brace, so the loop opens the outermost group
    // like any other.
    if (!m_in.mid(start, 5).startsWith("{\\rtf")) return std::nullopt;
    m_pos = start;
    const qsizetype n = m_in.size();
    while (m_pos < n && !m_failed && !m_done) {
        char c = m_in[m_pos];
        if (c == '{') {
            // Pending bytes belong to the enclosing group and must be decoded before the stack
            // changes.
            flushText();
            m_skip = 0;
            ++m_pos;
            if (!openGroup()) break;
        } else if (c == '}') {
            flushText();
            m_skip = 0;
            ++m_pos;
            closeGroup();
        } else if (c == '\\') {
            ++m_pos;
            if (m_pos >= n) break;
            char d = m_in[m_pos];
            if (isLetter(d)) {
                qsizetype s = m_pos;
                while (m_pos < n && isLetter(m_in[m_pos])) ++m_pos;
                // Letters beyond 32 are cut from the name but still consumed. The names compared
                // in controlWord are all shorter, so a cut word matches none of them.
                std::string_view word(m_in.constData() + s, size_t(std::min<qsizetype>(m_pos - s, 32)));
                bool negative = false, hasParam = false;
                long long value = 0;
                // A minus sign belongs to the parameter only when a digit follows; otherwise it is
                // read as text.
                if (m_pos < n && m_in[m_pos] == '-' && m_pos + 1 < n && isDigit(m_in[m_pos + 1])) {
                    negative = true;
                    ++m_pos;
                }
                int digits = 0;
                while (m_pos < n && isDigit(m_in[m_pos])) {
                    // Stopping at ten digits keeps value far from overflow: 99999999999 is
                    // gathered as 9999999999 and then clamped to 2147483647.
                    if (digits++ < 10) value = value * 10 + (m_in[m_pos] - '0');
                    hasParam = true;
                    ++m_pos;
                }
                // One space after a control word is its delimiter and not text; a second space
                // would be text.
                if (m_pos < n && m_in[m_pos] == ' ') ++m_pos;
                // The lower bound is -2147483647 so that later code can negate a parameter within
                // int.
                value = std::clamp<long long>(negative ? -value : value, -2147483647LL, 2147483647LL);
                if (word != "bin") flushText();
                // A control word counts as one fallback character. \\bin has to run regardless,
                // because the raw bytes after it would otherwise be parsed as braces and words.
                if (m_skip > 0 && word != "bin") {
                    --m_skip;
                    continue;
                }
                if (!controlWord(word, hasParam, int(value))) break;
            } else if (d == '\'') {
                ++m_pos;
                int hi = m_pos < n ? hexValue(m_in[m_pos]) : -1;
                int lo = m_pos + 1 < n ? hexValue(m_in[m_pos + 1]) : -1;
                // With bad digits only the backslash and apostrophe are consumed, and what follows
                // is read as ordinary input.
                if (hi < 0 || lo < 0) continue;
                m_pos += 2;
                if (m_skip > 0) {
                    --m_skip;
                    continue;
                }
                // No flush happens here, so the two halves of a double-byte character, such as
                // \\'b0\\'a1 in code page 949, are decoded together.
                addByte(char(hi * 16 + lo));
            } else {
                ++m_pos;
                flushText();
                if (m_skip > 0) {
                    --m_skip;
                    continue;
                }
                controlSymbol(d);
            }
        } else {
            ++m_pos;
            // Raw line breaks in RTF only wrap the source and carry no text.
            if (c == '\r' || c == '\n' || c == '\0') continue;
            if (m_skip > 0) {
                --m_skip;
                continue;
            }
            addByte(c);
        }
        if (m_text.size() > m_limits.maxTextLength) fail();
    }
    if (m_failed) return std::nullopt;
    flushText();
    // The last run is added only now when the document's closing brace is missing.
    if (m_text.size() > m_limits.maxTextLength) return std::nullopt;
    return build();
}

// A group starts with a copy of its parent's state. Exceeding the depth limit rejects the whole
// document.
bool Parser::openGroup() {
    if (int(m_stack.size()) >= m_limits.maxGroupDepth) return fail();
    m_stack.push_back(m_stack.empty() ? State{} : m_stack.back());
    m_starred = false;
    return true;
}

void Parser::closeGroup() {
    if (m_stack.empty()) return;
    // The state is copied and popped first, so a placeholder emitted below takes the formatting of
    // the surrounding text, not that of the picture or object group.
    State closing = m_stack.back();
    m_stack.pop_back();
    const Dest parent = m_stack.empty() ? Dest::Skip : m_stack.back().dest;
    // Saves an entry whose name was not ended by a semicolon.
    if (closing.dest == Dest::FontTable && !m_fontName.isEmpty()) finishFontEntry();
    // Groups nested in a picture also have Dest::Picture; only the outermost one, whose parent
    // differs, emits the attachment. A picture outside body text or a field result is discarded.
    if (closing.dest == Dest::Picture && parent != Dest::Picture) {
        if (parent == Dest::Text || parent == Dest::FieldResult)
            emitText(QString(QChar(0xFFFC)), TextAttachment{m_picture, QString(), m_pictureType});
        m_picture.clear();
    }
    // An \\objdata group closes into its Object parent and keeps the bytes; the placeholder
    // appears once the object group itself closes.
    if (closing.dest == Dest::Object && parent != Dest::Object && parent != Dest::ObjectData) {
        if (parent == Dest::Text || parent == Dest::FieldResult)
            emitText(QString(QChar(0xFFFC)), TextAttachment{m_object, QString(), QStringLiteral("com.microsoft.ole-object")});
        m_object.clear();
    }
    if (m_stack.empty()) {
        m_lastPara = closing.para;
        m_done = true;  // anything after the document's group is not part of it
    }
}

void Parser::controlSymbol(char c) {
    switch (c) {
    case '\\':
    case '{':
    case '}': addByte(c); break;
    case '~': addUnicode(QString(QChar(0x00A0))); break;
    case '-': addUnicode(QString(QChar(0x00AD))); break;
    case '_': addUnicode(QString(QChar(0x2011))); break;
    case '*': m_starred = true; break;
    // A backslash before a line break acts as \\par. In a CR LF pair the LF is then dropped by run
    // as a raw line break.
    case '\r':
    case '\n': endParagraph(false); break;
    case '\t': addUnicode(QStringLiteral("\t")); break;
    default: break;
    }
}

// Handles one word, with the first match returning, so the order matters: \\bin, then skipped
// groups, destinations, tables and pictures, and only then text formatting. It returns false only
// when a limit is broken; unknown words are ignored.
bool Parser::controlWord(std::string_view w, bool hasParam, int p) {
    if (m_stack.empty()) return true;
    State& s = top();
    const bool starred = m_starred;
    m_starred = false;
    // Toggle words switch on without a parameter: \\b and \\b1 set bold, \\b0 clears it.
    auto on = [&] { return !hasParam || p != 0; };

    if (w == "bin") {
        // Held to the bytes that remain, so a negative or oversized count cannot move m_pos
        // backwards or past the end.
        qsizetype count = std::clamp<qsizetype>(hasParam ? p : 0, 0, m_in.size() - m_pos);
        if (s.dest == Dest::Picture || s.dest == Dest::ObjectData) {
            QByteArray& into = s.dest == Dest::Picture ? m_picture : m_object;
            m_attachmentBytes += count;
            if (m_attachmentBytes > m_limits.maxAttachmentBytes) return fail();
            into.append(m_in.constData() + m_pos, count);
        }
        // The bytes are stepped over even where they are not kept.
        m_pos += count;
        return true;
    }
    if (s.dest == Dest::Skip && w != "u" && w != "uc") return true;

    // Destinations.
    if (w == "rtf") return true;
    if (w == "fonttbl") {
        s.dest = Dest::FontTable;
        m_fontName.clear();
        return true;
    }
    if (w == "colortbl") {
        s.dest = Dest::ColorTable;
        m_colorSet = false;
        m_color = {};
        return true;
    }
    if (w == "pict") {
        s.dest = Dest::Picture;
        m_picture.clear();
        m_pictureType.clear();
        m_nibble = -1;
        return true;
    }
    if (w == "object") {
        s.dest = Dest::Object;
        m_object.clear();
        m_nibble = -1;
        return true;
    }
    if (w == "objdata") {
        // Object data is collected only directly under an object; elsewhere it is skipped.
        s.dest = s.dest == Dest::Object ? Dest::ObjectData : Dest::Skip;
        m_nibble = -1;
        return true;
    }
    if (w == "shppict") return true;  // holds the picture we want
    if (w == "field") {
        if (s.dest != Dest::Text && s.dest != Dest::FieldResult) return true;
        // Groups inside the field inherit this index, so its instruction and result meet in the
        // same entry. Entries are not removed, which keeps the indices valid.
        m_fields.emplace_back();
        s.field = int(m_fields.size()) - 1;
        return true;
    }
    if (w == "fldinst") {
        s.dest = s.field >= 0 ? Dest::FieldInstruction : Dest::Skip;
        return true;
    }
    if (w == "fldrslt") {
        if (s.dest != Dest::Skip) s.dest = Dest::FieldResult;
        return true;
    }
    // Groups whose text is not body text. result and nonshppict hold alternative renditions, which
    // would duplicate an object or picture. The starred test catches optional destinations unknown
    // here; since it comes after the known ones, \\*\\fldinst and \\*\\shppict still work.
    static const std::string_view kSkipped[] = {
        "info", "stylesheet", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
        "footnote", "annotation", "nonshppict", "result", "listtable", "listoverridetable", "revtbl", "rsidtbl",
        "filetbl", "xmlnstbl", "generator", "themedata", "colorschememapping", "latentstyles", "datastore",
        "pgdsctbl", "objclass", "objname", "pntext", "pntxta", "pntxtb", "expandedcolortbl", "ftnsep", "ftnsepc",
        "aftnsep", "aftnsepc", "bkmkstart", "bkmkend", "pn", "template", "docvar", "userprops", "mmathPr"};
    if (std::find(std::begin(kSkipped), std::end(kSkipped), w) != std::end(kSkipped) || starred) {
        s.dest = Dest::Skip;
        return true;
    }

    if (w == "u") {
        // The parameter is a signed 16-bit number, so values from 32768 up arrive negative: -21504
        // + 65536 = 44032, which is U+AC00.
        addUnicode(QString(QChar(char16_t(p < 0 ? p + 65536 : p))));
        m_skip = std::max(0, s.uc);
        return true;
    }
    if (w == "uc") {
        s.uc = std::clamp(p, 0, 16);
        return true;
    }

    // Document.
    if (w == "ansicpg") {
        if (p > 0) m_ansiCodePage = p;
        return true;
    }
    if (w == "deff") {
        m_defaultFont = p;
        return true;
    }
    if (w == "deftab") {
        if (p > 0) m_defaultTab = p;
        return true;
    }

    // Font and colour tables.
    if (s.dest == Dest::FontTable) {
        if (w == "f") {
            // A new number starts a fresh entry; without clearing the code page, the previous
            // font's would carry over.
            m_fontEntry = p;
            m_fontEntryCodePage = 0;
            m_fontName.clear();
        } else if (w == "fcharset") m_fontEntryCodePage = codePageForCharset(p);
        else if (w == "cpg") m_fontEntryCodePage = p;
        return true;
    }
    if (s.dest == Dest::ColorTable) {
        int v = std::clamp(p, 0, 255);
        if (w == "red") {
            m_color.red = v;
            m_colorSet = true;
        } else if (w == "green") {
            m_color.green = v;
            m_colorSet = true;
        } else if (w == "blue") {
            m_color.blue = v;
            m_colorSet = true;
        }
        return true;
    }
    if (s.dest == Dest::Picture) {
        if (w == "pngblip") m_pictureType = QStringLiteral("public.png");
        else if (w == "jpegblip") m_pictureType = QStringLiteral("public.jpeg");
        else if (w == "emfblip") m_pictureType = QStringLiteral("com.microsoft.emf");
        else if (w == "wmetafile") m_pictureType = QStringLiteral("com.microsoft.wmf");
        else if (w == "macpict") m_pictureType = QStringLiteral("com.apple.pict");
        else if (w == "dibitmap" || w == "wbitmap") m_pictureType = QStringLiteral("com.microsoft.bmp");
        return true;
    }

    // Special characters.
    if (w == "par" || w == "sect") {
        endParagraph(false);
        return true;
    }
    if (w == "cell" || w == "nestcell") {
        // The paragraph ends before the column advances, so it is filed under the cell it closes.
        // Passing true marks it as table text even without \\intbl.
        endParagraph(true);
        ++m_column;
        return true;
    }
    if (w == "row" || w == "nestrow") {
        // No paragraph ends here, since the cells have already ended theirs.
        ++m_row;
        m_column = 0;
        return true;
    }
    if (w == "tab") {
        addUnicode(QStringLiteral("\t"));
        return true;
    }
    if (w == "line") {
        // A line separator breaks the line without starting a new paragraph entry.
        addUnicode(QString(QChar(0x2028)));
        return true;
    }
    if (w == "page") {
        addUnicode(QStringLiteral("\f"));
        return true;
    }
    static const std::pair<std::string_view, char16_t> kChars[] = {
        {"emdash", 0x2014}, {"endash", 0x2013}, {"bullet", 0x2022}, {"lquote", 0x2018}, {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005}, {"zwj", 0x200D}, {"zwnj", 0x200C}, {"ltrmark", 0x200E}, {"rtlmark", 0x200F}};
    for (const auto& [name, ch] : kChars)
        if (w == name) {
            addUnicode(QString(QChar(ch)));
            return true;
        }

    // Character properties.
    if (w == "plain") {
        s.chr = CharProps{};
        return true;
    }
    if (w == "f") {
        s.chr.font = p;
        return true;
    }
    if (w == "fs") {
        // Zero and negative sizes keep the current one; the cap of 3276 half-points is 1638
        // points.
        if (p > 0) s.chr.halfPoints = std::min(p, 3276);
        return true;
    }
    if (w == "b") {
        s.chr.bold = on();
        return true;
    }
    if (w == "i") {
        s.chr.italic = on();
        return true;
    }
    if (w == "ul") {
        s.chr.underline = on() ? 1 : 0;
        return true;
    }
    if (w == "uldb") {
        s.chr.underline = on() ? 2 : 0;
        return true;
    }
    if (w == "ulnone") {
        s.chr.underline = 0;
        return true;
    }
    if (w == "strike") {
        s.chr.strike = on() ? 1 : 0;
        return true;
    }
    if (w == "striked") {
        s.chr.strike = on() ? 2 : 0;
        return true;
    }
    if (w == "cf") {
        s.chr.color = std::max(0, p);
        return true;
    }
    if (w == "loch" || w == "hich" || w == "ltrch") {
        s.chr.script = RunScript::Latin;
        return true;
    }
    if (w == "dbch") {
        s.chr.script = RunScript::EastAsian;
        return true;
    }
    if (w == "rtlch") {
        s.chr.script = RunScript::Complex;
        return true;
    }
    // The associated words count only after \\dbch. In \\loch\\f0\\dbch\\af1, Latin text uses font
    // 0 and Hangul font 1; after \\loch or \\rtlch they change nothing.
    if (s.chr.script == RunScript::EastAsian) {
        if (w == "af") {
            s.chr.eastAsianFont = p;
            return true;
        }
        if (w == "afs") {
            if (p > 0) s.chr.eastAsianHalfPoints = std::min(p, 3276);
            return true;
        }
        if (w == "ab") {
            s.chr.eastAsianBold = on();
            return true;
        }
        if (w == "ai") {
            s.chr.eastAsianItalic = on();
            return true;
        }
    }

    // Paragraph properties.
    ParaProps& a = s.para;
    if (w == "pard") {
        // Clears tabs and table membership too, so \\intbl has to be given again after \\pard.
        a = ParaProps{};
        return true;
    }
    if (w == "li" || w == "lin") {
        a.left = p;
        return true;
    }
    if (w == "fi") {
        a.first = p;
        return true;
    }
    if (w == "ri" || w == "rin") {
        a.right = p;
        return true;
    }
    if (w == "sb") {
        a.before = p;
        return true;
    }
    if (w == "sa") {
        a.after = p;
        return true;
    }
    if (w == "sl") {
        a.lineSpacing = p;
        return true;
    }
    if (w == "slmult") {
        a.lineMultiple = p != 0;
        return true;
    }
    if (w == "ql") {
        a.alignment = TextAlignment::Left;
        return true;
    }
    if (w == "qr") {
        a.alignment = TextAlignment::Right;
        return true;
    }
    if (w == "qc") {
        a.alignment = TextAlignment::Center;
        return true;
    }
    if (w == "qj") {
        a.alignment = TextAlignment::Justified;
        return true;
    }
    if (w == "ltrpar") {
        a.direction = WritingDirection::LeftToRight;
        return true;
    }
    if (w == "rtlpar") {
        a.direction = WritingDirection::RightToLeft;
        return true;
    }
    if (w == "tqr") {
        a.nextTabAlignment = TextAlignment::Right;
        return true;
    }
    if (w == "tqc") {
        a.nextTabAlignment = TextAlignment::Center;
        return true;
    }
    if (w == "tx") {
        // Positions are stored in points: 1440 twips become 72. Tabs past 256 are dropped, but the
        // pending alignment is still reset.
        if (a.tabs.size() < 256) a.tabs.push_back({p / kTwip, a.nextTabAlignment});
        a.nextTabAlignment = TextAlignment::Left;
        return true;
    }
    if (w == "intbl") {
        a.inTable = true;
        return true;
    }
    return true;
}

// Joins two hex digits into a byte across calls, so 4 and then d give 0x4D. Other characters, such
// as spaces, are passed over without losing the waiting digit.
void Parser::hexNibble(char b, QByteArray& into) {
    int v = hexValue(b);
    if (v < 0) return;
    if (m_nibble < 0) {
        m_nibble = v;
        return;
    }
    if (++m_attachmentBytes > m_limits.maxAttachmentBytes) {
        fail();
        return;
    }
    into.append(char(m_nibble * 16 + v));
    m_nibble = -1;
}

void Parser::addByte(char b) {
    if (m_stack.empty()) return;
    switch (top().dest) {
    case Dest::Text:
    case Dest::FieldResult:
    case Dest::FieldInstruction:
        m_pending.append(b);
        break;
    case Dest::FontTable:
        if (b == ';') {
            // The name must be decoded before the entry is stored, while the entry's own code page
            // still applies.
            flushText();
            finishFontEntry();
        } else {
            m_pending.append(b);
        }
        break;
    case Dest::ColorTable:
        if (b == ';') {
            // The semicolon closes the entry. An empty one, as often comes first, still takes a
            // slot, so \\cf1 means the entry after it.
            if (int(m_colors.size()) < m_limits.maxTableEntries)
                m_colors.push_back(m_colorSet ? std::optional<TextColor>(m_color) : std::nullopt);
            m_color = {};
            m_colorSet = false;
        }
        break;
    case Dest::Picture: hexNibble(b, m_picture); break;
    case Dest::ObjectData: hexNibble(b, m_object); break;
    case Dest::Skip:
    case Dest::Object: break;
    }
}

// In the font table the entry being read decides; elsewhere the current font does, or the East
// Asian font after \\dbch. A code page of 0 falls back to the document's.
int Parser::codePageForText() {
    if (top().dest == Dest::FontTable) return m_fontEntryCodePage > 0 ? m_fontEntryCodePage : m_ansiCodePage;
    const CharProps& c = top().chr;
    int f = c.font < 0 ? m_defaultFont : c.font;
    if (c.script == RunScript::EastAsian && c.eastAsianFont) f = *c.eastAsianFont;
    auto it = m_fonts.find(f);
    if (it != m_fonts.end() && it->second.codePage > 0) return it->second.codePage;
    return m_ansiCodePage;
}

void Parser::flushText() {
    if (m_pending.isEmpty() || m_stack.empty()) return;
    QByteArray bytes;
    // Swapping empties m_pending before the text is passed on, so no byte is decoded twice.
    std::swap(bytes, m_pending);
    addUnicode(decodeCodePage(bytes, codePageForText()));
}

// Sends decoded text to where the current group wants it. The caps on font names and field
// instructions are tested before appending, so one last chunk may run past them.
void Parser::addUnicode(const QString& s) {
    if (m_stack.empty()) return;
    switch (top().dest) {
    case Dest::Text:
    case Dest::FieldResult: emitText(s); break;
    case Dest::FontTable:
        if (m_fontName.size() < 1024) m_fontName += s;
        break;
    case Dest::FieldInstruction:
        if (top().field >= 0 && m_fields[size_t(top().field)].instruction.size() < 8192)
            m_fields[size_t(top().field)].instruction += s;
        break;
    default: break;
    }
}

void Parser::finishFontEntry() {
    // A full table still accepts a new definition of a number it already holds.
    if (int(m_fonts.size()) < m_limits.maxTableEntries || m_fonts.count(m_fontEntry))
        m_fonts[m_fontEntry] = FontEntry{m_fontName.trimmed(), m_fontEntryCodePage};
    m_fontName.clear();
}

// Resolves the current state for one script; East Asian values fall back one by one to the Latin
// ones. A font number missing from the table leaves the family name empty.
TextAttributes Parser::attributes(bool eastAsian) {
    const CharProps& c = top().chr;
    TextAttributes a;
    int f = c.font < 0 ? m_defaultFont : c.font;
    int halfPoints = c.halfPoints;
    bool bold = c.bold, italic = c.italic;
    if (eastAsian) {
        f = c.eastAsianFont.value_or(f);
        halfPoints = c.eastAsianHalfPoints.value_or(halfPoints);
        bold = c.eastAsianBold.value_or(bold);
        italic = c.eastAsianItalic.value_or(italic);
    }
    auto it = m_fonts.find(f);
    a.font = TextFont{it != m_fonts.end() ? it->second.name : QString(), halfPoints / 2.0, bold, italic};
    // Colour 0, an index outside the table and an entry without components all leave the colour
    // unset.
    if (c.color > 0 && c.color < int(m_colors.size()) && m_colors[size_t(c.color)])
        a.foregroundColor = m_colors[size_t(c.color)];
    if (c.underline) a.underlineStyle = c.underline;
    if (c.strike) a.strikethroughStyle = c.strike;
    // The link is worked out from the instruction gathered so far, so the instruction has to come
    // before the result.
    if (top().dest == Dest::FieldResult && top().field >= 0) a.link = m_fields[size_t(top().field)].link();
    return a;
}

// Cuts the string wherever the script changes, because Latin and East Asian characters may differ
// in font, size, weight and slant. A stretch whose attributes equal those of the last piece
// extends that piece. The stack must not be empty.
void Parser::emitText(const QString& s, const std::optional<TextAttachment>& attachment) {
    const RunScript declared = top().chr.script;
    for (qsizetype i = 0; i < s.size();) {
        // A surrogate pair stays with its neighbours' script.
        const bool eastAsian = takesEastAsian(s[i].unicode(), declared);
        qsizetype end = i + 1;
        while (end < s.size() && takesEastAsian(s[end].unicode(), declared) == eastAsian) ++end;
        TextAttributes a = attributes(eastAsian);
        a.attachment = attachment;
        m_text += s.mid(i, end - i);
        if (!m_pieces.empty() && m_pieces.back().attributes == a)
            m_pieces.back().length += end - i;
        else
            m_pieces.push_back({end - i, std::move(a)});
        i = end;
    }
}

// Besides converting units this advances the table numbering, so it must be called once per
// paragraph, in document order.
ParagraphStyle Parser::paragraphStyle(const ParaProps& p, bool inTable) {
    ParagraphStyle st;
    st.tabStops = p.tabs;
    st.defaultTabInterval = m_defaultTab / kTwip;
    st.headIndent = p.left / kTwip;
    // The first-line indent is relative to the left one: 720 and -360 give 18 points. Adding as
    // double avoids int overflow.
    st.firstLineHeadIndent = (double(p.left) + p.first) / kTwip;
    st.tailIndent = -p.right / kTwip;
    st.paragraphSpacing = p.after / kTwip;
    st.paragraphSpacingBefore = p.before / kTwip;
    if (p.lineMultiple && p.lineSpacing > 0) {
        // With \\slmult, 240 stands for single spacing, so 360 gives 1.5.
        st.lineHeightMultiple = p.lineSpacing / 240.0;
    } else if (p.lineSpacing > 0) {
        st.minimumLineHeight = p.lineSpacing / kTwip;
    } else if (p.lineSpacing < 0) {
        // A negative value means an exact height: -480 fixes minimum and maximum at 24 points.
        st.minimumLineHeight = st.maximumLineHeight = -double(p.lineSpacing) / kTwip;
    }
    st.alignment = p.alignment;
    st.baseWritingDirection = p.direction;
    if (inTable) {
        // The first table paragraph after ordinary text starts a new table at row 0, column 0.
        // Adjoining table paragraphs share a table number.
        if (!m_lastInTable) {
            ++m_table;
            m_row = 0;
            m_column = 0;
        }
        st.textBlocks = {TableCell{m_table, m_row, m_column}};
    }
    m_lastInTable = inTable;
    return st;
}

void Parser::endParagraph(bool cell) {
    Dest d = top().dest;
    if (d != Dest::Text && d != Dest::FieldResult) return;
    // The newline is emitted first, so the recorded end includes it and it takes the character
    // formatting in force.
    emitText(QStringLiteral("\n"));
    const ParaProps& p = top().para;
    m_paragraphs.push_back({m_text.size(), paragraphStyle(p, p.inTable || cell)});
}

AttributedText Parser::build() {
    // Text after the last paragraph end gets its own entry, styled from the outermost group,
    // whether that group has closed or is still open. From here on the last entry ends exactly at
    // the end of the text.
    if (m_text.size() > (m_paragraphs.empty() ? 0 : m_paragraphs.back().end)) {
        const ParaProps& p = m_stack.empty() ? m_lastPara : m_stack.front().para;
        m_paragraphs.push_back({m_text.size(), paragraphStyle(p, p.inTable)});
    }
    AttributedText out;
    qsizetype pos = 0;
    size_t para = 0;
    for (const Piece& piece : m_pieces) {
        qsizetype left = piece.length;
        while (left > 0) {
            while (para + 1 < m_paragraphs.size() && m_paragraphs[para].end <= pos) ++para;
            // A piece may span paragraphs: with 5 units and a paragraph end after 3, it is
            // appended as 3 and then 2, each with its own paragraph style.
            qsizetype take = std::min(left, m_paragraphs[para].end - pos);
            // Ensures the loop advances even if no paragraph end lies ahead.
            if (take <= 0) take = left;
            TextAttributes a = piece.attributes;
            a.paragraphStyle = m_paragraphs[para].style;
            out.appendText(m_text.mid(pos, take), a);
            pos += take;
            left -= take;
        }
    }
    return out;
}

}  // namespace

std::optional<AttributedText> RtfReader::read(const QByteArray& rtf, const Limits& limits) {
    return Parser(rtf, limits).run();
}

}  // namespace qm
