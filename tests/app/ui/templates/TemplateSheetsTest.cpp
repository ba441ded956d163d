// The save sheet and the import preview sheet offscreen: what enables their buttons, what a
// press hands to the model, when they close, and the counts and policy line they show.
#include "TemplateScreenWorld.h"
#include "app/ui/templates/TemplateImportPreviewSheet.h"
#include "app/ui/templates/TemplateSaveSheet.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace qm {
namespace {

using namespace test;
using Event = SessionDiagnosticLog::Event;

void pressKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

TEST(TemplateSaveSheet, SaveTakesTheNameAsTypedAfterTheSheetHasClosed) {
    TemplateScreenWorld w;
    AppModel& model = *w.model;
    std::vector<std::pair<QString, QUuid>> saves;
    bool visibleWhenSaved = true;
    TemplateSaveSheet* sheet = nullptr;
    sheet = new TemplateSaveSheet(
        model, [&](const QString& name, const QUuid& folder) {
            visibleWhenSaved = sheet->isVisible();
            saves.emplace_back(name, folder);
        },
        w.view.get());
    sheet->show();
    EXPECT_EQ(sheet->width(), 510);
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    sheet->nameField()->setText(QStringLiteral(" \t"));
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    pressKey(sheet->nameField(), Qt::Key_Return);  // the default button is off: nothing
    EXPECT_TRUE(saves.empty());
    EXPECT_TRUE(sheet->isVisible());

    sheet->nameField()->setText(QStringLiteral("  주보 "));
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    model.setIsBusy(true);
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    model.setIsBusy(false);
    pressKey(sheet->nameField(), Qt::Key_Return);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].first, QStringLiteral("  주보 "));
    EXPECT_EQ(saves[0].second, *model.selectedFolderID());
    EXPECT_FALSE(visibleWhenSaved);
}

TEST(TemplateSaveSheet, WithoutASelectedFolderSaveStaysOpen) {
    TemplateScreenWorld w;
    int saves = 0;
    TemplateSaveSheet sheet(
        *w.model, [&](const QString&, const QUuid&) { ++saves; }, nullptr);
    sheet.show();
    sheet.nameField()->setText(QStringLiteral("주보"));
    w.model->setSelectedFolderID(std::nullopt);
    sheet.saveButton()->click();
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(sheet.isVisible());
    sheet.cancelButton()->click();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(saves, 0);
}

TEST(TemplateSaveSheet, TheScreensButtonOpensItEmpty) {
    TemplateScreenWorld w;
    w.view->saveSelectionButton()->click();
    ASSERT_TRUE(w.view->saveSheet());
    EXPECT_TRUE(w.view->saveSheet()->nameField()->text().isEmpty());
    EXPECT_EQ(w.view->saveSheet()->hint()->accessibleName(),
              QStringLiteral("LibreOffice Writer에서 저장할 템플릿 부분을 드래그하여 저장할 수 있습니다."));
}

TemplateImportPreview preview() {
    TemplateImportPreview p;
    p.incomingFolderCount = 3;
    p.incomingTemplateCount = 12;
    p.conflictingFolderCount = 1;
    p.renamedFolderCount = 1;
    p.identifierCollisionCount = 2;
    p.reassignedIdentifierCount = 2;
    p.resultingFolderCount = 6;
    p.resultingTemplateCount = 1234;
    return p;
}

