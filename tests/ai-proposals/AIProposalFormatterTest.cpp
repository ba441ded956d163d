/*
 * Checks how an AI answer or a list of edits is joined with the selected text into a proposal, and
 * how that proposal is later turned into the final text. The tests build styled text, pack it into
 * pasteboard items as a host would, pass both to the formatter, and read the resulting items back
 * with the RTF and HTML readers. Expected formatting is mostly taken from decoding the same input
 * items, since that is the base the formatter works from. Whole answers are refused by the
 * structure of the selection, inline edits by the range they touch. The tests share helpers but no
 * state, so they can run in any order.
 */
#include "ai-proposals/AIProposalFormatter.h"
#include "ai-proposals/AIProposalPalette.h"
#include "ai-proposals/AISuggestionSupport.h"
#include "host-automation/richtext/HtmlTextReader.h"
#include "host-automation/richtext/RichPasteboardPayload.h"
#include "host-automation/richtext/RichTextCoordinateMap.h"
#include "host-automation/richtext/RtfReader.h"
#include "host-automation/richtext/RtfWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include "TestSupport.h"

namespace qm {
namespace {

namespace pt = pasteboard_types;
using Action = AIEditSuggestion::Action;
using MappingKind = RichTextCoordinateMap::MappingError::Kind;

// Leaves colour, link and paragraph style unset. Comparisons of attributes are exact, so anything
// extra set here would have to appear in the output too.
TextAttributes formatterFont(const char* family, double size, bool bold = false) {
    TextAttributes a;
    a.font = TextFont{QString::fromUtf8(family), size, bold, false};
    return a;
}

// Has no font on purpose: comparing with it also proves that the coloured text was given none.
TextAttributes formatterColour(const TextColor& c) {
    TextAttributes a;
    a.foregroundColor = c;
    return a;
}

AIEditSuggestion replaceOf(const char* from, const char* to) {
    return {QString::fromUtf8(from), QString::fromUtf8(to), Action::replace};
}
// A deletion carries no replacement at all, which is different from a replacement by an empty
// string.
AIEditSuggestion deleteOf(const char* from) { return {QString::fromUtf8(from), std::nullopt, Action::delete_}; }

// A host-like item of rich text: plain UTF-8, RTF and HTML.
StoredPasteboardItem richItem(const AttributedText& t) {
    // The three formats are made from one text, so they agree whichever of them a reader picks.
    return StoredPasteboardItem({{pt::plainText, t.string().toUtf8()},
                                 {pt::rtf, RtfWriter::rtfData(t)},
                                 {pt::html, HtmlTextReader::htmlData(t)}});
}
// Carries no formatting, so the text decoded from it has none to pass on.
StoredPasteboardItem formatterPlainItem(const QString& s) { return StoredPasteboardItem({{pt::plainText, s.toUtf8()}}); }

// Decodes items through the same payload class that the formatter's errors come from. Expectations
// built this way allow for what the trip through RTF or HTML does to the attributes, which a
// comparison with the hand-built text would not.
AttributedText decodedOf(const std::vector<StoredPasteboardItem>& items, const QString& original) {
    RichPasteboardPayload p;
    for (const auto& i : items) {
        PasteboardItemData d;
        for (const auto& [k, v] : i.dataByType) d.insert(k, v);
        p.items.push_back(d);
    }
    return p.decodedSelection(original).attributedText;
}

// Runs the function and gives back a copy of the exception if it is of type E, or nothing if none
// was thrown. An exception of another type is not caught and fails the test, so the type is
// checked along with the contents.
template <class E> std::optional<E> failureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e;
    }
    return std::nullopt;
}

