// The editing-tools screen's dialogs offscreen: the folder alerts, the tool rename sheet,
// the AI prompt editor, the report sheet and the usage-reset confirmation, driven through
// their buttons as a user would, with what each leaves in the model and the stored defaults.
#include "EditingToolsScreenWorld.h"
#include "ai/AIPreferencesStore.h"
#include "app/ui/ai-proposals/AIPromptSettingsEditor.h"
#include "app/ui/editing-tools/EditingReportSheet.h"
#include "app/ui/editing-tools/EditingToolFolderAlert.h"
#include "app/ui/editing-tools/EditingToolFolderSidebar.h"
#include "app/ui/editing-tools/EditingToolRenameSheet.h"
#include <QCheckBox>
#include "AssistiveText.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include "TestSupport.h"

namespace qm {
namespace {

using test::EditingScreenWorld;
using test::u8;
using L = LocalEditingTool;
using A = AIToolKind;

// Names come in layout order, so comparing the list also checks where a new folder lands.
QStringList sheetsFolderNames(const AppModel& m) {
    QStringList out;
    for (const auto& f : m.editingToolLayout().folders) out << f.name;
    return out;
}

// sendEvent() delivers directly to the widget and returns once the key is handled. No focus is
// needed offscreen, the event can live on the stack, and the result can be checked on the next
// line.
void sheetsPressEscape(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Names are trimmed before they are compared with the existing ones. A repeated "A" gets the next
// number, while "a" differs from "A" and stays as it is. A blank name creates nothing but still
// closes the alert.
TEST(EditingToolSheets, NewFolderNamesAreTrimmedAndNumberedCaseSensitively) {
    EditingScreenWorld w;
    auto& view = w.open();
    const struct {
        // The rows build on each other: "A (2)" is expected only because the row before created
        // "A". Reordering them changes the numbers.
        const char* typed;
        const char* created;  // nullptr: no folder
    } rows[] = {
        {"A", "A"},
        {"A", "A (2)"},
        {"A", "A (3)"},
        {"  a\n", "a"},
        {" \n\t ", nullptr},
        {"", nullptr},
        {"\t설교 준비 ", "설교 준비"},
    };
    // Starting from the folders the world opens with keeps the test independent of their names.
    // Each created folder also changes whether the count is odd, which makes the loop switch
    // between the two buttons.
    QStringList expected = sheetsFolderNames(*w.model);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        // Both buttons open the same alert, always with an empty field.
        if (expected.size() % 2) view.sidebar()->headerNewFolderButton()->click();
        else view.sidebar()->footerNewFolderButton()->click();
        EditingToolFolderAlert* alert = view.newFolderAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->windowTitle(), u8("새 도구 폴더"));
        EXPECT_EQ(alert->field()->text(), QString());
        EXPECT_EQ(alert->confirmButton()->text(), u8("만들기"));
        EXPECT_TRUE(w.workspace().showNewFolder);
        alert->field()->setText(u8(row.typed));
        alert->confirmButton()->click();
        // After a blank row the list stays as it was, so the comparison below proves that no
        // folder was added.
        if (row.created) expected << u8(row.created);
        EXPECT_EQ(sheetsFolderNames(*w.model), expected);
        // The flag is cleared for the blank rows too, so the alert can be requested again in the
        // next pass.
        EXPECT_FALSE(w.workspace().showNewFolder);
    }
    // back() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(w.model->editingToolLayout().folders.empty());
    const EditingToolFolder& last = w.model->editingToolLayout().folders.back();
    EXPECT_EQ(last.icon, u8("folder"));
    EXPECT_TRUE(last.tools.empty() && last.aiTools.empty());
    // The model selects the new folder; the sidebar's own selection does not follow.
    EXPECT_EQ(w.model->selectedEditingToolFolderID(), last.id);
    EXPECT_EQ(w.workspace().selectedSection(), EditingLibrarySection::favorites());
    // "취소" creates nothing.
    view.openNewFolderAlert();
    // The name is a valid one, so only the button can be what keeps the folder from being created.
    view.newFolderAlert()->field()->setText(u8("버릴 폴더"));
    view.newFolderAlert()->cancelButton()->click();
    EXPECT_EQ(sheetsFolderNames(*w.model), expected);
}

// Blank input keeps the old name, other input is trimmed and stored with no number added, unlike
// the name of a new folder.
TEST(EditingToolSheets, RenamingAFolderKeepsItsNameWhenBlankAndAllowsTakenNames) {
    EditingScreenWorld w;
    auto& view = w.open();
    const struct {
        const char* typed;
        // The name expected after the row. It carries over: the cancelled fourth row must still
        // show what the third one stored.
        const char* name;
        bool cancel;
    } rows[] = {
        {"  ", "번역과 요청", false},
        {"", "번역과 요청", false},
        {" 설교 다듬기 ", "설교 다듬기", false},
        {"다른 이름", "설교 다듬기", true},
        {"번역", "번역", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        view.openRenameFolderAlert(test::kFolderB);
        EditingToolFolderAlert* alert = view.renameFolderAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->windowTitle(), u8("도구 폴더 이름 변경"));
        // The alert opens with the current name, which is also how the result of the row before
        // comes back into view. The folder with id kFolderB stays at index 1 through all the
        // renamings.
        EXPECT_EQ(alert->field()->text(), w.model->editingToolLayout().folders[1].name);
        ASSERT_TRUE(w.workspace().renameFolder);
        EXPECT_EQ(w.workspace().renameFolder->id, test::kFolderB);
        alert->field()->setText(u8(row.typed));
        (row.cancel ? alert->cancelButton() : alert->confirmButton())->click();
        EXPECT_EQ(w.model->editingToolLayout().folders[1].name, u8(row.name));
        EXPECT_FALSE(w.workspace().renameFolder);
    }
    // The folder vanished while its alert was open: nothing changes.
    view.openRenameFolderAlert(test::kFolderC);
    // Deleted through the model while the alert is open, so confirming refers to an id that is
    // gone.
    w.model->deleteEditingToolFolder(test::kFolderC);
    // Copied after the deletion; a confirm that brought the folder back or renamed another one
    // would show as a difference.
    const auto before = w.model->editingToolLayout();
    view.renameFolderAlert()->field()->setText(u8("되살림"));
    view.renameFolderAlert()->confirmButton()->click();
    EXPECT_EQ(w.model->editingToolLayout(), before);
}

// Unlike folder names, these texts are stored with their outer spaces. A blank field stores the
// catalogue's text rather than an empty string or no entry, and each field is decided on its own.
TEST(EditingToolSheets, TheRenameSheetStoresBlankFieldsAsTheDefaultsAndKeepsTypedSpaces) {
    EditingScreenWorld w;
    auto& view = w.open();
    const auto stored = [&](const char* key, const char* entry) -> QString {
        const auto map = w.defaults->dictionaryValue(QLatin1String(key));
        if (!map || !map->count(u8(entry))) return u8("<none>");
        return map->at(u8(entry)).toString();
    };
    const struct {
        ToolRenameTarget target;
        const char* key;
        const char* name;
        const char* detail;
        // The second sortLines row must follow the first: it shows that blank fields overwrite
        // custom texts already stored. In the translate row the name falls back to its default
        // while " 영어로 " is kept with its spaces.
        const char* storedName;
        const char* storedDetail;
    } rows[] = {
        {{L::sortLines}, "local.sortLines", "  정렬 도구 ", "줄을 정렬", "  정렬 도구 ", "줄을 정렬"},
        {{L::sortLines}, "local.sortLines", " \n", "", "가나다·ABC 순 정렬", "선택한 줄을 오름차순 또는 내림차순으로 정렬합니다."},
        {{A::translate}, "ai.번역", "", " 영어로 ", "번역", " 영어로 "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        // Only the workspace is told; the view reacts by opening the sheet before this call
        // returns, so it can be fetched on the next line.
        w.workspace().beginRename(row.target);
        EditingToolRenameSheet* sheet = view.renameToolSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->windowTitle(), u8("도구 이름과 설명 변경"));
        sheet->nameField()->setText(u8(row.name));
        sheet->detailField()->setPlainText(u8(row.detail));
        sheet->saveButton()->click();
        EXPECT_EQ(stored(AIPreferencesStore::namesKey, row.key), u8(row.storedName));
        EXPECT_EQ(stored(AIPreferencesStore::detailsKey, row.key), u8(row.storedDetail));
        EXPECT_FALSE(w.workspace().renameTool);
    }
    // The sheet opens with the shown texts; "취소" and Escape change nothing.
    w.workspace().beginRename({A::translate});
    EXPECT_EQ(view.renameToolSheet()->nameField()->text(), u8("번역"));
    // The spaces stored by the last row come back unchanged when the sheet opens again.
    EXPECT_EQ(view.renameToolSheet()->detailField()->toPlainText(), u8(" 영어로 "));
    view.renameToolSheet()->nameField()->setText(u8("취소될 이름"));
    view.renameToolSheet()->cancelButton()->click();
    EXPECT_EQ(w.model->editingName(A::translate), u8("번역"));
    EXPECT_FALSE(w.workspace().renameTool);
    w.workspace().beginRename({L::sortLines});
    view.renameToolSheet()->nameField()->setText(u8("버릴 이름"));
    sheetsPressEscape(view.renameToolSheet());
    // The default name left by the second row is still there, so Escape dropped the typed text
    // just as the cancel button does.
    EXPECT_EQ(w.model->editingName(L::sortLines), u8("가나다·ABC 순 정렬"));
    EXPECT_FALSE(w.workspace().renameTool);
}

TEST(EditingToolSheets, ThePromptEditorOpensOnTheModelsValuesOrTheDefaults) {
    EditingScreenWorld w;
    auto& view = w.open();
    // With all three maps emptied, the editor has to fall back to defaults. The mode is the one
    // that differs by tool in the rows: whole for polish, inline for proofread.
    w.model->setAiPrompts({});
    w.model->setAiOptions({});
    w.model->setAiProposalModes({});
    const struct {
        A tool;
        AIProposalMode mode;
    } defaults[] = {{A::polish, AIProposalMode::whole}, {A::proofread, AIProposalMode::inline_}, {A::discussionQuestions, AIProposalMode::whole}, {A::custom, AIProposalMode::inline_}};
    for (const auto& row : defaults) {
        SCOPED_TRACE(rawValue(row.tool).toStdString());
        w.workspace().configureAITool(row.tool);
        AIPromptSettingsEditor* editor = view.promptEditor();
        ASSERT_TRUE(editor);
        // Compares tool, prompt, option and mode in one go, so a wrong fallback in any of them
        // fails the row.
        EXPECT_EQ(editor->draft(), (AIPromptDraft{row.tool, defaultPrompt(row.tool), defaultOption(row.tool), row.mode}));
        EXPECT_EQ(editor->promptEditor()->toPlainText(), defaultPrompt(row.tool));
        // Cancelling also clears configuredAITool, so the next pass opens a new editor for its own
        // tool.
        editor->cancelButton()->click();
        EXPECT_FALSE(w.workspace().configuredAITool);
    }
    // The model's values, and the user's own name in the title (the status names the raw value).
    w.model->setAiPrompts({{A::polish, u8("내 윤문 {option}")}});
    w.model->setAiOptions({{A::polish, u8("강하게")}});
    w.model->setAiProposalModes({{A::polish, AIProposalMode::inline_}});
    // The new name should reach the title only; the accessible name checked below keeps the raw
    // 윤문.
    w.model->renameEditingTool(A::polish, u8("문장 다듬기"), QString());
    w.workspace().configureAITool(A::polish);
    AIPromptSettingsEditor* editor = view.promptEditor();
    EXPECT_EQ(editor->draft(), (AIPromptDraft{A::polish, u8("내 윤문 {option}"), u8("강하게"), AIProposalMode::inline_}));
    EXPECT_EQ(editor->titleLabel()->text(), u8("문장 다듬기 프롬프트 수정"));
    EXPECT_EQ(editor->size(), QSize(700, 590));
    EXPECT_EQ(editor->promptEditor()->accessibleName(), u8("윤문 프롬프트 초안"));
    EXPECT_GE(editor->promptEditor()->height(), 220);
    EXPECT_EQ(editor->helpLabel()->text(), u8("{option} 자리에 선택한 옵션이 들어갑니다."));
    EXPECT_EQ(editor->messageLabel()->text(), u8("취소하면 변경한 내용을 저장하지 않습니다."));
    // The draft is built once: a later change of the model does not reach it.
    w.model->setAiPrompts({{A::polish, u8("바뀐 값")}});
    EXPECT_EQ(editor->draft().prompt, u8("내 윤문 {option}"));
    editor->saveButton()->click();
    EXPECT_FALSE(view.promptEditor());
    EXPECT_EQ(w.model->status(), u8("윤문 프롬프트를 저장했습니다."));
    // Saving writes the draft over the value the model was given in the meantime: the last save
    // wins, with no merging.
    EXPECT_EQ(w.model->aiPrompts().at(A::polish), u8("내 윤문 {option}"));
}

TEST(EditingToolSheets, ThePromptEditorsFieldsAndHelpLineFollowTheTool) {
    EditingScreenWorld w;
    w.open();
    const struct {
        A tool;
        bool picker;
        // Only the discussion questions name {audience} as a second placeholder beside {option}.
        const char* help;
    } rows[] = {
        {A::discussionQuestions, true, "{option} 또는 {audience} 자리에 선택한 나눔 대상이 들어갑니다."},
        {A::translate, true, "{option} 자리에 선택한 옵션이 들어갑니다."},
        {A::custom, false, "{option} 자리에 선택한 옵션이 들어갑니다."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(rawValue(row.tool).toStdString());
        // Built directly on the model, without the screen, so a draft from initialDraft() is all
        // an editor needs to open.
        AIPromptSettingsEditor editor(*w.model, AIPromptSettingsEditor::initialDraft(*w.model, row.tool));
        EXPECT_EQ(editor.helpLabel()->text(), u8(row.help));
        // An editor has either the picker or the free text field, and the other accessor returns
        // null. Code that uses one has to know the tool or check first, as the branches below do.
        EXPECT_EQ(editor.optionPicker() != nullptr, row.picker);
        EXPECT_EQ(editor.optionField() != nullptr, !row.picker);
        if (row.picker) {
            EXPECT_EQ(editor.optionPicker()->count(), optionChoices(row.tool).size());
            EXPECT_EQ(editor.optionPicker()->currentText(), editor.draft().option);
        } else {
            EXPECT_EQ(editor.optionField()->placeholderText(), u8("원하는 작업을 구체적으로 입력"));
        }
    }
    // The free request's option is what is saved, however the text got there (here as AT-SPI
    // sets it, without typing).
    AIPromptSettingsEditor editor(*w.model, AIPromptSettingsEditor::initialDraft(*w.model, A::custom));
    // An editor that took up the option only from typed input would save the old one here.
    ASSERT_TRUE(test::setTextAsAssistiveTool(editor.optionField(), u8("설교 서론을 세 문장으로")));
    editor.saveButton()->click();
    EXPECT_EQ(w.model->aiOptions().at(A::custom), u8("설교 서론을 세 문장으로"));
}

// Blank means whitespace only, the ideographic space included. One other character is enough: "
// \n가" can be saved, and the outer spaces do not matter.
TEST(EditingToolSheets, ABlankPromptCannotBeSavedAndCancelStoresNothing) {
    EditingScreenWorld w;
    w.open();
    AIPromptSettingsEditor editor(*w.model, AIPromptSettingsEditor::initialDraft(*w.model, A::polish));
    const struct {
        const char* prompt;
        bool enabled;
    } rows[] = {{"", false}, {" \n\t \n", false}, {" \n가", true}, {"\u3000", false}, {"다듬기 ", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.prompt);
        editor.promptEditor()->setPlainText(u8(row.prompt));
        EXPECT_EQ(editor.saveButton()->isEnabled(), row.enabled);
    }
    editor.promptEditor()->setPlainText(u8("  "));
    // The disabled button is not the only guard; save() itself has to refuse a blank prompt when
    // called directly.
    editor.save();  // as Return would, were the button not disabled
    EXPECT_FALSE(w.defaults->value(QLatin1String(AIPreferencesStore::promptsKey)));
    // A prompt that could be saved, so that only cancelling can be the reason nothing is stored.
    editor.promptEditor()->setPlainText(u8("취소할 프롬프트"));
    editor.cancelButton()->click();
    EXPECT_FALSE(w.defaults->value(QLatin1String(AIPreferencesStore::promptsKey)));
    EXPECT_NE(w.model->aiPrompts().at(A::polish), u8("취소할 프롬프트"));
}

TEST(EditingToolSheets, RestoringResetsTheModeWhileThePersonalDefaultNeedsBothValuesAndKeepsIt) {
    EditingScreenWorld w;
    w.open();
    // Both tools start on a mode that is not the default of polish, so the two buttons can be told
    // apart: restoring brings polish back to whole, loading the personal default leaves summarize
    // on inline.
    w.model->setAiProposalModes({{A::polish, AIProposalMode::inline_}, {A::summarize, AIProposalMode::inline_}});
    w.model->setAiPrompts({{A::polish, u8("내 프롬프트")}});
    AIPromptSettingsEditor editor(*w.model, AIPromptSettingsEditor::initialDraft(*w.model, A::polish));
    // Restoring fills the draft only. The values reach the model when the user saves, which is
    // what the message says.
    editor.restoreDefaultsButton()->click();
    EXPECT_EQ(editor.draft(), (AIPromptDraft{A::polish, defaultPrompt(A::polish), defaultOption(A::polish), AIProposalMode::whole}));
    EXPECT_EQ(editor.promptEditor()->toPlainText(), defaultPrompt(A::polish));
    EXPECT_EQ(editor.messageLabel()->text(), u8("기본값을 불러왔습니다. 저장을 누르면 적용됩니다."));
    EXPECT_FALSE(w.defaults->value(QLatin1String(AIPreferencesStore::promptsKey)));  // nothing stored

    // Only a prompt saved as the personal default: not found, the draft unchanged.
    const auto dict = [](const char* key, const char* value) {
        return PlistValue::dictionary({{QString::fromUtf8(key), PlistValue(QString::fromUtf8(value))}});
    };
    w.defaults->set(QLatin1String(AIPreferencesStore::userPromptsKey), dict("핵심 요약", "내 요약 {option}"));
    AIPromptSettingsEditor summary(*w.model, AIPromptSettingsEditor::initialDraft(*w.model, A::summarize));
    const AIPromptDraft before = summary.draft();
    summary.loadUserDefaultButton()->click();
    // A prompt without its option counts as no personal default at all: neither half is loaded, so
    // the draft never mixes a personal prompt with an unrelated option.
    EXPECT_EQ(summary.draft(), before);
    EXPECT_EQ(summary.messageLabel()->text(), u8("이 기능에 저장한 내 기본값이 없습니다."));
    // Both saved: prompt and option loaded, the mode kept.
    w.defaults->set(QLatin1String(AIPreferencesStore::userOptionsKey), dict("핵심 요약", "글머리표"));
    // The option was stored after this editor was built, and the second click finds it: the
    // personal default is read at each click, not once at the start.
    summary.loadUserDefaultButton()->click();
    // The mode is the inline one set on the model at the top; the personal default holds only
    // prompt and option.
    EXPECT_EQ(summary.draft(), (AIPromptDraft{A::summarize, u8("내 요약 {option}"), u8("글머리표"), AIProposalMode::inline_}));
    EXPECT_EQ(summary.promptEditor()->toPlainText(), u8("내 요약 {option}"));
    EXPECT_EQ(summary.optionPicker()->currentText(), u8("글머리표"));
    EXPECT_EQ(summary.messageLabel()->text(), u8("내 기본값을 불러왔습니다. 저장을 누르면 적용됩니다."));
}

TEST(EditingToolSheets, SavingAsPersonalDefaultWritesBothDictionariesUntrimmed) {
    EditingScreenWorld w;
    auto& view = w.open();
    w.workspace().configureAITool(A::translate);
    AIPromptSettingsEditor* editor = view.promptEditor();
    // Leading spaces and a final newline would be lost if any step of the saving trimmed the text.
    editor->promptEditor()->setPlainText(u8("  {option}로 옮겨 주세요\n"));
    editor->optionPicker()->setCurrentIndex(editor->optionPicker()->findText(u8("일본어")));
    // setCurrentIndex() does not emit activated, which Qt reserves for a choice by the user, so
    // the test sends it by hand.
    emit editor->optionPicker()->activated(editor->optionPicker()->currentIndex());
    // Without this tick the save is an ordinary one. With it the prompt goes both to the tool's
    // current prompts and to the personal ones, as the entries below show.
    editor->userDefaultCheckBox()->setChecked(true);
    editor->saveButton()->click();
    EXPECT_FALSE(view.promptEditor());
    const auto entry = [&](const char* key) {
        return QM_VALUE(w.defaults->dictionaryValue(QLatin1String(key))).at(u8("번역")).toString();
    };
    EXPECT_EQ(entry(AIPreferencesStore::userPromptsKey), u8("  {option}로 옮겨 주세요\n"));
    EXPECT_EQ(entry(AIPreferencesStore::userOptionsKey), u8("일본어"));
    EXPECT_EQ(entry(AIPreferencesStore::promptsKey), u8("  {option}로 옮겨 주세요\n"));
    // A later editor finds it as the personal default.
    AIPromptSettingsEditor later(*w.model, AIPromptSettingsEditor::initialDraft(*w.model, A::translate));
    // The new editor already opens on the saved prompt, so loading the personal default would
    // change nothing visible. Restoring the built-in values first makes the load prove itself.
    later.restoreDefaultsButton()->click();
    later.loadUserDefaultButton()->click();
    EXPECT_EQ(later.draft().prompt, u8("  {option}로 옮겨 주세요\n"));
    EXPECT_EQ(later.draft().option, u8("일본어"));
}

TEST(EditingToolSheets, APromptSaveThatMissesTheDiskSaysSoAndStillCloses) {
    EditingScreenWorld w;
    auto& view = w.open();
    // Set after the screen is open, so the failure meets the save and not the start.
    w.faults->flushFails = true;
    w.workspace().configureAITool(A::polish);
    view.promptEditor()->promptEditor()->setPlainText(u8("이번 실행만"));
    view.promptEditor()->saveButton()->click();
    // The editor closes although the write failed; the status line is where the user learns of it.
    EXPECT_FALSE(view.promptEditor());
    EXPECT_EQ(w.model->status(),
              u8("설정을 저장하지 못했습니다. 이번 실행에서만 적용됩니다. 저장 위치의 접근 권한을 확인해 주세요."));
    // The model keeps the new prompt for this run, as the message promises.
    EXPECT_EQ(w.model->aiPrompts().at(A::polish), u8("이번 실행만"));
}

TEST(EditingToolSheets, TheReportSheetShowsTheCatalogueTitleAndCopiesOnePlainTextItem) {
    EditingScreenWorld w;
    auto& view = w.open();
    // The custom name must not reach the report: the sheet shows the title set on the model, here
    // the catalogue's.
    w.model->renameEditingTool(L::estimateSermonTime, u8("내 시간 계산"), QString());
    w.model->setEditingReportTitle(title(L::estimateSermonTime));
    // The tags check that neither the sheet nor the copy treats the body as rich text.
    w.model->setEditingReportBody(u8("예상 시간: 약 12분\n<b>글자</b> 1,234자"));
    // The flag on the model is what opens and closes the sheet; the view follows it.
    w.model->setShowEditingReport(true);
    EditingReportSheet* sheet = view.reportSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->size(), QSize(560, 430));
    EXPECT_EQ(sheet->titleLabel()->text(), title(L::estimateSermonTime));
    EXPECT_EQ(sheet->titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(sheet->body()->toPlainText(), u8("예상 시간: 약 12분\n<b>글자</b> 1,234자"));
    EXPECT_TRUE(sheet->body()->isReadOnly());

    // Two items of several types, so a copy that only added to the pasteboard, or replaced just
    // the first item, would leave HTML or the image behind.
    w.pasteboard->externalWrite({PasteboardItem{{pasteboard_types::html, "<p>x</p>"}, {pasteboard_types::plainText, "x"}},
                                 PasteboardItem{{pasteboard_types::png, "img"}}});
    sheet->copyButton()->click();
    EXPECT_EQ(w.model->status(), u8("편집 결과를 복사했습니다."));
    const std::vector<PasteboardItem> expected{
        PasteboardItem{{pasteboard_types::plainText, QByteArray("예상 시간: 약 12분\n<b>글자</b> 1,234자")}}};
    EXPECT_EQ(w.pasteboard->items(), expected);
    EXPECT_TRUE(view.reportSheet());  // copying leaves it open

    // A refused write: the failure text, and the user's content back.
    w.pasteboard->externalWrite({PasteboardItem{{pasteboard_types::plainText, "사용자"}}});
    // Refusing the one type the copy writes makes the whole copy fail.
    w.pasteboard->refusedTypes = {pasteboard_types::plainText};
    sheet->copyButton()->click();
    EXPECT_EQ(w.model->status(), u8("편집 결과를 복사하지 못했습니다. 클립보드 내용을 확인해 주세요."));

    // "닫기" and Escape both clear the flag; the texts stay.
    sheet->closeButton()->click();
    EXPECT_FALSE(w.model->showEditingReport());
    EXPECT_FALSE(view.reportSheet());
    w.model->setShowEditingReport(true);
    // Fetched anew, since the sheet held in the local pointer was closed above.
    ASSERT_TRUE(view.reportSheet());
    sheetsPressEscape(view.reportSheet());
    EXPECT_FALSE(w.model->showEditingReport());
    EXPECT_EQ(w.model->editingReportTitle(), title(L::estimateSermonTime));
}

TEST(EditingToolSheets, TheUsageResetAsksFirstAndEmptiesAnUnreadableRecordOnlyOnReset) {
    EditingScreenWorld w;
    // The damaged record has to be in place before the store is made, so that the store meets it
    // while loading.
    w.usageDefaults->set(QLatin1String(LibraryUsageStore::key), PlistValue::data("{not json"));
    w.usage = LibraryUsageStore::overDefaults(*w.usageDefaults);
    AppServices s = w.world.services();
    s.libraryUsageStore = w.usage;
    // The world's first model still uses the earlier store. A new one is built on the replaced
    // store and gets the layout again, all before open() puts the screen on it.
    w.model = std::make_unique<AppModel>(s);
    w.model->setEditingToolLayout(test::editingThreeFolders());
    auto& view = w.open();
    // If the record had been readable, the checks after cancel and reset would show nothing.
    ASSERT_TRUE(w.usage->persistenceError());
    w.workspace().requestUsageReset();
    QMessageBox* box = view.usageResetConfirmation();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), u8("사용 기록 초기화"));
    EXPECT_EQ(box->informativeText(),
              u8("읽을 수 없는 즐겨찾기와 최근 사용 기록을 지우고 새로 시작합니다. 템플릿과 편집 도구는 삭제되지 않습니다."));
    // The buttons are found by object name, so changing these names in the dialog breaks the test
    // even if the texts stay.
    box->findChild<QPushButton*>(QStringLiteral("editingTools.usageReset.cancel"))->click();
    // Cancelling leaves the store in its error state, with the unreadable record not cleared.
    EXPECT_TRUE(w.usage->persistenceError());
    EXPECT_FALSE(w.workspace().showUsageResetConfirmation);

    // The flag was cleared by cancelling, so a second request brings up the question again.
    w.workspace().requestUsageReset();
    view.usageResetConfirmation()->findChild<QPushButton*>(QStringLiteral("editingTools.usageReset.reset"))->click();
    EXPECT_FALSE(w.usage->persistenceError());
    EXPECT_TRUE(w.usage->favoriteToolIDs().isEmpty() && w.usage->recentToolIDs().isEmpty());
    // The reset empties the usage record alone; folders and their tools are as they were.
    EXPECT_EQ(w.model->editingToolLayout(), test::editingThreeFolders());
}

}  // namespace
}  // namespace qm
