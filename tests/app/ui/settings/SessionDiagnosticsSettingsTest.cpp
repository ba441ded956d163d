// The diagnostics card: copy and export read the report afresh, the outcome line, a
// cancelled export that keeps it, and a report that takes no typing.
#include "../../AppModelWorld.h"
#include "app/ui/settings/SessionDiagnosticsSettings.h"
#include "app/ui/settings/TestBuildNotice.h"
#include "platform/testing/MemoryPasteboard.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include "TestSupport.h"

namespace qm {
namespace {


// Runs the session diagnostics card against a started model, with a scripted save panel and an
// in-memory pasteboard in place of the system ones. Each card test builds its own
// DiagnosticsWorld, calls copy or export directly, then compares the pasteboard or file bytes with
// a report asked of the model afterwards, so the report must not change between the two calls. The
// card has one outcome label, which carries over from action to action, so the order of steps
// inside a test matters. The last test covers the separate build notice.
QByteArray diagnosticsPlainText(const MemoryPasteboard& pasteboard) {
    const std::vector<PasteboardItem> items = pasteboard.items();
    if (items.empty() || !items.front().contains(pasteboard_types::plainText)) return QByteArray("<none>");
    return items.front().find(pasteboard_types::plainText)->second;
}

// A file that cannot be opened gives a marker, so it never passes for an empty one.
QByteArray diagnosticsFileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Members are built in declaration order, and the card comes last because its initialiser
// dereferences the model and takes the dialogs and pasteboard.
struct DiagnosticsWorld {
    test::AppModelWorld models;
    std::unique_ptr<AppModel> model = models.start();
    ScriptedDialogs dialogs;
    MemoryPasteboard pasteboard;
    SessionDiagnosticsSettings card{*model, dialogs, &pasteboard};
};

TEST(SessionDiagnosticsCard, CopyWritesTheReportOrKeepsTheClipboard) {
    DiagnosticsWorld w;
    // isHidden() asks whether the label itself is hidden. isVisible() would be false anyway, as
    // the card is never shown in a window.
    EXPECT_TRUE(w.card.message()->isHidden());
    w.card.copySessionDiagnostics();
    EXPECT_EQ(w.card.message()->text(), u("진단을 클립보드에 복사했습니다."));
    ASSERT_EQ(w.pasteboard.writes.size(), 1u);
    EXPECT_EQ(diagnosticsPlainText(w.pasteboard), w.model->sessionDiagnostics().toUtf8());

    // The user's own copy (not text) stays when the text cannot be written.
    w.pasteboard.externalWrite({PasteboardItem{{pasteboard_types::html, "<b>user</b>"}}});
    // Refusing only plain text makes the next copy fail while the html item is already in place.
    w.pasteboard.refusedTypes = {pasteboard_types::plainText};
    w.card.copySessionDiagnostics();
    EXPECT_EQ(w.card.message()->text(), u("진단을 클립보드에 복사하지 못했습니다."));
    const std::vector<PasteboardItem> kept = w.pasteboard.items();
    ASSERT_EQ(kept.size(), 1u);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(kept.front(), (PasteboardItem{{pasteboard_types::html, "<b>user</b>"}}));
}

TEST(SessionDiagnosticsCard, ExportReplacesAFileAndACancelKeepsTheMessage) {
    DiagnosticsWorld w;
    QDir().mkpath(w.models.support);
    const QString path = w.models.support + u("/퀼미어 세션 진단.txt");
    {
        // The inner scope closes the file, so all 20000 bytes are written out before the export. A
        // shorter report written over them without truncation would leave trailing x's.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(20000, 'x'));
    }
    // Copying first puts a different text in the label, so the check after the export proves that
    // the export changed it.
    w.card.copySessionDiagnostics();
    // One answer serves one panel. The second export below finds none left and counts as
    // cancelled.
    w.dialogs.saveAnswers = {path};
    w.card.exportSessionDiagnostics();
    EXPECT_EQ(w.card.message()->text(), u("진단 파일을 저장했습니다."));
    EXPECT_EQ(diagnosticsFileBytes(path), w.model->sessionDiagnostics().toUtf8());
    // The report is the user's alone, whatever mode the file it replaced had.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask 07777 also takes in the setuid, setgid and sticky bits, so those must be clear too.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(w.dialogs.saveShown.size(), 1u);
    EXPECT_EQ(w.dialogs.saveShown[0].proposedName, u("퀼미어 세션 진단.txt"));
    EXPECT_EQ(w.dialogs.saveShown[0].allowedSuffixes, QStringList{u("txt")});
    EXPECT_EQ(w.dialogs.saveShown[0].message, u("문서 본문·API 키·파일 경로가 없는 세션 진단을 저장합니다."));

    w.card.exportSessionDiagnostics();  // cancelled
    EXPECT_EQ(w.card.message()->text(), u("진단 파일을 저장했습니다."));

    // The parent folder does not exist, so the write fails, and the failure text has to replace
    // the earlier success.
    w.dialogs.saveAnswers = {w.models.support + u("/no such folder/진단.txt")};
    w.card.exportSessionDiagnostics();
    EXPECT_EQ(w.card.message()->text(), u("진단 파일을 저장하지 못했습니다."));
}

TEST(SessionDiagnosticsCard, TypingDoesNotStick) {
    DiagnosticsWorld w;
    const QString report = w.card.report()->toPlainText();
    EXPECT_EQ(report, w.model->sessionDiagnostics());
    EXPECT_EQ(w.card.report()->accessibleName(), u("세션 진단 내용"));
    EXPECT_GE(w.card.report()->minimumHeight(), 130);
    EXPECT_LE(w.card.report()->maximumHeight(), 190);
    w.card.report()->setFocus();
    // Two insertions and one deletion cannot cancel out: an editable field would end up with one
    // extra letter.
    for (const auto& [key, text] : {std::pair{Qt::Key_A, u("a")}, std::pair{Qt::Key_B, u("b")}, std::pair{Qt::Key_Backspace, QString()}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w.card.report(), &press);
    }
    EXPECT_EQ(w.card.report()->toPlainText(), report);
}

TEST(TestBuildNotice, ShowsTheBuildSettings) {
    TestBuildNotice notice(u("홍길동"), u("010-0000-0000"));
    EXPECT_EQ(notice.developer()->text(), u("개발자 : 홍길동"));
    EXPECT_EQ(notice.contact()->text(), u("문의 : 010-0000-0000"));
    // The flags are masked, so the label may allow other interactions as well.
    EXPECT_TRUE(notice.contact()->textInteractionFlags() & Qt::TextSelectableByMouse);
    TestBuildNotice empty{QString(), QString()};
    EXPECT_EQ(empty.developer()->text(), u("개발자 : "));
}

}  // namespace
}  // namespace qm
