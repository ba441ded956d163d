/*
 * Runs the insert, copy and preview actions of the sermon assistant against a scripted host and a
 * test model, then checks the status line, the stored preview and what the host or clipboard
 * received. A test usually fills the model's input fields, calls load(), runs an action and reads
 * the model back. An insertion first refreshes the preview and can then stop at a quality notice,
 * a font or template failure, or the busy flag before it reaches the host. Where the host is
 * reached, its result decides the final status text. Model settings such as translation, layout
 * and template are shared state that the actions read when they run.
 */
#include "SermonAssistantWorld.h"
#include "host-automation/richtext/RichPasteboardTypes.h"
#include "sermon-assistant/SermonActionContext.h"

#include <gtest/gtest.h>

using namespace qm;
using qm::test::SermonAssistantWorld;

namespace {
// Ends the status when the host outcome carries neither a result nor an error. It is joined to the
// request sentence by one space, which some expected texts below already contain.
const QString kHostMessage = QStringLiteral("문서에서 삽입 결과를 확인해 주세요.");
// Expected when a passage holds a notice with blocksExport set. Copying the same preview is
// refused with a different sentence, so the two texts are not interchangeable.
const QString kBlocked = QStringLiteral(
    "본문 상태 확인이 필요한 절은 LibreOffice Writer 문서에 입력할 수 없습니다. 미리보기에서 위치와 상태를 확인해 주세요.");
}  // namespace

// A successful lookup stores the kind and asks for a scroll. A refused one must leave no preview
// behind and close its timing as failed.
TEST(SermonMaterialActions, PreviewStatusesForEachKindAndInput) {
    SermonAssistantWorld w;
    w.load();
    struct Row {
        SermonMaterialKind kind;
        QString input;
        QString status;
        // True when the preview must be set after the call, false when the input is refused.
        bool shown;
    };
    // Input made only of spaces and line breaks gets the same prompt as empty input. The corwell
    // row has no input field: it fails because no quotation has been chosen in the model.
    const Row rows[] = {
        {SermonMaterialKind::bible, "요 3:16", "개역한글 성경구절 자료를 찾았습니다.", true},
        {SermonMaterialKind::bible, "  \n \n", "성경구절을 입력하세요.", false},
        {SermonMaterialKind::responsiveReading, "교독문 12번", "교독문 자료를 찾았습니다.", true},
        {SermonMaterialKind::responsiveReading, " ", "교독문 번호를 입력하세요.", false},
        {SermonMaterialKind::hymn, "8", "찬송가 가사를 찾았습니다.", true},
        {SermonMaterialKind::hymn, "", "찬송가 번호를 입력하세요.", false},
        {SermonMaterialKind::corwell, "", "인용할 코웰 설교 본문을 먼저 선택해 주세요.", false},
    };
    for (const Row& r : rows) {
        // A stale preview is planted before each row, so the refused rows prove that the action
        // clears it rather than finding it already empty.
        w.model.m_sermonPreviewText = "earlier";
        w.model.m_sermonPreviewKind = SermonMaterialKind::bible;
        if (r.kind == SermonMaterialKind::bible) w.model.m_bibleReferenceInput = r.input;
        if (r.kind == SermonMaterialKind::responsiveReading) w.model.m_responsiveReadingInput = r.input;
        if (r.kind == SermonMaterialKind::hymn) w.model.m_hymnInput = r.input;
        w.actions->previewSermonMaterial(r.kind);
        EXPECT_EQ(w.model.m_status, r.status);
        EXPECT_EQ(w.model.m_sermonPreviewKind.has_value(), r.shown) << r.status.toStdString();
        if (r.shown) {
            EXPECT_EQ(w.model.m_sermonPreviewKind, r.kind);
            // The scroll request carries the same identifier as the latest timing begin, which
            // ties the scroll to the lookup that caused it.
            EXPECT_EQ(w.model.m_sermonPreviewScrollRequest, w.timingBegins.back().second);
        } else {
            EXPECT_TRUE(w.model.m_sermonPreviewText.isEmpty());
            EXPECT_EQ(w.timingFinishes.back().second, "failed");
        }
    }
}

