// A road into the host that ends without writing into its document brings our window forward
// over the host, where the status line says why; one that wrote leaves the host in front.
#include "AppModelWorld.h"
#include "LiveEditorWorld.h"
#include "app/HostRoadOutcome.h"
#include "host-automation/ScrivelSelectionCapture.h"

#include <QCoreApplication>
#include <algorithm>

namespace qm {
namespace {

using namespace test;

TEST(HostRoadOutcome, OurWindowComesForwardWhenTheRoadWroteNothing) {
    struct Row {
        const char* name;
        std::function<QString(LiveEditorWorld&)> road;
        bool busy;  // the model's busy flag held around the road
        const char* outcome;
        int64_t frontAtEnd;  // who is in front as the road ends
        bool ourWindowAsked;
    };
    const auto paste = [](LiveEditorWorld& w) { return outcomeOf(pastePlainText(w.automation(), "창세기 1:1")); };
    const auto capture = [](LiveEditorWorld& w) {
        return outcomeOf(captureSelectionImplementation(w.automation(), false, false, true));
    };
    const Row rows[] = {
        {"a paste went out: the host stays in front", paste, true, "ok", FakeHost::kHostPid, false},
        {"the same without the busy flag", paste, false, "ok", FakeHost::kHostPid, false},
        {"a paste refused", [&paste](LiveEditorWorld& w) { w.host.keys.failPosting = true; return paste(w); }, true,
         "accessibility", FakeHost::kHostPid, true},
        {"a selection read and nothing written (a report, nothing to change)", capture, true, "ok", FakeHost::kHostPid, true},
        {"the same without the busy flag", capture, false, "ok", FakeHost::kHostPid, true},
        {"a refusal while the user already came back to us",
         [&paste](LiveEditorWorld& w) {
             w.host.keys.failPosting = true;
             w.host.keys.onRefusal = [&w](const KeyEvent&) { w.host.apps.frontmost = FakeHost::kOwnPid; };
             return paste(w);
         },
         true, "insertionPositionChanged", FakeHost::kOwnPid, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AppModelWorld app;
        const auto model = app.start();
        LiveEditorWorld w(QStringLiteral("태초에 하나님이 천지를"), 4, 4);
        HostRoadOutcome outcome(*model, w.automation(), w.host.apps);
        if (row.busy) model->setIsBusy(true);
        EXPECT_EQ(row.road(w), QString::fromUtf8(row.outcome));
        ASSERT_EQ(w.host.apps.frontmost, std::optional<int64_t>(row.frontAtEnd));
        if (row.busy) model->setIsBusy(false);
        QCoreApplication::processEvents();
        const auto& asked = w.host.apps.activationRequests;
        EXPECT_EQ(std::count(asked.begin(), asked.end(), FakeHost::kOwnPid), row.ourWindowAsked ? 1 : 0);
    }
}

}  // namespace
}  // namespace qm