TEST(TemplateImportPreviewSheet, RowsShowTheCountsAndThePolicyLineFollowsTheSetting) {
    TemplateScreenWorld w;
    w.model->setPendingTemplateImport(preview());
    TemplateImportPreviewSheet sheet(*w.model, nullptr);
    sheet.show();
    EXPECT_EQ(sheet.width(), 500);
    EXPECT_TRUE(sheet.showsPreview());
    EXPECT_EQ(sheet.rowValue(QStringLiteral("가져올 폴더")), QStringLiteral("3개"));
    EXPECT_EQ(sheet.rowValue(QStringLiteral("ID 충돌 · 재발급")), QStringLiteral("2개 · 2개"));
    EXPECT_EQ(sheet.rowValue(QStringLiteral("중복 항목 건너뜀")), QStringLiteral("0개"));
    EXPECT_EQ(sheet.rowValue(QStringLiteral("저장 후 템플릿")), QStringLiteral("1234개"));  // no grouping
    EXPECT_EQ(sheet.policyLine()->text(),
              QStringLiteral("현재 설정: 중복 이름 자동 변경. 실제 저장은 ‘확정’ 버튼을 누른 뒤에만 진행됩니다."));
    EXPECT_TRUE(sheet.policyLine()->wordWrap());
    w.model->setImportPolicy(ImportConflictPolicy::skip);
    EXPECT_EQ(sheet.policyLine()->text(),
              QStringLiteral("현재 설정: 중복 항목 건너뛰기. 실제 저장은 ‘확정’ 버튼을 누른 뒤에만 진행됩니다."));
    // Neither button is a default: Return does nothing.
    EXPECT_FALSE(sheet.confirmButton()->autoDefault() || sheet.confirmButton()->isDefault());
    EXPECT_FALSE(sheet.cancelButton()->autoDefault() || sheet.cancelButton()->isDefault());
    pressKey(&sheet, Qt::Key_Return);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(w.model->pendingTemplateImport());
    // Busy: no confirmation, but "취소" works.
    w.model->setIsBusy(true);
    EXPECT_FALSE(sheet.confirmButton()->isEnabled());
    EXPECT_TRUE(sheet.cancelButton()->isEnabled());
    sheet.cancelButton()->click();
    EXPECT_FALSE(w.model->pendingTemplateImport());
    EXPECT_EQ(w.model->status(), QStringLiteral("템플릿 불러오기를 취소했습니다."));
    ASSERT_FALSE(w.model->diagnosticLog().entries().empty());
    EXPECT_EQ(w.model->diagnosticLog().entries().back().event, Event::templateImportCancelled);
    EXPECT_FALSE(sheet.isVisible());
}

// A real import through the screen's panel: the policy changed while the sheet is open makes
// the model refuse, which drops the import and closes the sheet, with one status and no
// cancellation event.
TEST(TemplateImportPreviewSheet, AConfirmationTheModelRefusesClosesTheSheet) {
    TemplateScreenWorld w;
    QTemporaryDir outside;
    const QString file = outside.path() + QStringLiteral("/backup.json");
    w.model->templates().exportTemplateLibrary(file);
    w.dialogs->openAnswers.push_back(file);
    w.view->importLibrary();
    ASSERT_TRUE(w.view->importPreviewSheet());
    TemplateImportPreviewSheet* sheet = w.view->importPreviewSheet();
    ASSERT_FALSE(w.dialogs->openShown.empty());
    EXPECT_EQ(w.dialogs->openShown.back().message, QStringLiteral("퀼미어 템플릿 백업을 선택하세요."));
    w.model->setImportPolicy(ImportConflictPolicy::replace);
    sheet->confirmButton()->click();
    EXPECT_FALSE(w.model->pendingTemplateImport());
    EXPECT_EQ(w.model->status(), QStringLiteral("미리보기 이후 템플릿이나 충돌 설정이 바뀌었습니다. 파일을 다시 선택해 주세요."));
    EXPECT_TRUE(templateWaitUntil([&] { return !w.view->importPreviewSheet(); }));
    ASSERT_FALSE(w.model->diagnosticLog().entries().empty());
    EXPECT_EQ(w.model->diagnosticLog().entries().back().event, Event::templateImportRejected);
}

