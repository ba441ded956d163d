// The citation sheet and strip through one whole citation: what each shows and which commands
// are enabled while the host is asked, in the preview, while committing and after an
// unconfirmed write; Return applies only while "문서에 적용" is enabled; closing ends the citation.
#include "DoctrineViewFixture.h"
#include "doctrine-ui/DoctrineDisciplineView/DoctrineCitationSheet.h"
#include "doctrine-ui/DoctrineDisciplineView/ReaderScreen.h"

#include <QTabWidget>
#include <QTest>

using namespace doctrine;
using namespace doctrine::test;

namespace {

struct SheetButtons {
    bool close, copy, apply;
    bool operator==(const SheetButtons&) const = default;
};

SheetButtons sheetButtons(DoctrineCitationSheet* sheet) {
    return {sheet->closeButton()->isEnabled(), sheet->copyButton()->isEnabled(), sheet->applyButton()->isEnabled()};
}

void PrintTo(const SheetButtons& b, std::ostream* os) {
    *os << "{close " << b.close << ", copy " << b.copy << ", apply " << b.apply << "}";
}

const QString kUnconfirmedDetail = QStringLiteral("붙여넣기 결과를 읽지 못했습니다.");

}  // namespace

class DoctrineCitationSheetTest : public DoctrineViewFixture {};

TEST_F(DoctrineCitationSheetTest, AWholeCitationEnablesTheCommandsAsTabled) {
    auto view = makeView();
    view->show();
    settleEvents();
    auto& model = view->model();
    auto& flow = model.citation();
    auto* reader = view->findChild<ReaderScreen*>();
    ASSERT_TRUE(reader);
    ASSERT_TRUE(model.currentUnit());
    EXPECT_EQ(model.currentUnit()->id.rawValue(), QStringLiteral("a1"));
    ASSERT_TRUE(reader->citeButton()->isEnabled());
    EXPECT_EQ(view->citationSheet(), nullptr);  // only the flow opens the sheet

    // Asking the host.
    host->holdPrepares = true;
    host->holdCommits = true;
    QTest::mouseClick(reader->citeButton(), Qt::LeftButton);
    settleEvents();
    DoctrineCitationSheet* sheet = view->citationSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(flow.phase(), DoctrineCitationPhase::preparing);
    EXPECT_EQ(sheetButtons(sheet), (SheetButtons{true, true, false}));
    EXPECT_TRUE(visibleTexts(sheet).contains(QStringLiteral("문서의 적용 위치를 확인하는 중입니다.")));
    EXPECT_TRUE(visibleTexts(view.get()).contains(QStringLiteral("현재 문서의 인용 위치를 확인하는 중")));
    QTest::keyClick(sheet, Qt::Key_Return);  // apply is disabled: nothing is committed
    settleEvents();
    EXPECT_EQ(host->log, QStringList({QStringLiteral("prepare")}));

    // The preview.
    ASSERT_FALSE(host->prepares.empty());
    host->prepares[0]->release();
    settleEvents();
    EXPECT_EQ(flow.phase(), DoctrineCitationPhase::preview);
    EXPECT_EQ(sheetButtons(sheet), (SheetButtons{true, true, true}));
    const QStringList previewTexts = visibleTexts(sheet);
    EXPECT_TRUE(previewTexts.contains(QStringLiteral("커서 위치에 삽입")));
    EXPECT_TRUE(previewTexts.contains(QStringLiteral("설교문.odt")));
    EXPECT_FALSE(previewTexts.contains(QStringLiteral("교체할 내용")));  // the target replaces nothing
    EXPECT_TRUE(previewTexts.contains(flow.preview()->payload.renderedText()));

    // Return applies; while the commit runs nothing can close the sheet.
    QTest::keyClick(sheet, Qt::Key_Return);
    settleEvents();
    EXPECT_EQ(flow.phase(), DoctrineCitationPhase::committing);
    EXPECT_EQ(sheetButtons(sheet), (SheetButtons{false, false, false}));
    QTest::keyClick(sheet, Qt::Key_Escape);
    sheet->reject();
    settleEvents();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(flow.isPresented());

    // Sent but not confirmed: the document must be looked at before anything else goes out.
    ASSERT_FALSE(host->commits.empty());
    host->commits[0]->release(CitationCommitResult::sentUnconfirmed(kUnconfirmedDetail));
    settleEvents();
    EXPECT_EQ(flow.phase(), DoctrineCitationPhase::finished);
    EXPECT_TRUE(flow.needsDocumentInspection());
    EXPECT_EQ(sheetButtons(sheet), (SheetButtons{true, false, false}));
    EXPECT_FALSE(reader->citeButton()->isEnabled());
    auto* acknowledge = childNamed<QPushButton>(view.get(), QStringLiteral("문서를 확인했습니다"));
    ASSERT_TRUE(acknowledge);
    EXPECT_TRUE(acknowledge->isVisible());
    QTest::mouseClick(acknowledge, Qt::LeftButton);
    EXPECT_FALSE(flow.needsDocumentInspection());
    EXPECT_EQ(sheetButtons(sheet), (SheetButtons{true, true, false}));
    QTest::keyClick(sheet, Qt::Key_Return);
    settleEvents();
    EXPECT_EQ(host->log, QStringList({QStringLiteral("prepare"), QStringLiteral("commit 1")}));

    // Esc closes the sheet and ends the citation; the outcome stays in the strip.
    QTest::keyClick(sheet, Qt::Key_Escape);
    settleEvents();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(flow.isPresented());
    const QString outcome = DoctrineCitationFlow::unconfirmedMessage + QLatin1Char('\n') + kUnconfirmedDetail;
    EXPECT_TRUE(visibleTexts(view.get()).contains(outcome));
}

TEST_F(DoctrineCitationSheetTest, CloseDismissesAndTheFlowAloneReopens) {
    host->prepareAnswer = [](const CitationPayload& payload, CitationHostTicket ticket) {
        return CitationPreparationResult::prepared(PreparedCitation(
            ticket,
            CitationTargetDescription{CitationTargetKind::selectionReplacement, QStringLiteral("주보.odt"),
                                      QStringLiteral("선택한 곳을 바꿉니다."), QStringLiteral("바뀔 글")},
            payload));
    };
    auto view = makeView();
    view->show();
    settleEvents();
    auto& flow = view->model().citation();
    auto* reader = view->findChild<ReaderScreen*>();
    QTest::mouseClick(reader->citeButton(), Qt::LeftButton);
    settleEvents();
    DoctrineCitationSheet* sheet = view->citationSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    const QStringList texts = visibleTexts(sheet);
    EXPECT_TRUE(texts.contains(QStringLiteral("선택한 내용 교체")));
    EXPECT_TRUE(texts.contains(QStringLiteral("교체할 내용")));
    EXPECT_TRUE(texts.contains(QStringLiteral("바뀔 글")));

    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(flow.isPresented());
    EXPECT_EQ(host->log, QStringList({QStringLiteral("prepare"), QStringLiteral("cancel 1")}));

    // A request from the view side to present is not how the sheet opens; a new citation is.
    QTest::mouseClick(reader->citeButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_TRUE(sheet->isVisible());
}