// Fixes where each tool puts its answer. Titles and subtitles go before the original in a labelled
// line, translations follow after one line break, and feedback and questions follow after two.
// Polish shows both texts, but its final text is the answer alone.
TEST(AIProposalFormatter, MakeTableRows) {
    const QString original = QStringLiteral("말씀");
    const QString answer = QStringLiteral("새 말씀");
    const TextAttributes blue = formatterColour(AIProposalPalette::blue());
    const TextAttributes purple = formatterColour(AIProposalPalette::purple());
    // Joins pieces of text with their attributes; a piece given {} is plain, which is how the
    // original must come out when there are no items.
    auto build = [](std::initializer_list<std::pair<const char*, TextAttributes>> pieces) {
        AttributedText t;
        for (const auto& [s, a] : pieces) t.appendText(QString::fromUtf8(s), a);
        return t;
    };
    struct Row {
        AIToolKind tool;
        AttributedText expected;
        QString finalText;
        AIProposalKind kind;
    };
    const Row rows[] = {
        {AIToolKind::titles, build({{"(제목 추천: 새 말씀)\n", blue}, {"말씀", {}}}),
         QStringLiteral("(제목 추천: 새 말씀)\n말씀"), AIProposalKind::title},
        {AIToolKind::subtitles, build({{"(소제목 추천: 새 말씀)\n", blue}, {"말씀", {}}}),
         QStringLiteral("(소제목 추천: 새 말씀)\n말씀"), AIProposalKind::subtitle},
        {AIToolKind::translate, build({{"말씀\n", {}}, {"새 말씀", blue}}), QStringLiteral("말씀\n새 말씀"),
         AIProposalKind::translation},
        {AIToolKind::deliveryFeedback, build({{"말씀\n\n", {}}, {"새 말씀", purple}}),
         QStringLiteral("말씀\n\n새 말씀"), AIProposalKind::appended},
        {AIToolKind::discussionQuestions, build({{"말씀\n\n", {}}, {"새 말씀", purple}}),
         QStringLiteral("말씀\n\n새 말씀"), AIProposalKind::appended},
        {AIToolKind::polish, build({{"말씀\n", {}}, {"새 말씀", purple}}), QStringLiteral("새 말씀"),
         AIProposalKind::whole},
    };
    for (const Row& r : rows) {
        for (AIProposalMode mode : {AIProposalMode::whole, AIProposalMode::inline_}) {
            // The other tools must give the same proposal in both modes, so they run twice. Polish
            // is the one here whose mode matters, and its row describes a whole answer.
            if (r.kind == AIProposalKind::whole && mode == AIProposalMode::inline_) continue;
            // No items are passed, so the original is taken from the string without formatting.
            // The empty edit list shows that these tools do not need one.
            const auto f = AIProposalFormatter::make(r.tool, mode, original, {}, answer, {});
            EXPECT_TRUE(f.attributedText == r.expected) << rawValue(r.tool).toStdString();
            EXPECT_EQ(f.displayedText, r.expected.string());
            EXPECT_EQ(f.finalText, r.finalText);
            EXPECT_EQ(f.kind, r.kind);
            ASSERT_EQ(f.pasteboardItems.size(), 1u);
            EXPECT_EQ(f.pasteboardItems[0].dataByType.at(pt::plainText), r.expected.string().toUtf8());
            // The RTF is read back for its text alone; the attributes were already compared on the
            // proposal itself.
            EXPECT_EQ(QM_VALUE(RtfReader::read(f.pasteboardItems[0].dataByType.at(pt::rtf))).string(), r.expected.string());
        }
    }
}

// The title line is new text and gets only the blue colour, while the original behind it must keep
// the formatting of its own items.
TEST(AIProposalFormatter, TitleKeepsTheOriginalsOwnFormatting) {
    const AttributedText rich(QStringLiteral("본문"), formatterFont("Noto Serif CJK KR", 14, true));
    const std::vector<StoredPasteboardItem> items = {richItem(rich)};
    const auto f = AIProposalFormatter::make(AIToolKind::titles, AIProposalMode::whole, QStringLiteral("본문"), items,
                                             QStringLiteral("은혜"), {});
    const QString block = QStringLiteral("(제목 추천: 은혜)\n");
    EXPECT_TRUE(f.attributedText.substring({0, block.size()}) == AttributedText(block, formatterColour(AIProposalPalette::blue())));
    // The block is 12 units long with its line break, so the two units of the original are
    // expected at 12.
    EXPECT_TRUE(f.attributedText.substring({block.size(), 2}) == decodedOf(items, QStringLiteral("본문")));
    // Confirms that the decoded original really has a bold font. Without this the comparison above
    // could pass with two plain texts.
    ASSERT_TRUE(decodedOf(items, QStringLiteral("본문")).attributesAt(0).font);
    EXPECT_TRUE(decodedOf(items, QStringLiteral("본문")).attributesAt(0).font->bold);
    // The original's HTML rendition is offered again.
    EXPECT_TRUE(f.pasteboardItems.at(0).dataByType.count(pt::html));
}

