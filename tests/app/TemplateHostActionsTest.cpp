// Templates and the host through the application model: a selection captured from the
// scripted host's editor becomes a template, a template is pasted back or copied, and each
// outcome, refusal and cancellation ends in its status line with the busy flag down.
#include "AppModelWorld.h"
#include "LiveEditorWorld.h"
#include "app/ui/shell/CancelAction.h"

namespace qm {
namespace {

using namespace test;

// Compared byte for byte after the capture, which shows that the host's RTF is stored as it came
// and not rebuilt from the plain text.
const QString kRtf = QStringLiteral("{\\rtf1\\ansi {\\b 주일}}");

// The model over the live editor, whose copy key puts the selection on the pasteboard as the
// host would: plain text and RTF.
struct TemplateHostWorld {
    // Declared first and so destroyed last. The model holds a plain pointer to the desk's
    // automation, which must stay valid until the model is gone.
    LiveEditorWorld desk;
    AppModelWorld app;
    std::unique_ptr<AppModel> model;
    std::function<void()> onCopyKey;   // runs as the host receives its copy key
    std::function<void()> onPasteKey;  // likewise for the paste key
    int copyKeys = 0;

    // Puts the user's own text on the pasteboard and then wraps the host's key handler. The
    // handler and the id source capture this object, so it must stay where it was built and not be
    // copied or moved.
    TemplateHostWorld(const QString& text, int64_t location, int64_t length) : desk(text, location, length) {
        app.trusted = true;
        desk.host.pasteboard.replaceItems(
            {{{pasteboard_types::plainText, desk.userClipboard().toUtf8()}}});
        // The handler already installed is kept and called at the end for each key event, because
        // it is what carries out the paste. Replacing it outright would leave the editor unchanged
        // by the paste key.
        const auto pastes = desk.host.keys.onPost;
        desk.host.keys.onPost = [this, pastes](const KeyEvent& e) {
            // Counts the key press and not the release, and asks for the command flag alone, so
            // one copy is answered once.
            if (e.keyDown && e.keyCode == key_codes::c && e.flags == modifier_flags::command) {
                ++copyKeys;
                // Runs before the pasteboard changes, so a test can cancel or delete a folder
                // while the capture is still waiting for its content.
                if (onCopyKey) onCopyKey();
                // The selection is read when the key arrives, so the copied text follows the
                // editor's present state and not the constructor's arguments.
                const QString selected = desk.editor.text().mid(desk.editor.selection().location, desk.editor.selection().length);
                desk.host.pasteboard.replaceItems(
                    {{{pasteboard_types::plainText, selected.toUtf8()}, {pasteboard_types::rtf, kRtf.toUtf8()}}});
            }
            // The hook runs before the text goes in, which lets a test read the status while the
            // paste is still under way.
            if (e.keyDown && e.keyCode == key_codes::v && onPasteKey) onPasteKey();
            pastes(e);
        };
        AppServices services = app.services();
        // Not owned: the desk outlives the model.
        services.hostAutomation = std::shared_ptr<ScrivelAutomation>(std::shared_ptr<void>(), &desk.automation());
        // Counts up from 1, so the ids the model asks for are the same in each run.
        services.newUuid = [this] { return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(++m_ids, 12, 10, QLatin1Char('0'))); };
        model = std::make_unique<AppModel>(std::move(services));
    }
    // With no library file written, the model starts with a folder of its own, and the tests save
    // into that first one.
    QUuid folderID() const { return model->folders().front().id; }
    // Saving runs asynchronously through the host, so the result can be checked only after the
    // wait.
    void save(const QString& name) { waitFor(model->templates().saveTemplate(name, folderID())); }
    const std::vector<SavedTemplate>& templates() const { return model->folders().front().templates; }
    QStringList recents() const { return model->services().libraryUsageStore->recentTemplateIDs(); }
    // Both must be clear once an operation ends, whatever its outcome. A flag left up would make
    // the model drop the next save or paste.
    void expectIdle() const {
        EXPECT_FALSE(model->isBusy());
        EXPECT_FALSE(model->activeAIRequest);
    }

private:
    int m_ids = 0;
};

// Has no pasteboard items, so only the plain text can be inserted. The id is written in upper case
// here, while the usage list holds it in lower case.
SavedTemplate textTemplate(const QString& name, const QString& text) {
    return {QUuid(QStringLiteral("4F2C0C2E-0000-4000-8000-0000000000AA")), name, text, text, {}, {}};
}

TEST(TemplateHostActions, TheSelectionIsSavedWithItsFormattingAndAPreview) {
    struct Row {
        const char* name;
        QString document;
        int64_t location, length;
        QString preview;
    };
    // Positions count UTF-16 units. In the first row 주일 starts at 4, after three syllables and a
    // space. In the second the two line breaks and five characters make 7. The third selects
    // space, line break, space, which leaves nothing to preview, so a fixed description takes its
    // place.
    const std::vector<Row> rows{
        {"a word", QStringLiteral("오늘의 주일 예배"), 4, 2, QStringLiteral("주일")},
        {"leading blank lines", QStringLiteral("\n\n광고 말씀"), 0, 7, QStringLiteral("광고 말씀")},
        {"only white space", QStringLiteral("가 \n 나"), 1, 3, QStringLiteral("LibreOffice Writer 서식 / 표 / 이미지 템플릿")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TemplateHostWorld w(row.document, row.location, row.length);
        // The name is trimmed for both the stored template and the status, whereas the captured
        // text keeps its white space, as the second row shows.
        w.save(QStringLiteral("  주보 "));
        EXPECT_EQ(w.model->status(), QStringLiteral("✅ 주보에 선택 영역과 서식을 저장했습니다."));
        ASSERT_EQ(w.templates().size(), 1u);
        const SavedTemplate& t = w.templates().front();
        EXPECT_EQ(t.name, QStringLiteral("주보"));
        EXPECT_EQ(t.text, row.document.mid(row.location, row.length));  // untrimmed
        EXPECT_EQ(t.preview, row.preview);
        ASSERT_EQ(t.pasteboardItems.size(), 1u);
        EXPECT_EQ(t.pasteboardItems[0].dataByType.at(QStringLiteral("public.rtf")), kRtf.toUtf8());
        EXPECT_EQ(t.createdAt, QDateTime::fromSecsSinceEpoch(1781600000, Qt::UTC));
        // On disk, and the user's clipboard is back.
        EXPECT_TRUE(w.app.readSupportFile(QStringLiteral("TemplateLibrary.json")).contains("\"public.rtf\""));
        // The capture goes through the pasteboard and overwrites it for a while, so the user's own
        // text has to be put back afterwards.
        EXPECT_EQ(w.desk.host.pasteboardText(), w.desk.userClipboard());
        w.expectIdle();
    }
}

TEST(TemplateHostActions, TheSameNameTwiceIsNumberedInTheFolder) {
    TemplateHostWorld w(QStringLiteral("오늘의 주일 예배"), 4, 2);
    w.save(QStringLiteral("주보"));
    w.save(QStringLiteral("주보"));
    // The status shows the name actually stored, with its number, not the one that was typed.
    EXPECT_EQ(w.model->status(), QStringLiteral("✅ 주보 (2)에 선택 영역과 서식을 저장했습니다."));
    ASSERT_EQ(w.templates().size(), 2u);
    EXPECT_EQ(w.templates()[1].name, QStringLiteral("주보 (2)"));
}

TEST(TemplateHostActions, ABlankNameOrAnUnknownFolderTouchesNoHost) {
    TemplateHostWorld w(QStringLiteral("오늘의 주일 예배"), 4, 2);
    waitFor(w.model->templates().saveTemplate(QStringLiteral(" \n\t"), w.folderID()));
    EXPECT_EQ(w.model->status(), QStringLiteral("템플릿 이름을 입력해 주세요."));
    // A valid name with an unknown folder ends in the same message as a blank name, and also
    // before any key is sent.
    waitFor(w.model->templates().saveTemplate(QStringLiteral("주보"), QUuid(QStringLiteral("9A1B2C3D-0000-4000-8000-000000000001"))));
    EXPECT_EQ(w.model->status(), QStringLiteral("템플릿 이름을 입력해 주세요."));
    // The name is checked before the busy flag: a blank name says so even while busy.
    w.model->setStatus({});
    // With the flag up a blank name still gets its message, but a good name returns without a
    // word. The last status below is therefore the one left by the blank attempt.
    w.model->setIsBusy(true);
    waitFor(w.model->templates().saveTemplate(QStringLiteral(" "), w.folderID()));
    EXPECT_EQ(w.model->status(), QStringLiteral("템플릿 이름을 입력해 주세요."));
    waitFor(w.model->templates().saveTemplate(QStringLiteral("주보"), w.folderID()));
    EXPECT_EQ(w.model->status(), QStringLiteral("템플릿 이름을 입력해 주세요."));  // dropped silently
    // No key event reached the host in any of the four attempts, so the user's document and
    // clipboard were not involved.
    EXPECT_TRUE(w.desk.host.keys.events.empty());
    EXPECT_TRUE(w.templates().empty());
}

TEST(TemplateHostActions, AFolderDeletedWhileTheHostIsReadDropsTheCapture) {
    TemplateHostWorld w(QStringLiteral("오늘의 주일 예배"), 4, 2);
    w.model->templates().createFolder(QStringLiteral("광고"));
    const QUuid second = w.model->folders()[1].id;
    // Deleting a folder is allowed while a capture runs, so the folder checked at the beginning
    // may be gone when the content arrives and has to be looked up again.
    w.onCopyKey = [&] { w.model->templates().deleteFolder(second); };
    waitFor(w.model->templates().saveTemplate(QStringLiteral("주보"), second));
    EXPECT_EQ(w.model->status(), QStringLiteral("저장할 폴더가 바뀌었습니다. 폴더를 선택해 다시 저장해 주세요."));
    // The one remaining folder must stay empty: the capture is dropped and not redirected to a
    // folder the user did not choose.
    ASSERT_EQ(w.model->folders().size(), 1u);
    EXPECT_TRUE(w.templates().empty());
    w.expectIdle();
}

TEST(TemplateHostActions, ACancelDuringTheCaptureLeavesTheLibraryAsItWas) {
    // Three ways for a cancel to arrive, which must look the same from outside. The last one reads
    // the active request without a check, so a request has to exist while the capture runs.
    const struct {
        const char* name;
        std::function<void(AppModel&)> cancel;
    } rows[] = {
        // The status bar's cancel: the host operation stops at its next check.
        {"status bar", [](AppModel& m) { cancelCurrentWork(m); }},
        // Only the model's flag: the capture finishes and its content is dropped.
        {"flag after the capture", [](AppModel& m) { m.operationCancelled = true; }},
        {"the job's token", [](AppModel& m) { m.activeAIRequest->cancel(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TemplateHostWorld w(QStringLiteral("오늘의 주일 예배"), 4, 2);
        // The cancel arrives with the copy key, when the host has been reached but nothing has
        // been stored.
        w.onCopyKey = [&] { row.cancel(*w.model); };
        w.save(QStringLiteral("주보"));
        EXPECT_EQ(w.model->status(), QStringLiteral("작업을 취소했습니다."));
        EXPECT_TRUE(w.templates().empty());
        // An empty result here means the library file was not written at all, not even with
        // unchanged folders.
        EXPECT_TRUE(w.app.readSupportFile(QStringLiteral("TemplateLibrary.json")).isEmpty());
        w.expectIdle();
    }
}

TEST(TemplateHostActions, ACaptureFailureShowsTheHostsOwnText) {
    TemplateHostWorld w(QStringLiteral("오늘의 주일 예배"), 4, 2);
    // With no running application the capture fails at its start, and the host's message is shown
    // as it is, without a prefix.
    w.desk.host.apps.apps.clear();
    w.save(QStringLiteral("주보"));
    EXPECT_EQ(w.model->status(),
              QStringLiteral("실행 중인 LibreOffice Writer 앱을 찾지 못했습니다. LibreOffice Writer 문서를 연 뒤 다시 시도해 주세요."));
    EXPECT_TRUE(w.templates().empty());
    w.expectIdle();
}

TEST(TemplateHostActions, ATextOnlyTemplateIsConfirmedAndBecomesTheMostRecent) {
    // The caret stands at 4, just before 끝, with nothing selected. The template's own trailing
    // space keeps the inserted text apart from that last word.
    TemplateHostWorld w(QStringLiteral("머리말 끝"), 4, 0);
    const SavedTemplate t = textTemplate(QStringLiteral("축도"), QStringLiteral("은혜가 있을지어다 "));
    waitFor(w.model->templates().pasteTemplateContent(t));
    EXPECT_EQ(w.model->status(), QStringLiteral("축도 · 접근성 API로 현재 선택 영역에 적용하고 결과를 확인했습니다."));
    EXPECT_EQ(w.desk.editor.text(), QStringLiteral("머리말 은혜가 있을지어다 끝"));
    // The usage list keeps ids as lower-case text without braces, so the comparison is with that
    // form and not with the id as the template was given it.
    EXPECT_EQ(w.recents(), QStringList{QStringLiteral("4f2c0c2e-0000-4000-8000-0000000000aa")});
    w.expectIdle();
}

TEST(TemplateHostActions, ASingleSpaceIsContentAndAnEmptyTemplateIsRefused) {
    TemplateHostWorld w(QStringLiteral("가나"), 1, 0);
    // A lone space must not be trimmed away or taken for empty. Inserted at 1 in 가나 it gives 가 나.
    waitFor(w.model->templates().pasteTemplateContent(textTemplate(QStringLiteral("빈칸"), QStringLiteral(" "))));
    EXPECT_EQ(w.desk.editor.text(), QStringLiteral("가 나"));
    waitFor(w.model->templates().pasteTemplateContent(textTemplate(QStringLiteral("빈 것"), QString())));
    EXPECT_EQ(w.model->status(), QStringLiteral("이 템플릿에는 붙일 내용이 없습니다."));
    w.model->templates().copyTemplateContent(textTemplate(QStringLiteral("빈 것"), QString()));
    EXPECT_EQ(w.model->status(), QStringLiteral("이 템플릿에는 복사할 내용이 없습니다."));
    w.expectIdle();
}

TEST(TemplateHostActions, AnUnconfirmedPasteIsNotMarkedAsUsed) {
    TemplateHostWorld w(QStringLiteral("머리말 끝"), 4, 0);
    SavedTemplate t = textTemplate(QStringLiteral("주보"), QStringLiteral("주일"));
    // Stored pasteboard items send the content through the paste key instead of the accessibility
    // insertion. The model cannot confirm that result, so it asks the user to look and does not
    // count the template as used.
    t.pasteboardItems = {StoredPasteboardItem({{pasteboard_types::plainText, QByteArray("주일")},
                                               {pasteboard_types::rtf, kRtf.toUtf8()}})};
    QString during;
    w.onPasteKey = [&] { during = w.model->status(); };
    waitFor(w.model->templates().pasteTemplateContent(t));
    EXPECT_EQ(during, QStringLiteral("주보 내용 붙이는 중…"));
    EXPECT_EQ(w.model->status(), QStringLiteral("주보 · 문서에서 삽입 결과를 확인해 주세요."));
    EXPECT_EQ(w.desk.editor.text(), QStringLiteral("머리말 주일끝"));
    EXPECT_TRUE(w.recents().isEmpty());
    EXPECT_EQ(w.desk.host.pasteboardText(), w.desk.userClipboard());
    w.expectIdle();
}

TEST(TemplateHostActions, APasteThatFailsShowsTheNameAndTheHostsText) {
    TemplateHostWorld w(QStringLiteral("머리말 끝"), 4, 0);
    // Without the accessibility permission the paste fails, and the status joins the template's
    // name with the reason.
    w.desk.host.trust.trusted = false;
    waitFor(w.model->templates().pasteTemplateContent(textTemplate(QStringLiteral("축도"), QStringLiteral("아멘"))));
    EXPECT_TRUE(w.model->status().startsWith(QStringLiteral("축도 · "))) << w.model->status().toStdString();
    // Skips the five characters of the prefix: two syllables, a space, the dot and a space. A
    // template name of another length would need another number.
    EXPECT_EQ(w.model->status().mid(5), localizedDescription(AutomationError::accessibility));
    EXPECT_TRUE(w.recents().isEmpty());
    w.expectIdle();
}

TEST(TemplateHostActions, CopyReportsEachOutcomeAndNeverMarksUse) {
    // The flag given to failed tells whether the old clipboard was kept. The message may promise
    // that it was preserved only when the flag is true; otherwise the user is asked to check.
    const struct {
        TemplateClipboardWriter::Result result;
        QString status;
    } rows[] = {
        {TemplateClipboardWriter::Result::success(), QStringLiteral("축도 내용을 복사했습니다. LibreOffice Writer에서 직접 붙여넣어 주세요.")},
        {TemplateClipboardWriter::Result::failed(true),
         QStringLiteral("축도 내용을 클립보드에 준비하지 못했습니다. 기존 클립보드는 보존했습니다.")},
        {TemplateClipboardWriter::Result::failed(false),
         QStringLiteral("축도 내용을 복사하지 못했습니다. 클립보드 내용을 확인해 주세요.")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.status.toStdString());
        AppModelWorld app;
        AppServices services = app.services();
        // Declared before the model and so outlives it, which matters because the writer given to
        // the model refers to this list.
        std::vector<std::pair<QString, size_t>> written;
        services.templateClipboardWriter.writeValue = [&](const QString& text, const std::vector<StoredPasteboardItem>& items) {
            written.emplace_back(text, items.size());
            return row.result;
        };
        AppModel model(std::move(services));
        SavedTemplate t = textTemplate(QStringLiteral("축도"), QStringLiteral("아멘"));
        t.pasteboardItems = {StoredPasteboardItem({{pasteboard_types::rtf, kRtf.toUtf8()}})};
        model.templates().copyTemplateContent(t);
        EXPECT_EQ(model.status(), row.status);
        // One entry means one call, with the plain text and the stored item handed over together.
        EXPECT_EQ(written, (std::vector<std::pair<QString, size_t>>{{QStringLiteral("아멘"), 1}}));
        EXPECT_TRUE(model.services().libraryUsageStore->recentTemplateIDs().isEmpty());
        EXPECT_FALSE(model.isBusy());
    }
}

TEST(TemplateHostActions, ACopyDuringAPasteDoesNothing) {
    TemplateHostWorld w(QStringLiteral("머리말 끝"), 4, 0);
    int copies = 0;
    SavedTemplate t = textTemplate(QStringLiteral("주보"), QStringLiteral("주일"));
    t.pasteboardItems = {StoredPasteboardItem({{pasteboard_types::plainText, QByteArray("주일")}})};
    // The model's writer is the world's: count its calls.
    AppServices services = w.app.services();
    // The shared pointer is built from an empty owner and the desk's address, so it counts no
    // references and deletes nothing. The desk must outlive the model.
    services.hostAutomation = std::shared_ptr<ScrivelAutomation>(std::shared_ptr<void>(), &w.desk.automation());
    services.templateClipboardWriter.writeValue = [&](const QString&, const std::vector<StoredPasteboardItem>&) {
        ++copies;
        return TemplateClipboardWriter::Result::success();
    };
    // Replaces the model built by the constructor. The hooks look up the world's model when they
    // run, so they reach the new one without being installed again.
    w.model = std::make_unique<AppModel>(std::move(services));
    QString during;
    w.onPasteKey = [&] {
        w.model->templates().copyTemplateContent(t);
        during = w.model->status();
    };
    waitFor(w.model->templates().pasteTemplateContent(t));
    // The copy was asked for while the paste was using the pasteboard. Letting it through would
    // have mixed its content with the paste and with restoring the user's clipboard.
    EXPECT_EQ(copies, 0);
    EXPECT_EQ(during, QStringLiteral("주보 내용 붙이는 중…"));
    EXPECT_EQ(w.model->status(), QStringLiteral("주보 · 문서에서 삽입 결과를 확인해 주세요."));
    // A paste while busy is dropped too.
    w.model->setIsBusy(true);
    w.model->setStatus(QStringLiteral("다른 작업"));
    waitFor(w.model->templates().pasteTemplateContent(t));
    EXPECT_EQ(w.model->status(), QStringLiteral("다른 작업"));
}

}  // namespace
}  // namespace qm
