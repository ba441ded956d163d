// The operation status: the derived texts, host validation and cancel permission of every
// case, the raw values, and what the status line shows.
#include "suite-ui/VantorActivityIndicator.h"
#include "suite-ui/VantorOperationStatusView.h"
#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>

namespace {
using Status = VantorOperationStatus;
using V = VantorHostValidation;
}  // namespace

// Runs every status through the same four derived values. The rows vary the cancel flag of
// progress and the evidence of success, because those arguments change the result while the
// headline stays the same.
TEST(OperationStatus, DerivedValuesOfEveryCase) {
    struct Row {
        const char* name;
        Status status;
        QString headline;
        std::optional<QString> detail;
        V validation;
        bool cancel;
    };
    const std::vector<Row> rows{
        {"progress, cancellable", Status::progress("붙이는 중", true), "붙이는 중", std::nullopt, V::notApplicable, true},
        {"progress, not cancellable", Status::progress("붙이는 중", false), "붙이는 중", std::nullopt, V::notApplicable, false},
        {"success, host confirmed", Status::success("완료", VantorCompletionEvidence::hostConfirmed), "완료", std::nullopt,
         V::confirmed, false},
        {"success, local only", Status::success("완료", VantorCompletionEvidence::localCompleted), "완료", std::nullopt,
         V::notApplicable, false},
        {"sent, unconfirmed", Status::sentUnconfirmed("보냄", "확인해 주세요."), "보냄", QString("확인해 주세요."),
         V::sentUnconfirmed, false},
        {"error", Status::error("실패", "이유"), "실패", QString("이유"), V::notApplicable, false},
        {"idle", Status::idle(), "준비됨", QString(""), V::notApplicable, false},
        {"cancelling", Status::cancelling(), "취소하는 중…", std::nullopt, V::notApplicable, false},
        {"cancelled", Status::cancelled(), "작업을 취소했습니다", QString("작업을 취소했습니다."), V::notApplicable, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.status.headline(), r.headline);
        // Comparing optionals tells an absent detail from an empty one: cancelling must give
        // std::nullopt, while idle must give a present empty string.
        EXPECT_EQ(r.status.detail(), r.detail);
        // Only success with host confirmation counts as confirmed. Success completed locally gives
        // notApplicable, the same as progress or an error, so a caller cannot read success alone
        // as proof from the host.
        EXPECT_EQ(r.status.hostValidation(), r.validation);
        // Progress built with true is the only status that permits a request; once cancelling has
        // begun, a second request is refused.
        EXPECT_EQ(r.status.allowsCancelRequest(), r.cancel);
    }
    // idle's detail is present and empty, not absent.
    ASSERT_TRUE(Status::idle().detail().has_value());
    // The assertion above leaves the test when there is no value, so the optional is dereferenced
    // only when it holds one.
    EXPECT_TRUE(Status::idle().detail()->isEmpty());
    // Both statuses carry the same two strings, so equality has to compare the case as well as the
    // texts.
    EXPECT_NE(Status::error("a", "b"), Status::sentUnconfirmed("a", "b"));
    EXPECT_EQ(Status::progress("a", true), Status::progress("a", true));
    // The cancel flag takes part in equality too, even though it changes neither headline nor
    // detail.
    EXPECT_NE(Status::progress("a", true), Status::progress("a", false));
}

TEST(OperationStatus, RawValuesBuildOnlyTheirCase) {
    EXPECT_EQ(vantorCompletionEvidence(QStringLiteral("hostConfirmed")), VantorCompletionEvidence::hostConfirmed);
    EXPECT_EQ(vantorCompletionEvidence(QStringLiteral("localCompleted")), VantorCompletionEvidence::localCompleted);
    EXPECT_EQ(vantorHostValidation(QStringLiteral("sentUnconfirmed")), VantorHostValidation::sentUnconfirmed);
    // Matching is exact, with no trimming or case folding: a capital first letter, a trailing
    // blank and an empty string each give std::nullopt rather than a default case.
    for (const char* bad : {"HostConfirmed", "hostConfirmed ", "", "confirmed "})
        EXPECT_EQ(vantorCompletionEvidence(QString::fromUtf8(bad)), std::nullopt) << bad;
    EXPECT_EQ(vantorHostValidation(QStringLiteral("notapplicable")), std::nullopt);
    EXPECT_EQ(rawValue(VantorHostValidation::notApplicable), QStringLiteral("notApplicable"));
}

// What the line shows: spinner, headline, detail line, cancel button.
TEST(OperationStatusView, ShowsWhatTheStatusAllows) {
    struct Row {
        const char* name;
        Status status;
        bool givesAction;
        bool spinner;
        std::optional<QString> detailLine;
        bool cancelButton;
    };
    // The first three rows show that the cancel button needs both a status that allows it and an
    // action to run. The idle and empty-message rows show that an empty detail creates no detail
    // line, although idle's detail() does hold a value.
    const std::vector<Row> rows{
        {"progress, cancellable, action", Status::progress("h", true), true, true, std::nullopt, true},
        {"progress, cancellable, no action", Status::progress("h", true), false, true, std::nullopt, false},
        {"progress, not cancellable", Status::progress("h", false), true, true, std::nullopt, false},
        {"cancelling", Status::cancelling(), true, true, std::nullopt, false},
        {"cancelled", Status::cancelled(), true, false, QString("작업을 취소했습니다."), false},
        {"idle", Status::idle(), true, false, std::nullopt, false},
        {"error with empty message", Status::error("h", ""), true, false, std::nullopt, false},
        {"error", Status::error("h", "m"), true, false, QString("m"), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Declared before the view, so the counter that the action captures by reference outlives
        // the view holding that action.
        int cancels = 0;
        VantorOperationStatusView view(r.status, r.givesAction ? std::function<void()>([&] { ++cancels; }) : nullptr);
        // Searches the whole widget tree by type, so a spinner that was created but hidden would
        // still count as present.
        const bool spinner = view.findChild<VantorActivityIndicator*>() != nullptr;
        EXPECT_EQ(spinner, r.spinner);
        // The labels are found by object name, so renaming one in the view means changing it here
        // as well. The assertion after this ends the whole test, not just the current row, if the
        // headline is missing.
        auto* headline = view.findChild<QLabel*>(QStringLiteral("vantor.operationStatus.headline"));
        ASSERT_TRUE(headline);
        EXPECT_EQ(headline->text(), r.status.headline());
        auto* detail = view.findChild<QLabel*>(QStringLiteral("vantor.operationStatus.detail"));
        // A missing label becomes std::nullopt, which keeps "no detail line" distinct from a line
        // with empty text.
        EXPECT_EQ(detail ? std::optional<QString>(detail->text()) : std::nullopt, r.detailLine);
        EXPECT_EQ(view.cancelButton() != nullptr, r.cancelButton);
        if (view.cancelButton()) {
            EXPECT_EQ(view.cancelButton()->text(), QStringLiteral("작업 취소"));
            // click() has no effect on a disabled button, so a count of exactly 1 shows that the
            // button is enabled and runs the action once.
            view.cancelButton()->click();
            EXPECT_EQ(cancels, 1);
        }
    }
}