// The purple answer takes the family and size of the original's last character (not its
// weight, slant or colour); the original keeps everything it had.
TEST(AIProposalFormatter, WholeAnswerFollowsTheFamilyAndSizeOfTheTextBeforeIt) {
    // The first run is 4 units and the second 3, line break included, so the original has 7. Its
    // last character is that line break, and it belongs to the bold red run whose family and size
    // the answer must follow.
    AttributedText rich(QStringLiteral("은혜와 "), formatterFont("Noto Serif CJK KR", 14));
    TextAttributes boldRed = formatterFont("Noto Sans CJK KR", 11, true);
    boldRed.foregroundColor = TextColor{192, 0, 0};
    rich.appendText(QStringLiteral("평강\n"), boldRed);
    const std::vector<StoredPasteboardItem> items = {richItem(rich)};
    const QString original = rich.string();
    const auto f = AIProposalFormatter::make(AIToolKind::polish, AIProposalMode::whole, original, items,
                                             QStringLiteral("은혜"), {});
    // The answer has two units. The shown text is 7 + 1 + 2 = 10 units long, which puts the answer
    // at 8, after the added line break at 7.
    const qsizetype answerAt = f.displayedText.size() - 2;
    ASSERT_EQ(f.displayedText, original + QStringLiteral("\n은혜"));
    TextAttributes expected = formatterFont("Noto Sans CJK KR", 11);
    expected.foregroundColor = AIProposalPalette::purple();
    EXPECT_TRUE(f.attributedText.attributesAt(answerAt) == expected);
    EXPECT_TRUE(f.attributedText.substring({0, original.size()}) == decodedOf(items, original));
    // What the host is given names the family for the answer too.
    const auto back = RtfReader::read(f.pasteboardItems.at(0).dataByType.at(pt::rtf));
    ASSERT_TRUE(back && back->attributesAt(answerAt).font);
    EXPECT_EQ(back->attributesAt(answerAt).font->family, QStringLiteral("Noto Sans CJK KR"));
    EXPECT_FALSE(back->attributesAt(answerAt).font->bold);
    // Index 3 is the space that ends the first run and index 4 begins the bold one, so the run
    // border must survive the RTF exactly where it was.
    EXPECT_TRUE(back->attributesAt(3).font->bold == false && back->attributesAt(4).font->bold);
}