TEST(TemplateImportPreviewSheet, AFailedSaveKeepsItOpenAndClosingThenCancels) {
    TemplateScreenWorld w;
    QTemporaryDir outside;
    const QString file = outside.path() + QStringLiteral("/backup.json");
    w.model->templates().exportTemplateLibrary(file);
    w.dialogs->openAnswers.push_back(file);
    w.view->importLibrary();
    ASSERT_TRUE(w.view->importPreviewSheet());
    QPointer<TemplateImportPreviewSheet> sheet = w.view->importPreviewSheet();
    // Someone else writes the library file: the save is refused and the import stays pending.
    w.world.writeSupportFile(QStringLiteral("TemplateLibrary.json"), QByteArray("[]"));
    sheet->confirmButton()->click();
    EXPECT_TRUE(w.model->pendingTemplateImport());
    EXPECT_TRUE(sheet->isVisible());
    // Closed by the window's own means while pending: cancelled once.
    const size_t before = w.model->diagnosticLog().entries().size();
    sheet->close();
    EXPECT_FALSE(w.model->pendingTemplateImport());
    EXPECT_EQ(w.model->status(), QStringLiteral("템플릿 불러오기를 취소했습니다."));
    const auto& log = w.model->diagnosticLog().entries();
    ASSERT_EQ(log.size(), before + 1);
    EXPECT_EQ(log.back().event, Event::templateImportCancelled);
}

TEST(TemplateImportPreviewSheet, WithNothingPendingItOffersClose) {
    TemplateScreenWorld w;
    TemplateImportPreviewSheet sheet(*w.model, nullptr);
    sheet.show();
    EXPECT_FALSE(sheet.showsPreview());
    // For looking at: QM_SCREENSHOT_DIR keeps a picture of the notice.
    if (const QString dir = qEnvironmentVariable("QM_SCREENSHOT_DIR"); !dir.isEmpty())
        sheet.grab().save(dir + QStringLiteral("/template-import-fallback.png"));
    w.model->setStatus(QStringLiteral("그대로"));
    sheet.closeButton()->click();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(w.model->status(), QStringLiteral("그대로"));
    // Cancelling the open panel opens no sheet.
    w.view->importLibrary();
    EXPECT_FALSE(w.view->importPreviewSheet());
}

// The notice is as tall as its own stack: 32 points of padding, the text, 14 points, "닫기",
// 32 points. Opened on it, and when the pending import goes while the preview is showing.
// Sheets are not resized: each keeps one size, at its width, so the window manager draws no
// resize handle under its buttons; what it shows still fits inside.
TEST(TemplateSheets, EachKeepsOneSizeAtItsWidth) {
    TemplateScreenWorld w;
    w.model->setPendingTemplateImport(preview());
    TemplateSaveSheet save(*w.model, {}, nullptr);
    TemplateImportPreviewSheet importPreview(*w.model, nullptr);
    TemplateTextAlert named({QStringLiteral("새 폴더"), QString(), QStringLiteral("폴더 이름"), QString(), QStringLiteral("만들기"), false},
                            {}, nullptr);
    TemplateTextAlert asking({QStringLiteral("폴더 삭제"), QStringLiteral("폴더 안의 템플릿도 함께 삭제됩니다."), std::nullopt,
                              QString(), QStringLiteral("삭제"), true},
                             {}, nullptr);
    named.setAttribute(Qt::WA_DeleteOnClose, false);
    asking.setAttribute(Qt::WA_DeleteOnClose, false);
    struct Case {
        const char* name;
        QDialog* sheet;
        int width;  // exact, or at least for an alert
        bool exact;
    };
    for (const Case& c : {Case{"save", &save, 510, true}, Case{"import preview", &importPreview, 500, true},
                          Case{"alert with a field", &named, 320, false}, Case{"alert with a message", &asking, 320, false}}) {
        SCOPED_TRACE(c.name);
        c.sheet->show();
        QApplication::processEvents();
        EXPECT_EQ(c.sheet->minimumSize(), c.sheet->maximumSize());
        if (c.exact) EXPECT_EQ(c.sheet->width(), c.width);
        else EXPECT_GE(c.sheet->width(), c.width);
        for (QWidget* child : c.sheet->findChildren<QWidget*>()) {
            if (!child->isVisibleTo(c.sheet) || child->isWindow()) continue;
            const QRect inSheet(child->mapTo(c.sheet, QPoint(0, 0)), child->size());
            EXPECT_TRUE(c.sheet->rect().contains(inSheet)) << child->metaObject()->className();
        }
        c.sheet->hide();
    }
}

