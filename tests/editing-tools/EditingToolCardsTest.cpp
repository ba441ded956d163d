// The tool cards and the workspace's drop targets offscreen, over a layout of three folders:
// what the headers and run buttons do, the busy look, one AI card open at a time, the option
// editor and its saves, the menus, and synthetic drag events through the drop targets.
#include "AppModelWorld.h"
#include "ai/AIPreferencesStore.h"
#include "app/ui/editing-tools/AIOptionControl.h"
#include "app/ui/editing-tools/AIToolCard.h"
#include "app/ui/editing-tools/EditingDragAutoScroll.h"
#include "app/ui/editing-tools/EditingNativeDropTarget.h"
#include "app/ui/editing-tools/EditingToolContents.h"
#include "app/ui/editing-tools/LocalToolCard.h"
#include "editing-tools/EditingToolsWorkspace.h"
#include "platform/testing/FakeClock.h"
#include "templates/LibraryUsageStore.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QKeyEvent>
#include <QToolButton>
#include "AssistiveText.h"
#include "ui/EventWaits.h"
#include "TestSupport.h"
#include "suite-ui/VantorActivityIndicator.h"

namespace qm {
namespace {

using L = LocalEditingTool;
using A = AIToolKind;


const QUuid kA("{0000000a-0000-4000-8000-00000000000a}");
const QUuid kB("{0000000b-0000-4000-8000-00000000000b}");
const QUuid kC("{0000000c-0000-4000-8000-00000000000c}");

// A user-defaults store in memory whose writes can be made not to reach the disk.
class DiskFailingDefaults final : public UserDefaults {
public:
    bool diskFails = false;
    QString domainName() const override { return m_inner->domainName(); }
    std::optional<PlistValue> value(const QString& key) const override { return m_inner->value(key); }
    void set(const QString& key, const PlistValue& value) override {
        m_inner->set(key, value);
        emit valueChanged(key);
    }
    void remove(const QString& key) override { m_inner->remove(key); }
    Domain dictionary() const override { return m_inner->dictionary(); }
    void replaceDomain(const Domain& d) override { m_inner->replaceDomain(d); }
    bool flush() override { return !diskFails; }
    Domain readBackDomain() const override { return m_inner->readBackDomain(); }
    void removeDomain() override { m_inner->removeDomain(); }

private:
    std::unique_ptr<UserDefaults> m_inner = makeMemoryUserDefaults();
};

// Folder A: two local tools and two AI tools; B: one local tool and two AI tools; C: empty.
EditingToolLayout threeFolders() {
    EditingToolLayout layout;
    layout.folders = {
        {kA, u("설교 다듬기"), u("folder"), {L::collapseSpaces, L::trimLines}, {A::polish, A::titles}},
        {kB, u("번역과 요청"), u("folder"), {L::joinLines}, {A::translate, A::custom}},
        {kC, u("빈 폴더"), u("folder"), {}, {}},
    };
    return layout;
}

// The tool contents of a screen showing folder A, and beside them a folder row of C as the
// sidebar would show it (a button carrying the folder's drop target).
struct Screen {
    Screen() : app(defaults, dir.path() + QStringLiteral("/support")) {
        model = app.start();
        model->setEditingToolLayout(threeFolders());
        ws = std::make_unique<EditingToolsWorkspace>(*model, *usage, clock, [this] { return QPointF(pointer); });
        ws->setSelectedSection(EditingLibrarySection::folder(kA));
        list = std::make_unique<EditingToolContents>(*model, *ws, clock, [this] { return pointer; });
        boundary = new EditingDragBoundary(list.get(), ws->dragSession(), [this] { return pointer; });
        folderRow = std::make_unique<QPushButton>(u("빈 폴더"));
        new EditingNativeDropTarget(folderRow.get(), [this] { return ws->dropDelegate(EditingDragItem::folder(kC)); });
        folderRow->show();
        list->resize(720, 600);
        list->show();
        for (auto* target : list->findChildren<EditingNativeDropTarget*>())
            target->isOwnDrag = [this](const QDropEvent*) { return ownDrag; };
    }
    EditingToolsWorkspace& workspace() { return *ws; }
    // On a real X server the window manager places a new window a moment after show(), with
    // the size it had then: a resize before that placement would be undone by it. The new
    // size itself also arrives a moment later; then the cards are laid out anew.
    bool resizeList(const QSize& size) {
        if (!test::waitUntil([&] { return list->windowHandle() && list->windowHandle()->isExposed(); })) return false;
        list->resize(size);
        return test::waitUntil([&] { return list->size() == size; }) && test::deliverQueued();
    }
    void showFolder(const QUuid& id) {
        workspace().setSelectedSection(EditingLibrarySection::folder(id));
        for (auto* target : list->findChildren<EditingNativeDropTarget*>())
            target->isOwnDrag = [this](const QDropEvent*) { return ownDrag; };
    }
    template <typename Card> Card* card(const QString& id) {
        for (auto* c : list->cards())
            if (c->item().id() == id) return qobject_cast<Card*>(c);
        return nullptr;
    }
    LocalToolCard* local(L tool) { return card<LocalToolCard>(u("local:") + rawValue(tool)); }
    AIToolCard* ai(A tool) { return card<AIToolCard>(u("ai:") + rawValue(tool)); }
    QStringList shownIDs() const {
        QStringList ids;
        for (auto* c : list->cards()) ids << c->item().id();
        return ids;
    }
    // Appends the stored option of this tool each time the options are written.
    void recordSavedOption(const QString& raw, QStringList& saved) {
        QObject::connect(&defaults, &UserDefaults::valueChanged, [this, raw, &saved](const QString& key) {
            if (key == QLatin1String(AIPreferencesStore::optionsKey)) saved << storedOption(raw).value_or(u("?"));
        });
    }
    std::optional<QString> storedOption(const QString& raw) const {
        const auto map = defaults.dictionaryValue(QLatin1String(AIPreferencesStore::optionsKey));
        if (!map) return std::nullopt;
        const auto it = map->find(raw);
        if (it == map->end()) return std::nullopt;
        return it->second.toString();
    }