// Inline edits are shown without removing anything: a replacement is added behind the old word in
// red brackets and a deletion is struck through in red. The resolved text then applies both. The
// order in which the edits are listed must not matter.
TEST(AIProposalFormatter, InlineMarksAndResolvedTextInEitherOrder) {
    const TextAttributes body = formatterFont("Noto Serif CJK KR", 12);
    TextAttributes linked = formatterFont("Noto Serif CJK KR", 12, true);
    linked.link = QStringLiteral("https://example.org/");
    AttributedText base;
    base.appendText(QStringLiteral("믿음과 "), body);
    base.appendText(QStringLiteral("소망"), linked);
    base.appendText(QStringLiteral("과 사랑"), body);
    const QString original = base.string();

    // The mark copies the replaced word's font and weight but drops its link, as the proposed word
    // must not lead anywhere.
    TextAttributes mark = linked;
    mark.link.reset();
    mark.foregroundColor = AIProposalPalette::red();
    TextAttributes struck = body;
    struck.foregroundColor = AIProposalPalette::red();
    struck.strikethroughStyle = 1;
    AttributedText expectedMarks;
    expectedMarks.appendText(QStringLiteral("믿음과 "), body);
    expectedMarks.appendText(QStringLiteral("소망"), linked);
    expectedMarks.appendText(QStringLiteral(" (\u2192 희망)"), mark);
    expectedMarks.appendText(QStringLiteral("과"), body);
    expectedMarks.appendText(QStringLiteral(" 사랑"), struck);

    // The edits sit at 4 and 7 in the original. If positions were not kept apart from the text
    // already inserted, the 7 units of the mark would shift the deletion in one of the two orders.
    const std::vector<std::vector<AIEditSuggestion>> orders = {
        {replaceOf("소망", "희망"), deleteOf(" 사랑")},
        {deleteOf(" 사랑"), replaceOf("소망", "희망")},
    };
    for (const auto& suggestions : orders) {
        // Without items the base is plain; with an RTF item it carries the fonts above.
        const auto plain = AIProposalFormatter::make(AIToolKind::proofread, AIProposalMode::inline_, original, {},
                                                     QString(), suggestions);
        EXPECT_EQ(plain.displayedText, QStringLiteral("믿음과 소망 (\u2192 희망)과 사랑"));
        EXPECT_EQ(plain.finalText, QStringLiteral("믿음과 희망과"));
        EXPECT_EQ(plain.kind, AIProposalKind::inline_);

        const std::vector<StoredPasteboardItem> items = {richItem(base)};
        const AttributedText decoded = decodedOf(items, original);
        const auto rich = AIProposalFormatter::make(AIToolKind::proofread, AIProposalMode::inline_, original, items,
                                                    QString(), suggestions);
        EXPECT_EQ(rich.displayedText, expectedMarks.string());
        // The mark run takes the replaced word's decoded font, without its link, in red.
        TextAttributes decodedMark = decoded.attributesAt(4);
        decodedMark.link.reset();
        decodedMark.foregroundColor = AIProposalPalette::red();
        EXPECT_TRUE(rich.attributedText.attributesAt(6) == decodedMark);
        // Makes sure the decoded word has a link to lose; otherwise removing it for the expected
        // mark would prove nothing.
        EXPECT_TRUE(decoded.attributesAt(4).link.has_value());
        EXPECT_TRUE(rich.attributedText.attributesAt(4) == decoded.attributesAt(4));  // 소망 unchanged
        EXPECT_EQ(rich.attributedText.attributesAt(14).strikethroughStyle, std::optional<int>(1));
        EXPECT_EQ(rich.attributedText.attributesAt(14).foregroundColor, std::optional(AIProposalPalette::red()));
        EXPECT_EQ(rich.finalText, QStringLiteral("믿음과 희망과"));

        // Without items the resolved text is built from the string alone and must still give the
        // same characters as the final text of the proposal.
        const AttributedText resolved = AIProposalFormatter::resolvedAttributed(original, {}, suggestions);
        EXPECT_EQ(resolved.string(), QStringLiteral("믿음과 희망과"));
    }
    // Both orders give the same attributes and items too.
    const auto a = AIProposalFormatter::make(AIToolKind::proofread, AIProposalMode::inline_, original,
                                             {richItem(base)}, QString(), orders[0]);
    const auto b = AIProposalFormatter::make(AIToolKind::proofread, AIProposalMode::inline_, original,
                                             {richItem(base)}, QString(), orders[1]);
    EXPECT_TRUE(a.attributedText == b.attributedText);
    EXPECT_EQ(a.pasteboardItems, b.pasteboardItems);
    // Resolved "소망" -> "희망": 망 is kept with its link, 희 is new and borrows 소's attributes
    // without the link.
    const AttributedText resolved = AIProposalFormatter::resolvedAttributed(original, {richItem(base)}, orders[0]);
    // Index 4 is the first syllable of the replaced word, the one that differs between the old and
    // the new word. The second syllable is common to both and so keeps its own attributes, link
    // included.
    TextAttributes borrowed = decodedOf({richItem(base)}, original).attributesAt(4);
    borrowed.link.reset();
    EXPECT_TRUE(resolved.attributesAt(4) == borrowed);
    EXPECT_EQ(resolved.attributesAt(5).link, std::optional(QStringLiteral("https://example.org/")));
}