TEST(SermonMaterialActions, LookupsBeforeTheLoadAndWithoutTheServiceFailWithTheirTexts) {
    SermonAssistantWorld w;
    // load() is deliberately not called, so valid input still gets the message that material is
    // being prepared.
    w.model.m_bibleReferenceInput = "요 3:16";
    w.actions->previewSermonMaterial(SermonMaterialKind::bible);
    EXPECT_EQ(w.model.m_status, "설교 자료를 준비하고 있습니다. 잠시 후 다시 시도해 주세요.");
    EXPECT_FALSE(w.actions->isSermonMaterialReady(SermonMaterialKind::bible));

    // This world is not loaded either, yet it reports the missing service, so that condition takes
    // precedence over the preparing message.
    SermonAssistantWorld broken(false);
    broken.model.m_hymnInput = "8";
    broken.actions->previewSermonMaterial(SermonMaterialKind::hymn);
    EXPECT_EQ(broken.model.m_status, "설교 자료 서비스를 만들지 못했습니다.");
    EXPECT_FALSE(broken.actions->isSermonMaterialReady(SermonMaterialKind::hymn));
}

TEST(SermonMaterialActions, MultiLineInputJoinsPassagesAndShiftsTheirVerseNumbers) {
    SermonAssistantWorld w;
    w.model.bodyLayout = BibleBodyLayout::continuous;
    w.load();
    // The expected parts are rendered one by one with the same translation, style and layout that
    // the model holds, so any difference in the joined text comes from the joining.
    const RenderedBibleText first = w.service->renderedBibleText(
        "창 1:1-2", BibleTranslation::revisedKoreanClassic, w.model.referenceStyle, false, BibleBodyLayout::continuous,
        true, w.model.continuousStyle);
    const RenderedBibleText second = w.service->renderedBibleText(
        "요 3:16-17", BibleTranslation::revisedKoreanClassic, w.model.referenceStyle, false, BibleBodyLayout::continuous,
        true, w.model.continuousStyle);
    // Guards the element access below: without a verse number range in the second passage the
    // shift could not be checked.
    ASSERT_FALSE(second.verseNumberRanges.empty());

    // The empty line and the line of spaces with a carriage return are skipped. Two passages
    // remain and are separated by exactly one blank line, however many blank lines were typed.
    w.model.m_bibleReferenceInput = "창 1:1-2\n\n   \r\n요 3:16-17";
    const RenderedBibleText joined = w.actions->lookup().sermonMaterial(SermonMaterialKind::bible);
    EXPECT_EQ(joined.text, first.text + "\n\n" + second.text);
    ASSERT_EQ(joined.verseNumberRanges.size(), first.verseNumberRanges.size() + second.verseNumberRanges.size());
    // Ranges keep passage order, so the second passage's first range sits right after all those of
    // the first.
    const TextRange shifted = joined.verseNumberRanges[first.verseNumberRanges.size()];
    // The shift is the length of the first text plus 2 for the "\n\n" separator. With a first text
    // of 100 characters, a range at 0 in the second passage moves to 102. Its length stays as it
    // was.
    EXPECT_EQ(shifted.location, second.verseNumberRanges[0].location + first.text.size() + 2);
    EXPECT_EQ(shifted.length, second.verseNumberRanges[0].length);

    // An unknown book on the third line fails the whole lookup and empties the preview.
    w.model.m_bibleReferenceInput = "창 1:1\n요 3:16\n없는책 1:1";
    w.actions->previewSermonMaterial(SermonMaterialKind::bible);
    EXPECT_TRUE(w.model.m_sermonPreviewText.isEmpty());
    EXPECT_FALSE(w.model.m_status.isEmpty());
    // The wording of the failure is left open; it must only be present and differ from the success
    // text.
    EXPECT_NE(w.model.m_status, "개역한글 성경구절 자료를 찾았습니다.");
}

