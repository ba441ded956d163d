// A write's read-back against what hosts report after it: the whole text in one element, or
// one element per paragraph with the caret's paragraph focused, line separators for breaks,
// objects as U+FFFC, and a trailing paragraph mark kept or dropped.
#include "host-automation/ScrivelWriteReadBack.h"
#include <gtest/gtest.h>

using namespace qm;

namespace {

// One case: what the element should hold after the write, what the host reported, and the verdict
// expected from comparing the two.
struct Row {
    const char* name;
    QString expected;  // the element's text before the write, the written text in place
    // Counts from the start of the expected text, a line break being one unit: in "Say One.\nTwo?
    // then" the write ends at 8 + 1 + 4 = 13.
    int64_t caret;     // end of the written text in it
    // Filled in order with the focused element's text, its selection if the host gave one, and the
    // paragraphs before it, nearest last.
    HostTextReadBack readBack;
    WriteReadBack shown;
};

// Stands for an embedded object; losing it on one side makes the texts differ.
const QString kObject = QString(QChar(0xFFFC));
// One unit long like the line feed it replaces, so carets keep their offsets: 16 on both sides in
// the three-line case.
const QString kLineSeparator = QString(QChar(0x2028));

}  // namespace

TEST(WriteReadBack, ConfirmsWritesThatHappenedAndNoOther) {
    // In the three-line case by paragraph, the reported "Three!" with caret 6 and the paragraphs
    // "One." and "Two?" before it add up to 4 + 1 + 4 + 1 + 6 = 16, the expected caret. "Grace and
    // peace" further up does no harm, since it lies before the expected text. Inside the expected
    // text a missing or misplaced paragraph means the write is not shown.
    const Row rows[] = {
        {"one line, whole text", "Grace and peace", 15, {"Grace and peace", DocumentTextRange{15, 0}, {}}, WriteReadBack::wholeText},
        {"one line not written", "Grace and peace", 15, {"Grace  and\t\tpeace", DocumentTextRange{17, 0}, {}}, WriteReadBack::notShown},
        {"lines in one element", "A\nOne.\nTwo?\nB", 11, {"A\nOne.\nTwo?\nB", DocumentTextRange{11, 0}, {}}, WriteReadBack::wholeText},
        {"lines with paragraph separators", "One.\nTwo?", 9, {QStringLiteral("One.") + QChar(0x2029) + QStringLiteral("Two?"), DocumentTextRange{9, 0}, {}}, WriteReadBack::wholeText},
        {"lines as line separators in one paragraph", "One.\nTwo?\nThree!", 16, {"One." + kLineSeparator + "Two?" + kLineSeparator + "Three!", DocumentTextRange{16, 0}, {}}, WriteReadBack::wholeText},
        {"one paragraph per element", "One.\nTwo?\nThree!", 16, {"Three!", DocumentTextRange{6, 0}, {"Grace and peace", "One.", "Two?"}}, WriteReadBack::byParagraph},
        {"one paragraph per element, text around the write", "Say One.\nTwo? then", 13, {"Two? then", DocumentTextRange{4, 0}, {"Say One."}}, WriteReadBack::byParagraph},
        {"an object kept before the write", kObject + "One.\nTwo?", 10, {"Two?", DocumentTextRange{4, 0}, {kObject + "One."}}, WriteReadBack::byParagraph},
        {"an object lost before the write", kObject + "One.\nTwo?", 10, {"Two?", DocumentTextRange{4, 0}, {"One."}}, WriteReadBack::notShown},
        {"trailing paragraph mark kept", "One.\nTwo?\n", 10, {"", DocumentTextRange{0, 0}, {"One.", "Two?"}}, WriteReadBack::byParagraph},
        {"trailing paragraph mark dropped", "One.\nTwo?\n", 10, {"Two?", DocumentTextRange{4, 0}, {"One."}}, WriteReadBack::byParagraph},
        {"trailing mark dropped, the rest joined", "One.\nTwo?\nafter", 10, {"Two?after", DocumentTextRange{4, 0}, {"One."}}, WriteReadBack::byParagraph},
        {"the original paragraph unchanged", "One.\nTwo?\nThree!", 16, {"One. Two? Three!", DocumentTextRange{16, 0}, {"Grace and peace"}}, WriteReadBack::notShown},
        {"only the last line arrived", "One.\nTwo?\nThree!", 16, {"Three!", DocumentTextRange{6, 0}, {"Grace and peace"}}, WriteReadBack::notShown},
        {"lines arrived in another order", "One.\nTwo?\nThree!", 16, {"Three!", DocumentTextRange{6, 0}, {"Two?", "One."}}, WriteReadBack::notShown},
        {"the caret's paragraph differs", "One.\nTwo?\nThree!", 16, {"Three", DocumentTextRange{5, 0}, {"One.", "Two?"}}, WriteReadBack::notShown},
        {"no caret reported", "One.\nTwo?", 9, {"Two?", std::nullopt, {"One."}}, WriteReadBack::notShown},
        {"caret beyond the text", "One.\nTwo?", 9, {"Two?", DocumentTextRange{9, 0}, {"One."}}, WriteReadBack::notShown},
        {"a caret outside the expected text", "One.\nTwo?", 12, {"Two?", DocumentTextRange{4, 0}, {"One."}}, WriteReadBack::notShown},
        {"a break the host added where the text had none", "One. Two?", 9, {"Two?", DocumentTextRange{4, 0}, {"One."}}, WriteReadBack::notShown},
    };
    // EXPECT_EQ does not stop the loop, so a wrong verdict is reported under its row's name and
    // the remaining rows still run.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(writeShownInReadBack(row.expected, row.caret, row.readBack), row.shown);
    }
}
