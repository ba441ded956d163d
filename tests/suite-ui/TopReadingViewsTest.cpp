// Which buttons the two reading views show, and which are enabled, for every state and every
// combination of supplied actions; what each state writes; the passage area's limits.
#include "suite-ui/VantorTopReadingCompactView.h"
#include "suite-ui/VantorTopReadingView.h"
#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {

using Snapshot = VantorTopReadingSnapshot;

// One flag sets both "choose another" and "open full", which is enough here because the policy
// tests cover the flags separately. The captions are optionals so that a test can pass an empty
// string, which the views treat differently from a filled one.
VantorTopReadingContent viewsContent(const QString& text, bool flags, std::optional<QString> reference = QStringLiteral("요한복음 3:16"),
                                     std::optional<QString> name = QStringLiteral("개역한글")) {
    return VantorTopReadingContent(QStringLiteral("개역한글"), QStringLiteral("오늘의 말씀"), QStringLiteral("p"),
                                   QStringLiteral("f"), flags, flags, text, reference, name, 15);
}

// "absent", or whether the button is enabled.
std::string button(const QWidget& view, const char* objectName) {
    // findChild searches the whole object tree by object name, so the views need not be shown and
    // the button may sit in any nested container. Renaming a button in a view therefore turns its
    // result into "absent".
    auto* b = view.findChild<QPushButton*>(QString::fromLatin1(objectName));
    if (!b) return "absent";
    return b->isEnabled() ? "enabled" : "disabled";
}

// Says which callbacks a row supplies. openUnavailable reaches only the compact view, as the full
// view's constructor takes no such action.
struct Actions {
    bool choose, open, retry, openUnavailable;
};

}  // namespace