TEST(SermonMaterialActions, DuplicateNoticesOnceAndABlockingNoticeRefusesInsertionAfterThePreview) {
    SermonAssistantWorld w;
    w.load();
    // Verse 2 is covered by both of the first two lines, but the joined material must list its
    // notice once.
    w.model.m_bibleReferenceInput = "민 1:1-3\n민 1:2\n창 1:1";
    const RenderedBibleText material = w.actions->lookup().sermonMaterial(SermonMaterialKind::bible);
    ASSERT_EQ(material.qualityNotices.size(), 1u);
    EXPECT_TRUE(material.qualityNotices[0].blocksExport);

    w.insert(SermonMaterialKind::bible);
    EXPECT_EQ(w.model.m_status, kBlocked);
    // The preview is filled before the refusal, so the user can still see the passage and its
    // notices. Only the host call is withheld, and the busy flag ends up cleared.
    EXPECT_EQ(w.model.m_sermonPreviewKind, SermonMaterialKind::bible);
    EXPECT_EQ(w.model.m_sermonPreviewBibleContentQualityNotices, material.qualityNotices);
    EXPECT_TRUE(w.host.styledCalls.empty());
    EXPECT_FALSE(w.model.m_isBusy);

    w.actions->copySermonPreview();
    EXPECT_EQ(w.model.m_status, "본문 상태 확인이 필요한 미리보기는 복사할 수 없습니다.");
    EXPECT_TRUE(w.model.clipboardWrites.empty());
}

// The status line when a sermon step fails with something no describer knows.
TEST(SermonMaterialActions, UnknownFailuresReadAsOneSentence) {
    // An int is not a std::exception and has no message to read, so it reaches the general
    // fallback sentence.
    EXPECT_EQ(SermonActionContext::errorText(std::make_exception_ptr(7)), "알 수 없는 오류가 발생했습니다.");
}

TEST(SermonMaterialActions, InsertionStatusFollowsTheHostResult) {
    // An outcome pairs an optional write result with an optional error text. With neither, the
    // request sentence gets the host message; a confirmed result appends its own message instead.
    // A failed result or an error replaces the whole sentence, so the status never claims a
    // request was made.
    struct Row {
        qm::test::ScriptedHost::Outcome outcome;
        QString status;
    };
    const QString request = "선택한 성경구절을 개역한글 역본으로 기본서식으로 입력을 요청했습니다.";
    const Row rows[] = {
        {{}, request + " " + kHostMessage},
        {{ScrivelWriteResult{ScrivelWriteState::confirmed, "입력했습니다.", std::nullopt}, {}}, request + " 입력했습니다."},
        {{ScrivelWriteResult{ScrivelWriteState::failed, "스크리벨이 응답하지 않습니다.", std::nullopt}, {}}, "스크리벨이 응답하지 않습니다."},
        {{{}, QString("스크리벨을 찾지 못했습니다.")}, "스크리벨을 찾지 못했습니다."},
    };
    for (const Row& r : rows) {
        // Each row gets a new world, because host calls accumulate and the count below must be
        // exactly one.
        SermonAssistantWorld w;
        w.load();
        w.host.script.push_back(r.outcome);
        w.model.m_bibleReferenceInput = "요 3:16";
        w.insert(SermonMaterialKind::bible);
        EXPECT_EQ(w.model.m_status, r.status);
        // The busy and cancellation state must be reset on every path, including the failing ones,
        // or the next insertion would be turned away.
        EXPECT_FALSE(w.model.m_isBusy);
        EXPECT_FALSE(w.model.activeAIRequest);
        EXPECT_FALSE(w.model.operationCancelled);
        ASSERT_EQ(w.host.styledCalls.size(), 1u);
        // With no template set, the paste names the host font and follows the document's line
        // spacing. The template test below checks the opposite.
        EXPECT_EQ(w.lastPaste().scwFontName, QString("HostFont-Regular"));
        EXPECT_TRUE(w.lastPaste().followsDocumentLineSpacing);
        EXPECT_TRUE(w.lastPaste().text.string().contains("16.\t"));  // number tabs in paragraph layout
    }
}