    QTemporaryDir dir;
    DiskFailingDefaults defaults;
    test::AppModelWorld app;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<UserDefaults> usageDefaults = makeMemoryUserDefaults(QStringLiteral("usage"));
    std::unique_ptr<LibraryUsageStore> usage = LibraryUsageStore::overDefaults(*usageDefaults);
    FakeClock clock;
    QPoint pointer{-1000, -1000};
    bool ownDrag = true;
    std::unique_ptr<EditingToolsWorkspace> ws;
    std::unique_ptr<EditingToolContents> list;
    EditingDragBoundary* boundary = nullptr;
    std::unique_ptr<QPushButton> folderRow;
};

// Types each character as its own key press, as a keyboard would.
void typeInto(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

const QString kNoHost = u("LibreOffice Writer 연결을 사용할 수 없습니다.");

TEST(EditingToolCards, TheLocalHeaderRunsTheToolButNotWithinAMomentAfterADrag) {
    Screen s;
    LocalToolCard* card = s.local(L::collapseSpaces);
    ASSERT_TRUE(card);
    card->runButton()->click();
    EXPECT_EQ(s.model->status(), kNoHost);

    s.model->setStatus(QString());
    EditingDragProvider provider = s.workspace().beginToolDrag(card->item());
    ASSERT_FALSE(provider.isEmpty());
    card->runButton()->click();  // during the drag
    s.workspace().dragSession().finish();
    s.clock.advance(0.2);
    card->runButton()->click();  // 0.2 s after it ended
    EXPECT_EQ(s.model->status(), QString());
    s.clock.advance(0.2);
    card->runButton()->click();  // 0.4 s after
    EXPECT_EQ(s.model->status(), kNoHost);
}

TEST(EditingToolCards, TheLocalCardShowsItsTextsSampleAndMenuName) {
    Screen s;
    s.model->setEditingToolNames({{u("local.collapseSpaces"), u("공백 한 칸으로")}});
    s.model->setEditingToolDetails({{u("local.collapseSpaces"), u("두 칸 이상을 한 칸으로")}});
    LocalToolCard* card = s.local(L::collapseSpaces);
    EXPECT_EQ(card->runButton()->shownName(), u("공백 한 칸으로"));
    EXPECT_EQ(card->runButton()->toolTip(), u("두 칸 이상을 한 칸으로"));
    EXPECT_EQ(card->menuButton()->accessibleName(), u("공백 한 칸으로 도구 관리"));
    EXPECT_EQ(LocalToolCard::symbolFor(L::collapseSpaces), u("character"));
    EXPECT_EQ(LocalToolCard::symbolFor(L::joinLines), u("paragraphsign"));
    EXPECT_EQ(LocalToolCard::symbolFor(L::auditBibleReferences), u("text.book.closed"));
    // The sample as the catalogue writes it, its "v" for a space unchanged.
    QStringList texts;
    for (auto* label : card->findChildren<QLabel*>())
        if (label->textFormat() == Qt::PlainText) texts << label->text();
    EXPECT_TRUE(texts.contains(u("작업 전")));
    EXPECT_TRUE(texts.contains(u("작업 후")));
    EXPECT_TRUE(texts.contains(example(L::collapseSpaces).before));
    EXPECT_TRUE(example(L::collapseSpaces).before.contains(u'v'));
    // The rename sheet is filled with the shown texts.
    QMenu* menu = card->buildMenu();
    QAction* rename = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == u("이름·설명 변경")) rename = a;
    ASSERT_TRUE(rename);
    rename->trigger();
    EXPECT_EQ(s.workspace().renameTool, ToolRenameTarget{L::collapseSpaces});
    EXPECT_EQ(s.workspace().renameToolName, u("공백 한 칸으로"));
    EXPECT_EQ(s.workspace().renameToolDetail, u("두 칸 이상을 한 칸으로"));
}

QStringList actionTexts(const QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? u("—") : a->text() + (a->isEnabled() ? "" : " (꺼짐)"));
    return out;
}

TEST(EditingToolCards, MenusMoveWithinTheSavedLayoutAndListTheOtherFolders) {
    Screen s;
    EXPECT_EQ(actionTexts(s.local(L::collapseSpaces)->buildMenu()),
              (QStringList{u("위로 이동 (꺼짐)"), u("아래로 이동"), u("—"), u("다른 폴더로 이동"), u("이름·설명 변경")}));
    // The AI tools count among themselves: polish is first even though local tools stand before it.
    QMenu* menu = s.ai(A::polish)->buildMenu();
    EXPECT_EQ(actionTexts(menu), (QStringList{u("위로 이동 (꺼짐)"), u("아래로 이동"), u("—"), u("프롬프트 수정"), u("—"),
                                              u("다른 폴더로 이동"), u("이름·설명 변경")}));
    EXPECT_EQ(actionTexts(menu->actions()[5]->menu()), (QStringList{u("번역과 요청"), u("빈 폴더")}));
    EXPECT_EQ(s.ai(A::polish)->menuButton()->accessibleName(), u("윤문 AI 도구 관리"));

    // While a drag preview shows another order, the menu answers for the saved one.
    EditingDragProvider provider = s.workspace().beginToolDrag(s.local(L::collapseSpaces)->item());
    s.workspace().dragSession().hoverOver(u("local:trimLines"));
    EXPECT_EQ(s.shownIDs().mid(0, 2), (QStringList{u("local:trimLines"), u("local:collapseSpaces")}));
    EXPECT_FALSE(s.workspace().canMoveLocalTool(L::collapseSpaces, kA, ReorderDirection::up));
    s.workspace().dragSession().finish();

    // A move while busy is ignored; otherwise the tool moves and the focus follows next turn.
    s.model->setIsBusy(true);
    s.workspace().moveLocalTool(L::collapseSpaces, kA, ReorderDirection::down);
    ASSERT_GE(std::size_t(s.model->editingToolLayout().folders.size()), 3u);
    EXPECT_EQ(s.model->editingToolLayout().folders[0].tools, (std::vector<L>{L::collapseSpaces, L::trimLines}));
    s.model->setIsBusy(false);
    s.workspace().moveAITool(A::polish, kA, ReorderDirection::down);
    EXPECT_EQ(s.model->editingToolLayout().folders[0].aiTools, (std::vector<A>{A::titles, A::polish}));
    EXPECT_FALSE(s.workspace().keyboardAITool);
    ASSERT_TRUE(test::deliverQueued());
    EXPECT_EQ(s.workspace().keyboardAITool, A::polish);
    EXPECT_EQ(s.workspace().accessibilityAITool, A::polish);

    // "다른 폴더로 이동" moves the tool to the chosen folder.
    s.ai(A::titles)->buildMenu()->actions()[5]->menu()->actions()[1]->trigger();
    EXPECT_EQ(s.model->editingToolLayout().folders[2].aiTools, (std::vector<A>{A::titles}));
    // "프롬프트 수정" names the tool whose prompt sheet opens.
    s.ai(A::polish)->buildMenu()->actions()[3]->trigger();
    EXPECT_EQ(s.workspace().configuredAITool, A::polish);
}

TEST(EditingToolCards, ModeToolsShowTwoButtonsAndTheOthersOneRun) {
    Screen s;
    const auto texts = [](AIToolCard* card) {
        QStringList out;
        for (auto* b : card->runButtons()) out << b->text();
        return out;
    };
    EXPECT_EQ(texts(s.ai(A::polish)), (QStringList{u("전체 수정 제안"), u("괄호로 수정사항 제안")}));
    EXPECT_EQ(texts(s.ai(A::titles)), QStringList{u("실행")});
    // The two share the row equally.
    auto buttons = s.ai(A::polish)->runButtons();
    EXPECT_NEAR(buttons[0]->width(), buttons[1]->width(), 1);
    EXPECT_FALSE(s.ai(A::polish)->busyIndicator());

    // A run button starts the run (the free request refuses while it is empty).
    s.showFolder(kB);
    s.ai(A::custom)->runButtons()[0]->click();
    EXPECT_EQ(s.model->status(), u("직접 요청 내용을 입력해 주세요."));
    // The header never runs.
    s.model->setStatus(QString());
    s.ai(A::custom)->optionsButton()->click();
    EXPECT_EQ(s.model->status(), QString());
}

TEST(EditingToolCards, BusyDisablesEveryRunButtonAndRunShowsTheIndicator) {
    Screen s;
    s.model->setIsBusy(true);
    for (A tool : {A::polish, A::titles}) {
        AIToolCard* card = s.ai(tool);
        for (auto* b : card->runButtons()) EXPECT_FALSE(b->isEnabled()) << rawValue(tool).toStdString();
        EXPECT_TRUE(card->optionsButton()->isEnabled());
        EXPECT_TRUE(card->star()->isEnabled());
        EXPECT_TRUE(card->menuButton()->isEnabled());
    }
    EXPECT_FALSE(s.local(L::trimLines)->runButton()->isEnabled());
    AIToolCard* titles = s.ai(A::titles);
    EXPECT_TRUE(titles->busyIndicator()->isVisible());
    ASSERT_FALSE(titles->runButtons().empty());
    EXPECT_EQ(titles->runButtons()[0]->text(), QString());
    EXPECT_EQ(titles->runButtons()[0]->accessibleName(), u("실행"));
    s.model->setIsBusy(false);
    EXPECT_FALSE(titles->busyIndicator()->isVisible());
    EXPECT_EQ(titles->runButtons()[0]->text(), u("실행"));
    EXPECT_TRUE(titles->runButtons()[0]->isEnabled());
}

TEST(EditingToolCards, OpeningOneAICardClosesTheOther) {
    Screen s;
    AIToolCard* polish = s.ai(A::polish);
    AIToolCard* titles = s.ai(A::titles);
    const double closedHeight = polish->height();
    EXPECT_EQ(polish->optionsButton()->accessibleDescription(), u("옵션 접힘"));
    polish->optionsButton()->click();
    EXPECT_TRUE(polish->isOpen());
    EXPECT_EQ(polish->optionsButton()->accessibleDescription(), u("옵션 펼쳐짐"));
    ASSERT_TRUE(polish->optionControl());
    EXPECT_GT(polish->height(), closedHeight);
    titles->optionsButton()->click();
    EXPECT_FALSE(polish->isOpen());
    EXPECT_EQ(polish->optionsButton()->accessibleDescription(), u("옵션 접힘"));
    EXPECT_FALSE(polish->optionControl());
    EXPECT_TRUE(titles->isOpen());
    titles->optionsButton()->click();
    EXPECT_FALSE(s.workspace().expandedAIOptionTool());
}

TEST(EditingToolCards, TheTranslationLanguageFieldShowsOnlyForItsChoiceAndKeepsTheText) {
    Screen s;
    s.showFolder(kB);
    AIToolCard* card = s.ai(A::translate);
    card->optionsButton()->click();
    AIOptionControl* options = card->optionControl();
    ASSERT_TRUE(options && options->picker() && options->languageField());
    EXPECT_EQ(options->picker()->currentText(), defaultOption(A::translate));
    EXPECT_FALSE(options->languageField()->isVisibleTo(card));
    const auto choose = [&](const QString& text) {
        const int i = options->picker()->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        options->picker()->setCurrentIndex(i);
        emit options->picker()->activated(i);
    };
    ASSERT_TRUE(test::deliverQueued());
    const int closedFieldHeight = card->height();
    choose(u("직접 입력"));
    EXPECT_TRUE(options->languageField()->isVisibleTo(card));
    EXPECT_EQ(options->languageField()->placeholderText(), u("번역할 언어"));
    // The card grows to hold the field.
    ASSERT_TRUE(test::deliverQueued());
    EXPECT_GE(card->height(), closedFieldHeight + options->languageField()->sizeHint().height());
    typeInto(options->languageField(), u("스와힐리어"));
    EXPECT_EQ(s.model->aiCustomTranslationLanguage(), u("스와힐리어"));
    EXPECT_EQ(s.storedOption(u("번역")), u("직접 입력"));
    choose(u("영어"));
    EXPECT_FALSE(options->languageField()->isVisibleTo(card));
    EXPECT_EQ(s.storedOption(u("번역")), u("영어"));
    choose(u("직접 입력"));
    EXPECT_TRUE(options->languageField()->isVisibleTo(card));
    EXPECT_EQ(options->languageField()->text(), u("스와힐리어"));
    EXPECT_EQ(s.model->aiCustomTranslationLanguage(), u("스와힐리어"));
}

TEST(EditingToolCards, EveryKeystrokeOfTheFreeRequestIsSavedAndAFailedSaveSaysSo) {
    Screen s;
    s.showFolder(kB);
    AIToolCard* card = s.ai(A::custom);
    card->optionsButton()->click();
    QLineEdit* field = card->optionControl()->requestField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(field->placeholderText(), u("원하는 작업을 구체적으로 입력"));
    const QString ready = s.model->status();
    QStringList saved;
    s.recordSavedOption(u("AI에게 직접 요청"), saved);
    typeInto(field, u("요약"));
    EXPECT_EQ(saved, (QStringList{u("요"), u("요약")}));
    EXPECT_EQ(s.model->aiOptions().at(A::custom), u("요약"));
    EXPECT_EQ(s.model->status(), ready);

    s.defaults.diskFails = true;
    typeInto(field, u("해"));
    EXPECT_EQ(s.model->status(),
              u("설정을 저장하지 못했습니다. 이번 실행에서만 적용됩니다. 저장 위치의 접근 권한을 확인해 주세요."));
    EXPECT_EQ(s.model->aiOptions().at(A::custom), u("요약해"));  // it still holds for this run
}

// Text set without typing (as AT-SPI sets it) is saved like typed text; the control's own echo
// of a change made elsewhere is shown and not saved again.
TEST(EditingToolCards, OptionTextSetWithoutTypingIsSavedAndTheEchoIsNot) {
    Screen s;
    s.showFolder(kB);
    AIToolCard* card = s.ai(A::custom);
    card->optionsButton()->click();
    QLineEdit* field = card->optionControl()->requestField();
    ASSERT_TRUE(field);
    QStringList saved;
    s.recordSavedOption(u("AI에게 직접 요청"), saved);
    ASSERT_TRUE(test::setTextAsAssistiveTool(field, u("세 문장으로 요약")));
    EXPECT_EQ(saved, QStringList{u("세 문장으로 요약")});
    EXPECT_EQ(s.model->aiOptions().at(A::custom), u("세 문장으로 요약"));
    AIToolTextMap options = s.model->aiOptions();
    options[A::custom] = u("두 문장으로");
    s.model->setAiOptions(options);
    EXPECT_EQ(field->text(), u("두 문장으로"));
    EXPECT_EQ(saved, QStringList{u("세 문장으로 요약")});

    AIToolCard* translate = s.ai(A::translate);
    translate->optionsButton()->click();
    QLineEdit* language = translate->optionControl()->languageField();
    ASSERT_TRUE(language);
    ASSERT_TRUE(test::setTextAsAssistiveTool(language, u("라틴어")));
    EXPECT_EQ(s.model->aiCustomTranslationLanguage(), u("라틴어"));
}

TEST(EditingToolCards, TheStarTogglesTheToolsFavouriteUnderItsUsageID) {
    Screen s;
    s.showFolder(kB);
    EditingToolFavoriteStar* star = s.ai(A::translate)->star();
    EXPECT_EQ(star->accessibleName(), u("즐겨찾기 추가"));
    EXPECT_EQ(star->toolTip(), u("즐겨찾기 추가"));
    star->click();
    EXPECT_EQ(s.usage->favoriteToolIDs(), QSet<QString>{u("ai:번역")});
    EXPECT_EQ(star->accessibleName(), u("즐겨찾기 해제"));
    EXPECT_EQ(star->toolTip(), u("즐겨찾기 해제"));
    s.local(L::joinLines)->star()->click();
    EXPECT_EQ(s.usage->favoriteToolIDs(), (QSet<QString>{u("ai:번역"), u("local:joinLines")}));
    star->click();
    EXPECT_EQ(s.usage->favoriteToolIDs(), QSet<QString>{u("local:joinLines")});
}

// A drag event as the system would send it to a widget.
struct SyntheticDrag {
    QMimeData data;
    Qt::DropActions offered = Qt::MoveAction;
    explicit SyntheticDrag(bool privateType = true) {
        if (privateType) data.setData(EditingDragSession::typeIdentifier(), "token");
        else data.setText(u("남의 글"));
    }
    std::pair<bool, Qt::DropAction> enter(QWidget* w) {
        QDragEnterEvent e(w->rect().center(), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        return {e.isAccepted(), e.dropAction()};
    }
    bool drop(QWidget* w) {
        QDropEvent e(QPointF(w->rect().center()), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        return e.isAccepted();
    }
};

TEST(EditingToolCards, DropTargetsTakeOnlyOwnDragsOfThePrivateTypeAndPassTheRestOn) {
    Screen s;
    auto& session = s.workspace().dragSession();
    const auto start = [&] {
        session.finish();
        return s.workspace().beginToolDrag(s.local(L::collapseSpaces)->item());
    };
    const struct {
        const char* what;
        bool own, privateType;
        Qt::DropActions offered;
        bool accepted;
        Qt::DropAction action;
        QStringList shown;
    } cases[] = {
        {"own drag", true, true, Qt::MoveAction | Qt::CopyAction, true, Qt::MoveAction, {u("local:trimLines"), u("local:collapseSpaces")}},
        {"copy only", true, true, Qt::CopyAction, true, Qt::CopyAction, {u("local:trimLines"), u("local:collapseSpaces")}},
        {"another program's drag", false, true, Qt::MoveAction, false, Qt::MoveAction, {u("local:collapseSpaces"), u("local:trimLines")}},
        {"another type", true, false, Qt::MoveAction, false, Qt::MoveAction, {u("local:collapseSpaces"), u("local:trimLines")}},
        {"neither move nor copy", true, true, Qt::LinkAction, false, Qt::LinkAction, {u("local:collapseSpaces"), u("local:trimLines")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditingDragProvider provider = start();
        s.ownDrag = c.own;
        SyntheticDrag drag(c.privateType);
        drag.offered = c.offered;
        const auto [accepted, action] = drag.enter(s.local(L::trimLines));
        EXPECT_EQ(accepted, c.accepted);
        if (accepted) { EXPECT_EQ(action, c.action); }
        EXPECT_EQ(s.shownIDs().mid(0, 2), c.shown);
    }
    session.finish();
    s.ownDrag = true;

    // A card that takes no part (an AI card in a local drag) hands the drag to the list.
    {
        EditingDragProvider provider = start();
        session.hoverOver(u("local:trimLines"));
        SyntheticDrag drag;
        EXPECT_TRUE(drag.enter(s.ai(A::polish)).first);  // taken by the container
        EXPECT_EQ(s.shownIDs().mid(0, 2), (QStringList{u("local:trimLines"), u("local:collapseSpaces")}));
        EXPECT_TRUE(session.source());
    }
    // Entering the other card and dropping there reorders the saved layout and ends the drag.
    session.finish();
    s.clock.advance(1);
    {
        EditingDragProvider provider = start();
        SyntheticDrag drag;
        ASSERT_TRUE(drag.enter(s.local(L::trimLines)).first);
        EXPECT_TRUE(drag.drop(s.local(L::trimLines)));
        EXPECT_EQ(s.model->editingToolLayout().folders[0].tools, (std::vector<L>{L::trimLines, L::collapseSpaces}));
        EXPECT_FALSE(session.source());
    }
    // A tool dropped on a folder row moves into that folder.
    {
        EditingDragProvider provider = start();
        SyntheticDrag drag;
        QPushButton* folderRow = s.folderRow.get();
        for (auto* target : folderRow->findChildren<EditingNativeDropTarget*>(Qt::FindDirectChildrenOnly))
            target->isOwnDrag = [](const QDropEvent*) { return true; };
        ASSERT_TRUE(drag.enter(folderRow).first);
        EXPECT_EQ(session.destinationFolder(), kC);
        EXPECT_TRUE(drag.drop(folderRow));
        EXPECT_EQ(s.model->editingToolLayout().folders[2].tools, (std::vector<L>{L::collapseSpaces}));
    }
}

TEST(EditingToolCards, AutoScrollAndBoundaryRunOnlyDuringADragAndScrollAtTheEdge) {
    Screen s;
    ASSERT_TRUE(s.resizeList(QSize(720, 300)));
    EditingDragAutoScroll* scroll = s.list->autoScroll();
    EXPECT_FALSE(scroll->isActive());
    EXPECT_FALSE(s.boundary->isActive());
    EditingDragProvider provider = s.workspace().beginToolDrag(s.local(L::collapseSpaces)->item());
    EXPECT_TRUE(scroll->isActive());
    EXPECT_TRUE(s.boundary->isActive());
    EXPECT_EQ(scroll->observedScrollArea(), s.list->scrollArea());

    QWidget* viewport = s.list->scrollArea()->viewport();
    QScrollBar* bar = s.list->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 40) << "the four cards must not fit in 300 points";
    // At the bottom edge: 540 points per second, 0.05 s → 27.
    s.pointer = viewport->mapToGlobal(QPoint(100, viewport->height() - 1));
    s.clock.advance(0.0625);
    scroll->tick();
    // One point above the bottom edge: (1 − 1/54) × 540 × 0.0625 = 33.125 points.
    EXPECT_EQ(bar->value(), 33);
    // Outside the visible area nothing scrolls.
    s.pointer = viewport->mapToGlobal(QPoint(100, viewport->height() + 5));
    s.clock.advance(0.05);
    scroll->tick();
    EXPECT_EQ(bar->value(), 33);

    // The pointer outside the workspace: the preview goes back to the original order.
    s.workspace().dragSession().hoverOver(u("local:trimLines"));
    EXPECT_EQ(s.shownIDs().mid(0, 2), (QStringList{u("local:trimLines"), u("local:collapseSpaces")}));
    s.pointer = s.list->mapToGlobal(QPoint(-50, 10));
    s.boundary->tick();
    EXPECT_EQ(s.shownIDs().mid(0, 2), (QStringList{u("local:collapseSpaces"), u("local:trimLines")}));

    s.workspace().dragSession().finish();
    EXPECT_FALSE(scroll->isActive());
    EXPECT_FALSE(s.boundary->isActive());
    // Hidden, nothing runs even during a drag.
    s.list->hide();
    EditingDragProvider again = s.workspace().beginToolDrag(s.local(L::collapseSpaces)->item());
    EXPECT_FALSE(scroll->isActive());
    EXPECT_FALSE(s.boundary->isActive());
}

TEST(EditingToolCards, AShortListNeverScrolls) {
    Screen s;
    s.showFolder(kB);  // three cards side by side, in a window that fits on any screen
    ASSERT_TRUE(s.resizeList(QSize(1200, 800)));
    QScrollBar* bar = s.list->scrollArea()->verticalScrollBar();
    EXPECT_EQ(bar->maximum(), 0);
    EditingDragProvider provider = s.workspace().beginToolDrag(s.local(L::joinLines)->item());
    QWidget* viewport = s.list->scrollArea()->viewport();
    s.pointer = viewport->mapToGlobal(QPoint(100, viewport->height() - 1));
    s.clock.advance(0.05);
    s.list->autoScroll()->tick();
    EXPECT_EQ(bar->value(), 0);
}

}  // namespace
}  // namespace qm