TEST(TopReadingViews, ButtonMatrix) {
    struct Row {
        const char* name;
        Snapshot snapshot;
        Actions actions;
        // full view: choose, open, retry; compact: choose, open, retry
        std::string fullChoose, fullOpen, fullRetry, compactChoose, compactOpen, compactRetry;
    };
    // Three ready snapshots separate the reasons for a disabled button: the first allows both
    // actions, the second withdraws both flags, and the third keeps the flags but has only white
    // space as its passage.
    const Snapshot readyOffered = Snapshot::ready(viewsContent(QStringLiteral("항상 기뻐하라"), true));
    const Snapshot readyNotOffered = Snapshot::ready(viewsContent(QStringLiteral("항상 기뻐하라"), false));
    const Snapshot readyBlank = Snapshot::ready(viewsContent(QStringLiteral(" \n "), true));
    const Snapshot failed = Snapshot::failed(QStringLiteral("실패"));
    const Snapshot unavailable = Snapshot::unavailable(QStringLiteral("없음"));
    // In the ready state a button that cannot act stays visible but disabled, whether the cause is
    // a missing callback, a flag or blank text. In the other states a button without a callback is
    // left out altogether. Retry appears only for a failed reading, and "preparing" shows no
    // buttons even when every callback is supplied.
    const std::vector<Row> rows{
        {"ready, offered, all actions", readyOffered, {true, true, true, true}, "enabled", "enabled", "absent", "enabled", "enabled", "absent"},
        {"ready, offered, no choose action", readyOffered, {false, true, true, true}, "disabled", "enabled", "absent", "disabled", "enabled", "absent"},
        {"ready, offered, no open action", readyOffered, {true, false, false, false}, "enabled", "disabled", "absent", "enabled", "disabled", "absent"},
        {"ready, offered, no actions", readyOffered, {false, false, false, false}, "disabled", "disabled", "absent", "disabled", "disabled", "absent"},
        {"ready, not offered, all actions", readyNotOffered, {true, true, true, true}, "disabled", "disabled", "absent", "disabled", "disabled", "absent"},
        {"ready, blank text, all actions", readyBlank, {true, true, true, true}, "disabled", "disabled", "absent", "disabled", "disabled", "absent"},
        {"failed with retry", failed, {true, true, true, true}, "absent", "absent", "enabled", "absent", "absent", "enabled"},
        {"failed without retry", failed, {true, true, false, true}, "absent", "absent", "absent", "absent", "absent", "absent"},
        // The compact "전체 읽기" of an unavailable reading is never disabled.
        {"unavailable with its open action", unavailable, {true, true, true, true}, "absent", "absent", "absent", "absent", "enabled", "absent"},
        {"unavailable without it", unavailable, {true, true, true, false}, "absent", "absent", "absent", "absent", "absent", "absent"},
        {"preparing", Snapshot::preparing(), {true, true, true, true}, "absent", "absent", "absent", "absent", "absent", "absent"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // An action that is not supplied is an empty std::function, not one that does nothing: the
        // views tell the two apart by whether the function holds a target. The supplied one has an
        // empty body because this test never clicks.
        const auto act = [](bool on) { return on ? std::function<void()>([] {}) : std::function<void()>(); };
        VantorTopReadingView full(r.snapshot, act(r.actions.choose), act(r.actions.open), act(r.actions.retry));
        EXPECT_EQ(button(full, "vantor.topReading.chooseAnother"), r.fullChoose);
        EXPECT_EQ(button(full, "vantor.topReading.openFullReading"), r.fullOpen);
        EXPECT_EQ(button(full, "vantor.topReading.retry"), r.fullRetry);
        // The argument order differs from the full view: the action for an unavailable reading
        // comes before retry. All four have the same type, so swapping two of them would still
        // compile.
        VantorTopReadingCompactView compact(r.snapshot, act(r.actions.choose), act(r.actions.open),
                                            act(r.actions.openUnavailable), act(r.actions.retry));
        EXPECT_EQ(button(compact, "vantor.topReading.chooseAnother"), r.compactChoose);
        // The compact view uses one object name for both kinds of open button. For a ready reading
        // it depends on the open action; for an unavailable one it depends on openUnavailable, as
        // the two "unavailable" rows show.
        EXPECT_EQ(button(compact, "vantor.topReading.openFullReading"), r.compactOpen);
        EXPECT_EQ(button(compact, "vantor.topReading.retry"), r.compactRetry);
    }
}

// Built with only a retry, a ready compact view shows both buttons disabled.
TEST(TopReadingViews, CompactRetryOnlyInitDisablesBothButtons) {
    int retries = 0;
    // The content offers both actions and has text, so the missing callbacks are the only reason
    // left for the buttons to be disabled.
    VantorTopReadingCompactView ready(Snapshot::ready(viewsContent(QStringLiteral("가"), true)), [&] { ++retries; });
    EXPECT_EQ(button(ready, "vantor.topReading.chooseAnother"), "disabled");
    EXPECT_EQ(button(ready, "vantor.topReading.openFullReading"), "disabled");
    VantorTopReadingCompactView failed(Snapshot::failed(QStringLiteral("x")), [&] { ++retries; });
    // click() runs the connected handler at once and does nothing on a disabled button, so the
    // count of 1 proves both that retry is enabled and that the callback arrives exactly once. The
    // ready view above shares the counter but is never clicked.
    failed.findChild<QPushButton*>(QStringLiteral("vantor.topReading.retry"))->click();
    EXPECT_EQ(retries, 1);
}

TEST(TopReadingViews, ButtonsTakeFocusForActivationOnly) {
    // A ready snapshot with both callbacks gives two enabled buttons; the empty retry has no
    // effect in this state.
    VantorTopReadingView full(
        Snapshot::ready(viewsContent(QStringLiteral("가"), true)), [] {}, [] {}, {});
    for (auto* b : full.findChildren<QPushButton*>()) {
        // Qt::TabFocus lets the keyboard reach the button, while a mouse click does not move the
        // focus to it. The default policy of a push button on most platforms would also take focus
        // on a click.
        EXPECT_EQ(b->focusPolicy(), Qt::TabFocus) << b->text().toStdString();
        EXPECT_FALSE(b->accessibleDescription().isEmpty());
    }
    auto* choose = full.findChild<QPushButton*>(QStringLiteral("vantor.topReading.chooseAnother"));
    EXPECT_EQ(choose->accessibleDescription(), QStringLiteral("새로운 말씀을 선택합니다."));
}

// Texts each state writes; captions that are present but empty.
TEST(TopReadingViews, StateTexts) {
    // Collects the text of every label in the tree and skips empty ones, so the checks below
    // depend neither on object names nor on the order of the labels.
    const auto texts = [](const QWidget& w) {
        QStringList out;
        for (auto* l : w.findChildren<QLabel*>())
            if (!l->text().isEmpty()) out << l->text();
        return out;
    };
    // Built from the snapshot alone: the callbacks of the full view can be left out, and the
    // state's texts are still written.
    VantorTopReadingView failed(Snapshot::failed(QStringLiteral("자료 오류")));
    EXPECT_TRUE(texts(failed).contains(QStringLiteral("말씀을 준비하지 못했습니다")));
    EXPECT_TRUE(texts(failed).contains(QStringLiteral("자료 오류")));
    VantorTopReadingView unavailable(Snapshot::unavailable(QStringLiteral("이유")));
    EXPECT_TRUE(texts(unavailable).contains(QStringLiteral("말씀 자료를 사용할 수 없습니다")));
    VantorTopReadingView preparing(Snapshot::preparing());
    EXPECT_TRUE(texts(preparing).contains(QStringLiteral("말씀을 준비하고 있습니다…")));
    VantorTopReadingView blank(Snapshot::ready(viewsContent(QStringLiteral("  "), true)));
    // With a blank passage the view puts a notice in place of the scroll area, so exactly one of
    // the two should exist. The flags are true here, which does not bring the passage back.
    EXPECT_TRUE(blank.findChild<QLabel*>(QStringLiteral("vantor.topReading.noPassage")));
    EXPECT_FALSE(blank.findChild<QScrollArea*>());

    // Present but empty: the full view keeps an empty caption line; the compact one leaves it out.
    const Snapshot emptyCaptions = Snapshot::ready(viewsContent(QStringLiteral("가"), false, QString(), QString()));
    VantorTopReadingView full(emptyCaptions);
    ASSERT_TRUE(full.findChild<QLabel*>(QStringLiteral("vantor.topReading.reference")));
    ASSERT_TRUE(full.findChild<QLabel*>(QStringLiteral("vantor.topReading.translationName")));
    VantorTopReadingCompactView compact(emptyCaptions, {});
    auto* caption = compact.findChild<QWidget*>(QStringLiteral("vantor.topReading.caption"));
    ASSERT_TRUE(caption);
    // findChildren counts labels at any depth below the caption. With both captions empty one
    // label remains; with both filled, as in the next view, there are three, so an empty caption
    // adds no label at all.
    EXPECT_EQ(caption->findChildren<QLabel*>().size(), 1);
    VantorTopReadingCompactView full3(Snapshot::ready(viewsContent(QStringLiteral("가"), false)), {});
    EXPECT_EQ(full3.findChild<QWidget*>(QStringLiteral("vantor.topReading.caption"))->findChildren<QLabel*>().size(), 3);
    auto* passage = full3.findChild<QLabel*>(QStringLiteral("vantor.topReading.passage"));
    ASSERT_TRUE(passage);
    // The accessible name puts a spoken prefix before the passage, so a screen reader announces
    // what the text is; the visible text does not have to contain the prefix.
    EXPECT_EQ(passage->accessibleName(), QStringLiteral("말씀 본문: 가"));

    VantorTopReadingCompactView state(Snapshot::unavailable(QStringLiteral("이유")), {});
    // The accessible name of the state text is the bare reason, without the heading of the state.
    EXPECT_EQ(state.findChild<QLabel*>(QStringLiteral("vantor.topReading.stateText"))->accessibleName(), QStringLiteral("이유"));
    // stateIconName is static and needs no view, so the icon of a state can be checked without
    // building one; it answers for a ready reading too.
    EXPECT_EQ(VantorTopReadingCompactView::stateIconName(Snapshot::ready(viewsContent("가", false))), QStringLiteral("book.closed"));
    EXPECT_EQ(VantorTopReadingCompactView::stateIconName(Snapshot::failed("x")), QStringLiteral("exclamationmark.triangle"));
}

// The passage scrolls within 300 points and never takes less than 80.
TEST(TopReadingViews, PassageAreaBetween80And300) {
    QString longText;
    // Sixty lines make the text far taller than the upper limit, so the area has to scroll; the
    // one-letter text is the other extreme and has to be raised to the lower limit.
    for (int i = 0; i < 60; ++i) longText += QStringLiteral("항상 기뻐하라 쉬지 말고 기도하라 범사에 감사하라\n");
    for (const auto& [text, height] : {std::pair{QStringLiteral("가"), 80}, std::pair{longText, 300}}) {
        VantorTopReadingView view(Snapshot::ready(viewsContent(text, false)));
        auto* area = view.findChild<QScrollArea*>(QStringLiteral("vantor.topReading.passageArea"));
        ASSERT_TRUE(area);
        // Asks the area directly for its height at a width of 400, so the result does not depend
        // on showing the view or on a finished layout. Both texts land exactly on a limit: 80 for
        // "가" and 300 for the long one.
        EXPECT_EQ(area->heightForWidth(400), height);
    }
}