TEST(SermonMaterialActions, RequestMessagesNameTheMaterialAndFormat) {
    SermonAssistantWorld w;
    w.load();
    struct Row {
        SermonMaterialKind kind;
        QString input;
        QString status;
    };
    const Row rows[] = {
        {SermonMaterialKind::responsiveReading, "1", "선택한 교독문을 기본서식으로 입력을 요청했습니다. "},
        {SermonMaterialKind::hymn, "찬송가 9장", "선택한 찬송가 가사를 기본서식으로 입력을 요청했습니다. "},
    };
    for (const Row& r : rows) {
        // Both fields receive the same text, which shows that each kind reads only its own field.
        // A bare number and the full form with its unit are both accepted.
        w.model.m_responsiveReadingInput = r.input;
        w.model.m_hymnInput = r.input;
        w.insert(r.kind);
        EXPECT_EQ(w.model.m_status, r.status + kHostMessage);
    }
    // A quotation needs no typed input: it comes straight from the model and still becomes the
    // current preview.
    w.model.corwellQuotation = "인용문\n(출처)";
    w.insert(SermonMaterialKind::corwell);
    EXPECT_EQ(w.model.m_status, "선택한 코웰 설교 인용을 기본서식으로 입력을 요청했습니다. " + kHostMessage);
    EXPECT_EQ(w.model.m_sermonPreviewKind, SermonMaterialKind::corwell);
}

TEST(SermonMaterialActions, TemplatePathNamesTheTemplateAndLeavesHostFontAndSpacingAlone) {
    SermonAssistantWorld w;
    w.load();
    // Document spacing is requested here, yet the paste must not follow it, because the template's
    // own formatting wins.
    w.model.lineSpacingMode = SermonLineSpacingMode::document;
    w.model.templates[SermonMaterialKind::bible] = {
        "주일 설교", {StoredPasteboardItem({{pasteboard_types::rtf, "{\\rtf1\\ansi{\\fonttbl\\f0 Times;}\\pard\\li400\\f0\\fs30 T\\par}"}})}};
    w.model.m_bibleReferenceInput = "요 3:16";
    w.insert(SermonMaterialKind::bible);
    EXPECT_EQ(w.model.m_status,
              "선택한 성경구절을 개역한글 역본으로 ‘주일 설교’ 서식으로 입력을 요청했습니다. " + kHostMessage);
    ASSERT_EQ(w.host.styledCalls.size(), 1u);
    EXPECT_FALSE(w.lastPaste().scwFontName);
    EXPECT_FALSE(w.lastPaste().followsDocumentLineSpacing);
    // RTF gives font sizes in half-points, so \fs30 in the template becomes 30 / 2 = 15 points.
    EXPECT_EQ(w.lastPaste().text.attributesAt(0).font->pointSize, 15);

    // A template without RTF fails before the host is asked, with the busy flag cleared.
    w.model.templates[SermonMaterialKind::bible].pasteboardItems = {};
    w.insert(SermonMaterialKind::bible);
    EXPECT_EQ(w.model.m_status, "‘주일 설교’ 템플릿에서 적용할 글자·문단 서식을 찾지 못했습니다.");
    EXPECT_EQ(w.host.styledCalls.size(), 1u);
    EXPECT_FALSE(w.model.m_isBusy);

    // The template still lacks RTF at this point, but the font message appears instead of the
    // template one. The font is therefore checked first, even for a kind that has a template.
    w.model.font.reset();
    w.insert(SermonMaterialKind::bible);
    // Named as the host profile names the host (Linux has no Orvane Office SCW).
    EXPECT_EQ(w.model.m_status,
              "선택한 글꼴을 LibreOffice Writer에서 불러오지 못했습니다. 설정에서 LibreOffice Writer 전용 글꼴을 다시 선택해 주세요.");
    EXPECT_FALSE(w.model.m_isBusy);
}

TEST(SermonMaterialActions, HebrewIsInsertedRightToLeftWithoutNumberTabs) {
    SermonAssistantWorld w;
    w.model.vantorPack = true;
    w.model.m_bibleTranslation = BibleTranslation::hebrew;
    w.model.header = BibleTranslation::hebrew;
    w.load();
    w.model.m_bibleReferenceInput = "창 1:1-3";
    w.insert(SermonMaterialKind::bible);
    ASSERT_EQ(w.host.styledCalls.size(), 1u) << w.model.m_status.toStdString();
    const AttributedText& text = w.lastPaste().text;
    EXPECT_FALSE(text.string().contains(u'\t'));
    // The heading is the first line, so the passage begins right after the first line break. Only
    // the passage is right-to-left and right-aligned; the heading stays left-to-right.
    const qsizetype body = text.string().indexOf(u'\n') + 1;
    const ParagraphStyle style = text.attributesAt(body).paragraphStyle.value();
    EXPECT_EQ(style.baseWritingDirection, WritingDirection::RightToLeft);
    EXPECT_EQ(style.alignment, TextAlignment::Right);
    EXPECT_EQ(text.attributesAt(0).paragraphStyle->baseWritingDirection, WritingDirection::LeftToRight);
    EXPECT_EQ(text.attributesAt(body).writingDirection, std::vector<int>{0});  // the verse number

    // The preview shows the passage in its right-to-left layout.
    EXPECT_NE(w.actions->sermonPreviewDisplayText(), w.model.m_sermonPreviewText);
    // The stored preview text is unchanged; the display form is worked out from the current
    // translation at each call. Outside Hebrew it equals the stored text.
    w.model.m_bibleTranslation = BibleTranslation::revisedKoreanClassic;
    EXPECT_EQ(w.actions->sermonPreviewDisplayText(), w.model.m_sermonPreviewText);
}