// Three kinds of structure are tried: several items, an object character and a table cell. A whole
// answer is refused because the structure exists at all, an inline edit only when its own range
// meets it.
TEST(AIProposalFormatter, ProtectionTable) {
    TextAttributes cell = formatterFont("Noto Sans CJK KR", 11);
    ParagraphStyle inTable;
    inTable.textBlocks = {TableCell{}};
    cell.paragraphStyle = inTable;
    const AttributedText tableText(QStringLiteral("표 칸\n"), cell);
    const std::vector<StoredPasteboardItem> tableItems = {richItem(tableText)};
    // The original is taken from the decoded items and not from the text built above, so that the
    // string and the items agree even if the table's text changes on the way through the formats.
    const QString tableOriginal = decodedOf(tableItems, tableText.string()).string();
    // Checks that the cell survived packing and decoding. If it had been lost, the table row would
    // test plain text.
    ASSERT_TRUE(AIProposalFormatter::containsProtectedStructure(decodedOf(tableItems, tableOriginal)));

    const QString objectOriginal = QStringLiteral("그림 \uFFFC 설명");
    // The items are 3 and 2 units long, so their border is at 3. The edit in the first row covers
    // 0 to 4 and crosses it.
    const std::vector<StoredPasteboardItem> twoItems = {formatterPlainItem(QStringLiteral("첫째 ")), formatterPlainItem(QStringLiteral("둘째"))};

    using FE = AIProposalFormatter::FormattingError;
    struct Row {
        const char* name;
        QString original;
        std::vector<StoredPasteboardItem> items;
        AIEditSuggestion inlineEdit;
        std::optional<MappingKind> inlineRefusal;  // the coordinate map's, for the inline mode
    };
    const Row rows[] = {
        {"two items", QStringLiteral("첫째 둘째"), twoItems, replaceOf("첫째 둘", "하나 두"),
         MappingKind::crossesPasteboardItems},
        {"object replacement character", objectOriginal, {}, replaceOf("\uFFFC", "x"), MappingKind::intersectsAttachment},
        {"table cell", tableOriginal, tableItems, replaceOf("칸", "줄"), MappingKind::intersectsTable},
    };
    for (const Row& r : rows) {
        // whole, and tools without proposal modes whatever the mode asked: refused by structure.
        for (auto [tool, mode] : {std::pair{AIToolKind::polish, AIProposalMode::whole},
                                  std::pair{AIToolKind::titles, AIProposalMode::inline_},
                                  std::pair{AIToolKind::translate, AIProposalMode::whole}}) {
            // The copies in the capture list are needed because a lambda cannot capture structured
            // bindings directly before C++20.
            auto e = failureOf<FE>([&, tool = tool, mode = mode] {
                AIProposalFormatter::make(tool, mode, r.original, r.items, QStringLiteral("답"), {});
            });
            ASSERT_TRUE(e.has_value()) << r.name;
            EXPECT_EQ(e->description(), QStringLiteral("여러 클립보드 항목이나 표·첨부 개체가 포함된 선택 영역은 구조를 "
                                                       "안전하게 유지할 수 없어 이 AI 방식의 적용을 중단했습니다."));
        }
        // inline: only the coordinate map refuses, and only an edit that touches the structure.
        auto e = failureOf<RichTextCoordinateMap::MappingError>([&] {
            AIProposalFormatter::make(AIToolKind::proofread, AIProposalMode::inline_, r.original, r.items, QString(),
                                      {r.inlineEdit});
        });
        ASSERT_TRUE(e.has_value()) << r.name;
        EXPECT_EQ(e->kind(), *r.inlineRefusal) << r.name;
    }
    // Inline edits away from the structure pass.
    EXPECT_NO_THROW(AIProposalFormatter::make(AIToolKind::proofread, AIProposalMode::inline_, QStringLiteral("첫째 둘째"),
                                              twoItems, QString(), {replaceOf("둘째", "두째")}));
    // Resolving works on text and attributes only, so the object character may stay in place as
    // long as the edit leaves it alone.
    EXPECT_EQ(AIProposalFormatter::resolvedAttributed(objectOriginal, {}, {replaceOf("설명", "풀이")}).string(),
              QStringLiteral("그림 \uFFFC 풀이"));
    // Written out, a text with an object needs an RTFD rendition, which cannot be made here.
    EXPECT_TRUE(failureOf<RichPasteboardPayload::EncodeError>([&] {
        AIProposalFormatter::make(AIToolKind::proofread, AIProposalMode::inline_, objectOriginal, {}, QString(),
                                  {replaceOf("설명", "풀이")});
    }));
    // An empty selection passes the protection.
    const auto empty = AIProposalFormatter::make(AIToolKind::polish, AIProposalMode::whole, QString(), {},
                                                 QStringLiteral("답"), {});
    EXPECT_EQ(empty.displayedText, QStringLiteral("\n답"));
    EXPECT_EQ(empty.finalText, QStringLiteral("답"));
}