// Return confirms a name, but never a deletion: there the cancel button is the default and
// has the focus.
TEST(TemplateTextAlert, ReturnNeverConfirmsADeletion) {
    struct Case {
        const char* name;
        TemplateTextAlert::Options options;
        bool confirmedByReturn;
        const char* focused;  // the button that has the focus, or none
    };
    const Case cases[] = {
        {"folder deletion",
         {QStringLiteral("폴더 삭제"), QStringLiteral("폴더 안의 템플릿도 함께 삭제됩니다."), std::nullopt, QString(),
          QStringLiteral("삭제"), true},
         false,
         "취소"},
        {"template deletion",
         {QStringLiteral("템플릿 삭제"), QStringLiteral("이 템플릿을 삭제할까요?"), std::nullopt, QString(),
          QStringLiteral("삭제"), true},
         false,
         "취소"},
        {"new folder", {QStringLiteral("새 폴더"), QString(), QStringLiteral("폴더 이름"), QStringLiteral("주보"), QStringLiteral("만들기"), false}, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QString> confirmed;
        TemplateTextAlert alert(
            c.options, [&](const QString& text) { confirmed.push_back(text); }, nullptr);
        alert.setAttribute(Qt::WA_DeleteOnClose, false);
        alert.show();
        QApplication::processEvents();
        if (c.focused) {
            auto* button = qobject_cast<QPushButton*>(alert.focusWidget());
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), QString::fromUtf8(c.focused));
        }
        pressKey(&alert, Qt::Key_Return);
        EXPECT_FALSE(alert.isVisible());
        EXPECT_EQ(confirmed, c.confirmedByReturn ? std::vector<QString>{QStringLiteral("주보")} : std::vector<QString>{});
        EXPECT_EQ(alert.result(), c.confirmedByReturn ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST(TemplateImportPreviewSheet, WithNothingPendingTheSheetShrinksToItsNotice) {
    struct Case {
        const char* name;
        bool openWithPreview;
    };
    for (const Case c : {Case{"opened on the notice", false}, Case{"preview, then nothing pending", true}}) {
        SCOPED_TRACE(c.name);
        TemplateScreenWorld w;
        if (c.openWithPreview) w.model->setPendingTemplateImport(preview());
        TemplateImportPreviewSheet sheet(*w.model, nullptr);
        sheet.show();
        QApplication::processEvents();
        const int previewHeight = sheet.height();
        if (c.openWithPreview) {
            // Nine rows, the heading and the buttons: far taller than the notice.
            EXPECT_GT(previewHeight, 400);
            w.model->templates().clearPendingTemplateImport();
            // On a real X server the smaller size arrives once the window manager has
            // configured the window, later still on a loaded machine.
            ASSERT_TRUE(test::waitUntil([&] { return sheet.height() < previewHeight; }, 20000))
                << "the sheet kept its height " << sheet.height();
            QApplication::processEvents();
        }
        ASSERT_FALSE(sheet.showsPreview());
        QLabel* text = nullptr;
        for (QLabel* l : sheet.findChildren<QLabel*>())
            if (l->isVisibleTo(&sheet) && l->text() == QStringLiteral("불러오기 미리보기를 사용할 수 없습니다.")) text = l;
        ASSERT_TRUE(text);
        QPushButton* close = sheet.closeButton();
        const QPoint textTop = text->mapTo(&sheet, QPoint(0, 0));
        const QPoint closeTop = close->mapTo(&sheet, QPoint(0, 0));
        EXPECT_EQ(textTop.y(), 32);
        EXPECT_EQ(closeTop.y() - (textTop.y() + text->height()), 14);
        EXPECT_EQ(sheet.height() - (closeTop.y() + close->height()), 32);
        EXPECT_EQ(sheet.width(), 500);
        EXPECT_TRUE(close->isVisible());
        if (const QString dir = qEnvironmentVariable("QM_SCREENSHOT_DIR"); !dir.isEmpty())
            sheet.grab().save(dir + QStringLiteral("/template-import-fallback-%1.png").arg(int(c.openWithPreview)));
    }
}

}  // namespace
}  // namespace qm