TEST(SermonMaterialActions, ContinuousVerseNumbersTakeTheClampedSize) {
    // A stored size of 2 is raised to 4 and one of 100 is lowered to 72, so out-of-range settings
    // still give a usable size.
    for (auto [stored, expected] : {std::pair{2.0, 4.0}, std::pair{100.0, 72.0}}) {
        SermonAssistantWorld w;
        w.model.bodyLayout = BibleBodyLayout::continuous;
        w.model.continuousNumberSize = stored;
        w.load();
        w.model.m_bibleReferenceInput = "창 1:1-3";
        w.insert(SermonMaterialKind::bible);
        ASSERT_EQ(w.host.styledCalls.size(), 1u);
        const auto& ranges = w.model.m_sermonPreviewBibleVerseNumberRanges;
        ASSERT_FALSE(ranges.empty());
        // The range was recorded for the preview but indexes the pasted text, so both must share
        // the same character offsets in this layout.
        EXPECT_EQ(w.lastPaste().text.attributesAt(ranges.back().location).font->pointSize, expected);
        // Other kinds have no verse numbers, so they get no size even while the continuous layout
        // is on.
        EXPECT_EQ(w.actions->insertion().bibleContinuousVerseNumberPointSize(SermonMaterialKind::hymn), std::nullopt);
    }
}

TEST(SermonMaterialActions, InsertPressedTwiceInsertsOnce) {
    SermonAssistantWorld w;
    w.load();
    // Keeps the first insertion waiting in the host long enough for the second press to arrive
    // while it is still running.
    w.host.hold = std::chrono::milliseconds(30);
    w.model.m_bibleReferenceInput = "요 3:16";
    // The task runs as far as the host call before control returns, so the busy flag is already
    // set when the next line reads it.
    Task<void> first = w.actions->insertSermonMaterial(SermonMaterialKind::bible);
    EXPECT_TRUE(w.model.m_isBusy);
    const QStringList before = w.model.statuses;
    w.model.m_bibleReferenceInput = "창 1:1";
    w.insert(SermonMaterialKind::bible);  // returns at once: busy
    EXPECT_EQ(w.model.statuses, before);
    EXPECT_TRUE(w.model.m_sermonPreviewText.contains("창세기"));  // the preview did update
    waitFor(std::move(first));
    EXPECT_EQ(w.host.styledCalls.size(), 1u);
    // The first insertion keeps the passage it looked up at the start, although the input and the
    // preview have since changed.
    EXPECT_TRUE(w.lastPaste().text.string().contains("요한복음"));
    EXPECT_FALSE(w.model.m_isBusy);
}

TEST(SermonMaterialActions, CopyingThePreview) {
    SermonAssistantWorld w;
    w.load();
    w.actions->copySermonPreview();  // nothing to copy
    EXPECT_TRUE(w.model.clipboardWrites.empty());
    w.model.m_bibleReferenceInput = "요 3:16";
    w.actions->previewSermonMaterial(SermonMaterialKind::bible);
    w.actions->copySermonPreview();
    EXPECT_EQ(w.model.m_status, "설교작성 도우미의 미리보기를 복사했습니다.");
    ASSERT_EQ(w.model.clipboardWrites.size(), 1u);
    EXPECT_EQ(w.model.clipboardWrites[0].text, w.model.m_sermonPreviewText);
    w.model.clipboardSucceeds = false;
    // Only the kind is changed, while the text is still the Bible passage, so the failure sentence
    // is chosen by the stored kind.
    w.model.m_sermonPreviewKind = SermonMaterialKind::corwell;
    w.actions->copySermonPreview();
    EXPECT_EQ(w.model.m_status, "코웰 설교 인용문과 출처를 복사하지 못했습니다. 클립보드 내용을 확인해 주세요.");
}