// The items are 7, 7 and 6 units long, so their borders lie at 7 and 14. An item without an edit
// must be handed on as it came, because encoding it again could change formats or bytes that
// nobody edited.
TEST(AIProposalFormatter, InlineItemsKeepUneditedItemsByteForByte) {
    const AttributedText first(QStringLiteral("첫째 항목. "), formatterFont("A", 10, true));
    const AttributedText second(QStringLiteral("둘째 항목. "), formatterFont("B", 12));
    const AttributedText third(QStringLiteral("셋째 항목."), formatterFont("C", 14));
    const std::vector<StoredPasteboardItem> items = {richItem(first), richItem(second), richItem(third)};
    const QString original = first.string() + second.string() + third.string();
    // The deletion starts at 10 and is 5 units long, so it runs over the border at 14. One such
    // edit refuses the whole list, even though the first edit would pass alone.
    const std::vector<AIEditSuggestion> edits = {replaceOf("둘째", "두 번째"), deleteOf("항목. 셋")};

    // The second edit crosses from the second item into the third.
    auto crossing = failureOf<RichTextCoordinateMap::MappingError>([&] {
        AIProposalFormatter::make(AIToolKind::proofread, AIProposalMode::inline_, original, items, QString(), edits);
    });
    ASSERT_TRUE(crossing);
    EXPECT_EQ(crossing->kind(), MappingKind::crossesPasteboardItems);

    const std::vector<AIEditSuggestion> secondOnly = {replaceOf("둘째", "두 번째")};
    const auto f = AIProposalFormatter::make(AIToolKind::proofread, AIProposalMode::inline_, original, items,
                                             QString(), secondOnly);
    EXPECT_EQ(f.displayedText, QStringLiteral("첫째 항목. 둘째 (\u2192 두 번째) 항목. 셋째 항목."));
    ASSERT_EQ(f.pasteboardItems.size(), 3u);
    // The whole item is compared, with its RTF and HTML, and not just its text.
    EXPECT_EQ(f.pasteboardItems[0], items[0]);
    EXPECT_EQ(f.pasteboardItems[2], items[2]);
    EXPECT_EQ(f.pasteboardItems[1].dataByType.at(pt::plainText),
              QStringLiteral("둘째 (\u2192 두 번째) 항목. ").toUtf8());
    EXPECT_TRUE(f.pasteboardItems[1].dataByType.count(pt::html));  // the item's own hints

    // Resolved, the second item shrinks or grows by the edit.
    const AttributedText resolved = AIProposalFormatter::resolvedAttributed(original, items, secondOnly);
    // The edits must be the ones that produced the resolved text, since the new item borders are
    // worked out from them. Here the second item grows from 7 to 9 units and the total from 20 to
    // 22.
    const auto finalItems = AIProposalFormatter::encodedInlineItems(resolved, original, items, secondOnly, false);
    ASSERT_EQ(finalItems.size(), 3u);
    EXPECT_EQ(finalItems[0], items[0]);
    EXPECT_EQ(finalItems[2], items[2]);
    EXPECT_EQ(finalItems[1].dataByType.at(pt::plainText), QStringLiteral("두 번째 항목. ").toUtf8());

    // An output whose length does not add up is refused.
    for (const AttributedText& wrong : {AttributedText(resolved.string() + "x"), resolved.substring({0, 5})}) {
        auto e = failureOf<RichTextCoordinateMap::MappingError>(
            [&] { AIProposalFormatter::encodedInlineItems(wrong, original, items, secondOnly, false); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->kind(), MappingKind::invalidRange);
        EXPECT_EQ(e->message(), QStringLiteral("수정 범위가 선택 원문을 벗어나 편집을 중단했습니다."));
    }
}

// New paragraphs take their formatting from the original's paragraphs in order, and once those run
// out the last one is repeated. With a heading and a body, four new paragraphs become one heading
// and three bodies, so the centred heading style does not spread.
TEST(AIProposalFormatter, ParagraphAwareReplacement) {
    TextAttributes heading = formatterFont("Heading", 18, true);
    ParagraphStyle centred;
    centred.alignment = TextAlignment::Center;
    heading.paragraphStyle = centred;
    TextAttributes body = formatterFont("Body", 11);
    TextAttributes bodyLinked = body;
    // The body paragraph begins with a link. New text must take its font without the link, which
    // is why the expected rows use the plain body attributes.
    bodyLinked.link = QStringLiteral("https://example.org/");
    AttributedText original;
    original.appendText(QStringLiteral("제목\n"), heading);
    original.appendText(QStringLiteral("본문"), bodyLinked);
    original.appendText(QStringLiteral(" 끝"), body);

    struct Row {
        const char* name;
        QString newText;
        AttributedText expected;
    };
    // The paragraph mark belongs to the paragraph it ends, so the first piece includes it and
    // carries the heading's attributes.
    auto two = [&](const char* first, const char* rest) {
        AttributedText t;
        t.appendText(QString::fromUtf8(first), heading);
        t.appendText(QString::fromUtf8(rest), body);
        return t;
    };
    const Row rows[] = {
        {"2 to 4 paragraphs: heading, then body three times", QStringLiteral("가\n나\n다\n라"), two("가\n", "나\n다\n라")},
        {"CR LF and CR end paragraphs", QStringLiteral("가\r\n나\r다"), two("가\r\n", "나\r다")},
        {"a paragraph separator ends one", QStringLiteral("가\u2029나"), two("가\u2029", "나")},
        {"a line separator ends none", QStringLiteral("가\u2028나"), AttributedText(QStringLiteral("가\u2028나"), heading)},
        {"one paragraph", QStringLiteral("하나"), AttributedText(QStringLiteral("하나"), heading)},
        {"empty new text", QString(), AttributedText()},
    };
    for (const Row& r : rows)
        EXPECT_TRUE(AIProposalFormatter::paragraphAwareReplacement(r.newText, original) == r.expected) << r.name;
    // With no original there are no attributes to borrow, and the new text comes out plain.
    EXPECT_TRUE(AIProposalFormatter::paragraphAwareReplacement(QStringLiteral("가"), AttributedText()) ==
                AttributedText(QStringLiteral("가")));
}

// A stored record is turned back into attributed text and checked against its own result. Inline
// records are rebuilt from the original and the edits, whole ones from the stored items or,
// without them, from the result string.
TEST(AIProposalFormatter, RecordFinalTextAndOriginal) {
    AIProposalRecord record;
    record.kind = AIProposalKind::inline_;
    record.original = QStringLiteral("은혜와 평강이 있기를");
    record.inlineSuggestions = std::vector<AIEditSuggestion>{replaceOf("평강", "평화")};
    record.result = QStringLiteral("은혜와 평화가 있기를");
    // "평화가" is not what the edit gives ("평화이"): the record no longer reproduces its result.
    auto e = failureOf<RichPasteboardPayload::DecodeError>([&] { AIProposalFormatter::resolvedAttributed(record); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), RichPasteboardPayload::DecodeError::Kind::exactTextMismatch);
    EXPECT_EQ(e->message(), QStringLiteral("붙여넣기 서식의 실제 글자와 적용할 결과가 일치하지 않아 적용을 중단했습니다."));

    // The result now equals what the edit really gives, so the same record resolves. The check is
    // about agreement and not about good grammar.
    record.result = QStringLiteral("은혜와 평화이 있기를");
    EXPECT_EQ(AIProposalFormatter::resolvedAttributed(record).string(), record.result);

    AIProposalRecord whole;
    whole.kind = AIProposalKind::whole;
    whole.original = QStringLiteral("원문");
    whole.result = QStringLiteral("결과");
    // No items are stored yet, so the result is returned as plain text.
    EXPECT_TRUE(AIProposalFormatter::resolvedAttributed(whole) == AttributedText(QStringLiteral("결과")));
    const AttributedText bold(QStringLiteral("결과"), formatterFont("A", 12, true));
    whole.resultPasteboardItems = std::vector<StoredPasteboardItem>{richItem(bold)};
    EXPECT_TRUE(AIProposalFormatter::resolvedAttributed(whole).attributesAt(0).font->bold);
    // The stored items still hold the earlier text. They must be refused, because using them would
    // apply words that the record no longer names as its result.
    whole.result = QStringLiteral("다른 결과");
    EXPECT_TRUE(failureOf<RichPasteboardPayload::DecodeError>([&] { AIProposalFormatter::resolvedAttributed(whole); }));

    // The payload for the original is built although the result no longer matches its items, so
    // going back does not depend on the result. With no original items, a single plain one is made
    // from the string.
    const auto payload = AIProposalFormatter::originalPasteboardPayload(whole);
    ASSERT_EQ(payload.items.size(), 1u);
    EXPECT_EQ(payload.items[0].dataByType.at(pt::plainText), QByteArray("\xec\x9b\x90\xeb\xac\xb8"));
    EXPECT_EQ(payload.text, QStringLiteral("원문"));
    // The items end in CR LF and the record's original in LF. That difference alone must not cause
    // a refusal, and the items are given back unchanged, with their own line ending.
    whole.originalPasteboardItems = {richItem(AttributedText(QStringLiteral("원문\r\n"), formatterFont("A", 12)))};
    whole.original = QStringLiteral("원문\n");
    EXPECT_EQ(AIProposalFormatter::originalPasteboardPayload(whole).items, whole.originalPasteboardItems);
}

// AI text is data: whatever markup an answer holds, every rendition decodes to exactly the text
// shown, with no link, image or attachment.
TEST(AIProposalFormatter, HostileAnswersStayText) {
    // The strings hold HTML tags, an HTML entity, an RTF field and an RTF control word. Each
    // writer has to escape its own syntax: the entity, for example, must come back as its five
    // characters and not as a single ampersand.
    const QString hostile[] = {
        QStringLiteral("<a href=\"x\">링크</a>"),
        QStringLiteral("<img src=x>"),
        QStringLiteral("&amp;"),
        QStringLiteral("{\\field{\\*\\fldinst HYPERLINK \"x\"}}"),
        QStringLiteral("\\par"),
    };
    const AttributedText originalRich(QStringLiteral("원문 말씀"), formatterFont("Noto Serif CJK KR", 12));
    const std::vector<StoredPasteboardItem> items = {richItem(originalRich)};
    // Checks the proposal first and then each format of its items, since markup could turn into a
    // link while being written or read even if the attributes were clean. A failed ASSERT leaves
    // just this lambda, and the loops below go on with the next case.
    auto check = [](const FormattedAIProposal& f, const QString& what) {
        for (const auto& r : f.attributedText.runs()) {
            EXPECT_FALSE(r.attributes->link) << what.toStdString();
            EXPECT_FALSE(r.attributes->attachment) << what.toStdString();
        }
        for (const auto& item : f.pasteboardItems) {
            EXPECT_EQ(QString::fromUtf8(item.dataByType.at(pt::plainText)), f.displayedText);
            const auto rtf = RtfReader::read(item.dataByType.at(pt::rtf));
            ASSERT_TRUE(rtf) << what.toStdString();
            EXPECT_EQ(rtf->string(), f.displayedText) << what.toStdString();
            const auto html = HtmlTextReader::read(item.dataByType.at(pt::html));
            ASSERT_TRUE(html) << what.toStdString();
            EXPECT_EQ(html->string(), f.displayedText) << what.toStdString();
            // The pointers avoid copying the two decoded texts, which both outlive the loop.
            for (const AttributedText* t : {&*rtf, &*html})
                for (const auto& r : t->runs()) {
                    EXPECT_FALSE(r.attributes->link) << what.toStdString();
                    EXPECT_FALSE(r.attributes->attachment) << what.toStdString();
                }
            // An image taken from the markup could appear as an object character, so none may be
            // present.
            EXPECT_FALSE(html->string().contains(QChar(0xFFFC)));
        }
    };
    for (const QString& answer : hostile) {
        for (AIToolKind tool : {AIToolKind::polish, AIToolKind::translate, AIToolKind::titles})
            check(AIProposalFormatter::make(tool, AIProposalMode::whole, originalRich.string(), items, answer, {}),
                  rawValue(tool) + answer);
        // The answer now arrives as the replacement in an edit, so it is shown inside the brackets
        // of a mark as well as in the final text.
        AIEditSuggestion s{QStringLiteral("말씀"), answer, Action::replace};
        const auto inl = AIProposalFormatter::make(AIToolKind::proofread, AIProposalMode::inline_,
                                                   originalRich.string(), items, QString(), {s});
        check(inl, QStringLiteral("inline ") + answer);
        EXPECT_EQ(inl.finalText, QStringLiteral("원문 ") + answer);
        // The resolved form too.
        const AttributedText resolved = AIProposalFormatter::resolvedAttributed(originalRich.string(), items, {s});
        const auto resolvedItems =
            AIProposalFormatter::encodedInlineItems(resolved, originalRich.string(), items, {s}, false);
        // The resolved text is wrapped as a proposal whose shown text is the resolved string, so
        // that the same check compares the formats with the final words and not with the marked-up
        // ones.
        FormattedAIProposal asFinal{resolved, resolvedItems, resolved.string(), resolved.string(), AIProposalKind::inline_};
        check(asFinal, QStringLiteral("resolved ") + answer);
    }
}

}  // namespace
}  // namespace qm
