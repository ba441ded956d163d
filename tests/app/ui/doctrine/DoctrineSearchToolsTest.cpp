// The reader's search switch, search field and memo entry as an assistive technology drives
// them: text set without typing searches, the switches' accessible actions open what a click
// opens and say whether they are on.
#include "OfficialDoctrineFixture.h"
#include "app/ui/doctrine/ScrivelDoctrineMemoArea.h"
#include "app/ui/doctrine/ScrivelDoctrineSearchTools.h"
#include "doctrine/ScrivelOfficialDoctrineLibrary.h"
#include "doctrine/ScrivelOfficialDoctrineReaderModel.h"
#include "platform/testing/MemoryUserDefaults.h"
#include "platform/testing/TemporaryResourceBundle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include "AssistiveText.h"
#include "TestSupport.h"

namespace qm {
namespace {

using test::runAccessibleAction;
using test::setTextAsAssistiveTool;

// Tests the reader's search and memo widgets against a real reader model, built over a small
// doctrine document in a temporary bundle. SearchToolsReader writes that document, then makes the
// library and the model, and each test puts one widget on top. Input enters through accessibility
// calls, clicks or setText(), passes into the model, and is checked both there and in the widget.
// The widgets are not refreshed by hand here, so they must follow the model by themselves.
struct SearchToolsReader {
    TemporaryResourceBundle bundle{QStringLiteral("reader-tools")};
    std::unique_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::unique_ptr<ScrivelOfficialDoctrineLibrary> library;
    // Declared last so that it is destroyed first: it was given references to the library and the
    // defaults, which have to outlive it.
    std::unique_ptr<ScrivelOfficialDoctrineReaderModel> model;

    SearchToolsReader() {
        auto f = test::OfficialFixture::complete(QStringLiteral("본문"));
        // The match counts below come from these two bodies: the first word appears twice here and
        // once in the other article, giving 3, and the second word appears once. The filler body
        // contains neither.
        f.articles[3].body = q(u"당회와 당회");
        f.articles[12].body = q(u"당회 총회");
        // Written before the library is made, so the document is in place whenever the library
        // first reads it.
        bundle.write(QStringLiteral("Resources/Doctrine/official-doctrine-2025.json"), f.bytes());
        library = std::make_unique<ScrivelOfficialDoctrineLibrary>(
            bundle.bundle(), bundle.rootPath() + QStringLiteral("/backup"),
            ScrivelOfficialDoctrineLibrary::Environment{std::make_shared<test::FakePackResources>(), {}});
        model = std::make_unique<ScrivelOfficialDoctrineReaderModel>(*library, *defaults);
    }
};

TEST(DoctrineSearchTools, TextSetWithoutTypingSearchesAndClearingEmptiesTheCounter) {
    SearchToolsReader r;
    // The search field belongs to the open search, so the model is switched to it before the tools
    // are built.
    r.model->setShowsSearch(true);
    ScrivelDoctrineSearchTools tools(*r.model);
    EXPECT_EQ(tools.counter()->text(), q(u"0개"));
    ASSERT_TRUE(setTextAsAssistiveTool(tools.field(), q(u"당회")));
    EXPECT_EQ(r.model->query(), q(u"당회"));
    // The counter shows the current match, counted from 1, and the total. A new query starts again
    // at the first match, so after stepping to 2 of 3 the next word shows 1 of 1.
    EXPECT_EQ(tools.counter()->text(), QStringLiteral("1 / 3"));
    EXPECT_TRUE(tools.nextButton()->isEnabled());
    tools.nextButton()->click();
    EXPECT_EQ(tools.counter()->text(), QStringLiteral("2 / 3"));
    // A paste or a program's setText is a change like any other.
    tools.field()->setText(q(u"총회"));
    EXPECT_EQ(tools.counter()->text(), QStringLiteral("1 / 1"));
    // An empty query means no search: the counter goes back to zero and there is nothing to step
    // to.
    ASSERT_TRUE(setTextAsAssistiveTool(tools.field(), QString()));
    EXPECT_EQ(tools.counter()->text(), q(u"0개"));
    EXPECT_FALSE(tools.nextButton()->isEnabled());
}

TEST(DoctrineSearchTools, SwitchesActAsAClickAndShowTheirState) {
    SearchToolsReader r;
    ScrivelDoctrineSearchTools tools(*r.model);
    const struct {
        QPushButton* button;
        QString action;
        // The states expected after the row's action. They build on the rows before: search on,
        // memos on, search off, memos off. Each switch is thus turned on by one kind of action and
        // off by the other, and must leave its neighbour alone.
        bool search, memos;
    } rows[] = {
        {tools.searchToggle(), QAccessibleActionInterface::toggleAction(), true, false},
        {tools.memoToggle(), QAccessibleActionInterface::pressAction(), true, true},
        {tools.searchToggle(), QAccessibleActionInterface::pressAction(), false, true},
        {tools.memoToggle(), QAccessibleActionInterface::toggleAction(), false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button->text().toStdString() + " " + row.action.toStdString());
        ASSERT_TRUE(runAccessibleAction(row.button, row.action));
        EXPECT_EQ(r.model->showsSearch(), row.search);
        EXPECT_EQ(r.model->showsMemos(), row.memos);
        EXPECT_EQ(tools.field()->isVisibleTo(&tools), row.search);
        EXPECT_EQ(tools.searchToggle()->isChecked(), row.search);
        EXPECT_EQ(tools.memoToggle()->isChecked(), row.memos);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(row.button);
        EXPECT_EQ(iface->role(), QAccessible::Button);
        // A screen reader takes the on or off state from here, so it must agree with the model for
        // the switch just used.
        EXPECT_EQ(bool(iface->state().checked), row.button == tools.searchToggle() ? row.search : row.memos);
    }
}

TEST(DoctrineMemoArea, ANameSetWithoutTypingCanBeAdded) {
    SearchToolsReader r;
    ScrivelDoctrineMemoArea area(*r.model);
    area.addButton()->click();
    QPushButton* confirm = nullptr;
    // The confirm button is picked out by its text among the area's buttons.
    for (auto* b : area.findChildren<QPushButton*>())
        if (b->text() == q(u"추가")) confirm = b;
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(confirm->isEnabled());
    // Taken first because the list need not start empty; the new name is expected at its end.
    const QStringList before = r.model->memoKeywords();
    ASSERT_TRUE(setTextAsAssistiveTool(area.draftField(), q(u"교회학교")));
    EXPECT_TRUE(confirm->isEnabled());
    confirm->click();
    EXPECT_EQ(r.model->memoKeywords(), before + QStringList{q(u"교회학교")});
    EXPECT_NE(area.keywordButton(q(u"교회학교")), nullptr);
    EXPECT_EQ(area.draftField()->text(), QString());
}

}  // namespace
}  // namespace qm