TEST(SermonMaterialActions, HymnPreviewWithAndWithoutTheScoreImage) {
    struct Row {
        bool pack;
        QString input;
        QString status;
        bool image;
    };
    // Without the pack, no image is mentioned at all. With it, hymns 9 and 10 have no usable
    // image, but that must not lose the lyrics: the preview is kept and only the status differs.
    const Row rows[] = {
        {true, "8", "찬송가 가사와 사진 자료를 찾았습니다.", true},
        {true, "9", "찬송가 가사는 찾았지만 사진을 불러오지 못했습니다.", false},
        {true, "10", "찬송가 가사는 찾았지만 사진을 불러오지 못했습니다.", false},
        {false, "8", "찬송가 가사를 찾았습니다.", false},
    };
    for (const Row& r : rows) {
        SermonAssistantWorld w;
        w.model.vantorPack = r.pack;
        w.load();
        w.model.m_hymnInput = r.input;
        w.actions->previewSermonMaterial(SermonMaterialKind::hymn);
        EXPECT_EQ(w.model.m_status, r.status);
        EXPECT_EQ(w.model.m_hymnImagePreview.has_value(), r.image);
        EXPECT_EQ(w.model.m_sermonPreviewKind, SermonMaterialKind::hymn);
        EXPECT_EQ(w.model.m_sermonPreviewText, w.service->hymnText(r.input));
    }
}

TEST(SermonMaterialActions, HymnImageInsertionAndCopy) {
    SermonAssistantWorld w;
    w.model.vantorPack = true;
    w.load();
    w.actions->copyHymnImagePreview();
    EXPECT_EQ(w.model.m_status, "먼저 찬송가 악보 사진을 미리보기 해주세요.");

    w.model.m_hymnInput = "8";
    // Inserting the image also sets the image preview, which is why the copy below succeeds
    // without a separate preview step.
    waitFor(w.actions->insertHymnImage());
    EXPECT_EQ(w.model.m_status, "선택한 찬송가 8장 악보 사진을 입력을 요청했습니다. " + kHostMessage);
    ASSERT_EQ(w.host.imageCalls.size(), 1u);
    // The file name pads the hymn number to three digits, so 8 becomes 008.
    EXPECT_TRUE(w.host.imageCalls[0].endsWith("008.jpg"));
    EXPECT_EQ(w.model.m_hymnImagePreview->number, 8);
    EXPECT_FALSE(w.model.m_isBusy);

    w.actions->copyHymnImagePreview();
    EXPECT_EQ(w.model.m_status, "찬송가 8장 악보 사진을 복사했습니다.");
    ASSERT_EQ(w.model.clipboardWrites.size(), 1u);
    EXPECT_TRUE(w.model.clipboardWrites[0].text.isEmpty());
    ASSERT_EQ(w.model.clipboardWrites[0].items.size(), 1u);
    // The image is written as one clipboard item offering two data types, with no plain text
    // beside it.
    EXPECT_EQ(w.model.clipboardWrites[0].items[0].dataByType.size(), 2u);

    // A file that is not an image fails the insertion; a preview then shows lyrics only.
    w.model.m_hymnInput = "9";
    waitFor(w.actions->insertHymnImage());
    EXPECT_EQ(w.model.m_status, "찬송가 9장 사진 파일을 열지 못했습니다.");
    EXPECT_EQ(w.host.imageCalls.size(), 1u);
    w.host.script.push_back({ScrivelWriteResult{ScrivelWriteState::failed, "사진을 넣지 못했습니다.", std::nullopt}, {}});
    // This dereferences the image preview, so it relies on the failed insertion of hymn 9 having
    // left a value there. A failed host result then replaces the status, as it does for text.
    waitFor(w.actions->hymnImages().insertHymnImageResource(*w.model.m_hymnImagePreview));
    EXPECT_EQ(w.model.m_status, "사진을 넣지 못했습니다.");
}
