#pragma once
// Extended grapheme cluster boundaries of one text, fast on the common case. Between two
// code units that are both printable ASCII, Latin-1, a precomposed Hangul syllable, a CJK
// ideograph or a control other than CR, no grapheme rule joins, so no break iterator is
// needed there; anywhere else ICU's character iterator decides. The iterator is bound to
// the text only when first needed.
#include <QStringView>
#include <memory>

namespace doctrine::detail {

class GraphemeWalker {
public:
    explicit GraphemeWalker(QStringView text);
    ~GraphemeWalker();
    GraphemeWalker(const GraphemeWalker&) = delete;
    GraphemeWalker& operator=(const GraphemeWalker&) = delete;

    // The boundary after the cluster that starts at `pos` (a boundary below the end).
    qsizetype next(qsizetype pos);
    bool isBoundary(qsizetype pos);

    // True for units between which and any other such unit there is always a boundary.
    static bool isSimpleUnit(char16_t c) {
        return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF) || c == 0x09 || c == 0x0A ||
               (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x4E00 && c <= 0x9FFF);
    }

private:
    struct Icu;
    Icu& icu();
    QStringView m_text;
    std::unique_ptr<Icu> m_icu;
};

// Whether the text is certainly in NFC (fast for text of simple units), else ICU's check.
bool isNfcText(QStringView text);
// Each grapheme cluster replaced by its NFC form: the key canonical matching compares.
QString clusterwiseNfc(const QString& text);

}  // namespace doctrine::detail
