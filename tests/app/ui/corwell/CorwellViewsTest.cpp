// The Corwell views offscreen over the model with the generated collection: the number
// picker, the result list and cards, the sermon card's lower area, the reader's focus
// handling and the preview window.
#include "../../CorwellWorld.h"
#include "app/ui/corwell/CorwellSearchResultCard.h"
#include "app/ui/corwell/CorwellSermonPreviewWindow.h"
#include "app/ui/corwell/CorwellSermonTextScrollView.h"
#include "app/ui/sermon/CorwellContentSearchResults.h"
#include "app/ui/sermon/CorwellInputCard.h"
#include "app/ui/sermon/CorwellNumberPicker.h"
#include "app/ui/sermon/QuickChoiceButton.h"
#include "AssistiveText.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace qm {
namespace {

using test::CorwellWorld;

// Checks Corwell widgets by changing the model of a CorwellWorld, refreshing the widget and
// reading back its children, which corwellChild finds by type and object name. Control also runs
// the other way: clicks on a child are expected to land in the model, and refresh() then brings
// the widget in line with it. Tests that search first load the sermon collection. The two reader
// tests use no model and hand text and focus straight to the text view. corwellChild returns null
// when nothing matches, and the picker test relies on that to prove that a button is gone.
template <class W> W* corwellChild(QWidget& parent, const QString& name) { return parent.findChild<W*>(name); }

// Blocks hold thirty sermons and are named by their first number, so sermon 95 belongs to the
// block starting at 91, which runs to 120. The block buttons exist before the collection is
// loaded; the sermon buttons do not.
TEST(CorwellNumberPicker, BlocksAndTheChosenSermonsBlock) {
    CorwellWorld w;
    CorwellNumberPicker picker(*w.model);
    const QString labels[] = {QStringLiteral("1~30편"), QStringLiteral("31~60편"), QStringLiteral("61~90편"),
                              QStringLiteral("91~120편"), QStringLiteral("121~150편")};
    const int starts[] = {1, 31, 61, 91, 121};
    for (int i = 0; i < 5; ++i) {
        auto* b = corwellChild<QuickChoiceButton>(picker, QStringLiteral("corwell.range.%1").arg(starts[i]));
        ASSERT_NE(b, nullptr) << starts[i];
        EXPECT_EQ(b->label(), labels[i]);
    }
    // Not loaded: an empty grid, the whole picker disabled.
    EXPECT_FALSE(picker.isEnabled());
    EXPECT_EQ(corwellChild<QuickChoiceButton>(picker, QStringLiteral("corwell.sermon.1")), nullptr);

    w.load();
    // The choice is made in the model, not by a click, so the picker has to work out the block
    // from the sermon number during refresh().
    w.model->corwell().selectCorwellQuickSermon(95);
    picker.refresh();
    EXPECT_TRUE(picker.isEnabled());
    EXPECT_TRUE(corwellChild<QuickChoiceButton>(picker, QStringLiteral("corwell.range.91"))->isSelected());
    EXPECT_FALSE(corwellChild<QuickChoiceButton>(picker, QStringLiteral("corwell.range.1"))->isSelected());
    for (int n : {91, 95, 120}) ASSERT_NE(corwellChild<QuickChoiceButton>(picker, QStringLiteral("corwell.sermon.%1").arg(n)), nullptr) << n;
    // A child released with deleteLater() can still be found by name until its deferred delete
    // event is handled. No event loop runs between these lines, so the queue is flushed by hand
    // before a button is expected to be missing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(corwellChild<QuickChoiceButton>(picker, QStringLiteral("corwell.sermon.90")), nullptr);
    EXPECT_TRUE(corwellChild<QuickChoiceButton>(picker, QStringLiteral("corwell.sermon.95"))->isSelected());
    EXPECT_FALSE(corwellChild<QuickChoiceButton>(picker, QStringLiteral("corwell.sermon.96"))->isSelected());

    // A tap on a block goes through the model.
    corwellChild<QuickChoiceButton>(picker, QStringLiteral("corwell.range.121"))->click();
    // The model is read before the picker is refreshed, which shows that the click itself reached
    // it. The grid is compared after the refresh: 150, the last of the new block, is there and
    // 120, the last of the old one, is gone.
    EXPECT_EQ(w.model->selectedCorwellQuickRangeStart(), 121);
    picker.refresh();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(corwellChild<QuickChoiceButton>(picker, QStringLiteral("corwell.sermon.150")), nullptr);
    EXPECT_EQ(corwellChild<QuickChoiceButton>(picker, QStringLiteral("corwell.sermon.120")), nullptr);

    // The collection stays loaded here, so being busy is enough on its own to disable the picker.
    w.model->setIsBusy(true);
    picker.refresh();
    EXPECT_FALSE(picker.isEnabled());
}

// The heading joins a name for the search mode with the number of results. Changing the mode alone
// swaps the name and keeps the three results, so the count must still be 3 and match the number of
// cards.
TEST(CorwellSearchResults, HeadingNamesTheModeAndTheCount) {
    CorwellWorld w;
    w.load();
    w.search(QStringLiteral("절약"));
    CorwellContentSearchResults results(*w.model, {});
    EXPECT_EQ(results.headingText(), QStringLiteral("내용 검색 · 3개 대목"));
    w.model->setCorwellSearchMode(CorwellSearchMode::meaning);
    results.refresh();
    EXPECT_EQ(results.headingText(), QStringLiteral("AI 추천 인용문 · 3개 대목"));
    EXPECT_EQ(results.findChildren<CorwellSearchResultCard*>().size(), 3);

    // A finished search without results says so.
    w.model->setCorwellSearchResults({});
    // The completed query is what tells a search that found nothing from one that was never run:
    // the result list is empty in both cases.
    w.model->setCorwellSearchCompletedQuery(QStringLiteral("우주선"));
    results.refresh();
    // The three cards from before may still be waiting for deletion, and findChildren would count
    // them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The widget is never shown, so isVisible() would be false whatever the label's state.
    // isVisibleTo() asks whether the label would appear if its parent did.
    EXPECT_TRUE(corwellChild<QLabel>(results, QStringLiteral("corwell.search.none"))->isVisibleTo(&results));
    EXPECT_TRUE(results.findChildren<CorwellSearchResultCard*>().isEmpty());
}

// Returns the first result of the given sermon. A missing one is recorded as a non-fatal failure
// and an empty result is returned, because the fatal ASSERT macros cannot be used in a function
// that returns a value.
CorwellSearchResult corwellResultOf(const CorwellWorld& w, int64_t sermon) {
    for (const auto& r : w.model->corwellSearchResults())
        if (r.sermonNumber == sermon) return r;
    ADD_FAILURE() << "no result of sermon " << sermon;
    return {};
}

// The card keeps its own preview, made of the found sentence, any context switched on by the boxes
// and a citation line. Ticking a box changes that preview; the model's quotation and selected
// sermon change when the copy button is pressed.
TEST(CorwellSearchResultCard, CheckboxesWidenThePreviewWithoutTouchingTheModel) {
    CorwellWorld w;
    w.load();
    w.search(QStringLiteral("절약"));
    const CorwellSearchResult result = corwellResultOf(w, 11);
    // The id ends the object names of the card and its children, so the same part of two different
    // cards can be told apart.
    const QString id = result.id();
    CorwellSearchResultCard card(*w.model, result, {});
    const QString sentence = QStringLiteral("절약에 관한 합성 문장이 11편 173쪽에 놓였습니다.");
    EXPECT_EQ(card.objectName(), QStringLiteral("corwell.quote.card.") + id);
    for (const char* item : {"before", "after", "output", "locate", "copy", "insert"})
        EXPECT_NE(card.findChild<QWidget*>(QStringLiteral("corwell.quote.%1.%2").arg(QLatin1String(item), id)), nullptr)
            << item;
    EXPECT_EQ(card.outputText(), sentence + QStringLiteral("\n[코웰설교 11번]"));
    auto* output = corwellChild<QLabel>(card, QStringLiteral("corwell.quote.output.") + id);
    EXPECT_EQ(output->text(), card.outputText());

    auto* before = corwellChild<QCheckBox>(card, QStringLiteral("corwell.quote.before.") + id);
    auto* after = corwellChild<QCheckBox>(card, QStringLiteral("corwell.quote.after.") + id);
    ASSERT_TRUE(before->isEnabled());
    before->setChecked(true);
    // The preceding context goes in front of the sentence, while the sentence and citation still
    // close the text. With the second box off, nothing may come between them and the end.
    EXPECT_TRUE(card.outputText().startsWith(result.context->before)) << card.outputText().toStdString();
    EXPECT_TRUE(card.outputText().endsWith(sentence + QStringLiteral("\n[코웰설교 11번]")));
    // Still empty and unselected after the tick: trying out a wider quotation must not replace
    // what the user has already chosen in the model.
    EXPECT_TRUE(w.model->corwellQuoteText().isEmpty());
    EXPECT_EQ(w.model->selectedCorwellSermonNumber(), std::nullopt);

    // Listed again with another value under the same id: both boxes off.
    after->setChecked(true);
    CorwellSearchResult rescored = result;
    // The score plays no part in the id, so the changed copy counts as the same entry with a new
    // value. The child names built from the old id stay valid for the lookups below.
    rescored.score += 1;
    card.setResult(rescored);
    EXPECT_FALSE(before->isChecked());
    EXPECT_FALSE(after->isChecked());
    EXPECT_EQ(card.outputText(), sentence + QStringLiteral("\n[코웰설교 11번]"));

    // The copy button makes it the model's quotation and copies it.
    corwellChild<QPushButton>(card, QStringLiteral("corwell.quote.copy.") + id)->click();
    // Asserted before indexing, since reading the first entry of an empty clipboard record would
    // be undefined behaviour. The copied text has no context because both boxes were cleared
    // above.
    ASSERT_EQ(w.clipboard.size(), 1u);
    EXPECT_EQ(w.clipboard[0], sentence + QStringLiteral("\n[코웰설교 11번]"));
    EXPECT_EQ(w.model->selectedCorwellSermonNumber(), 11);

    w.model->setIsBusy(true);
    card.refresh();
    auto* insert = corwellChild<QPushButton>(card, QStringLiteral("corwell.quote.insert.") + id);
    ASSERT_NE(insert, nullptr);
    // The button is disabled by the busy state but keeps its accessible name, so a screen reader
    // can still say what it is for.
    EXPECT_FALSE(insert->isEnabled());
    EXPECT_EQ(insert->accessibleName(), QStringLiteral("LibreOffice Writer에 인용"));
}

// Two separate reasons why a card has nothing to quote: the result carries no context, or the
// model has no collection loaded. The buttons that depend on the text are off in these cases, and
// the card does not offer a quotation it could not confirm.
TEST(CorwellSearchResultCard, WithoutContextOrCollection) {
    CorwellWorld w;
    w.load();
    w.search(QStringLiteral("절약"));
    CorwellSearchResult bare = corwellResultOf(w, 57);
    // Context is optional in a result. Without it there is nothing to widen with, so both boxes
    // are disabled and the output label asks for a new search.
    bare.context.reset();
    CorwellSearchResultCard noContext(*w.model, bare, {});
    const QString id = bare.id();
    EXPECT_FALSE(corwellChild<QCheckBox>(noContext, QStringLiteral("corwell.quote.before.") + id)->isEnabled());
    EXPECT_FALSE(corwellChild<QCheckBox>(noContext, QStringLiteral("corwell.quote.after.") + id)->isEnabled());
    EXPECT_EQ(corwellChild<QLabel>(noContext, QStringLiteral("corwell.quote.output.") + id)->text(),
              QStringLiteral("원문을 확인하지 못했습니다. 다시 검색해 주세요."));
    EXPECT_FALSE(corwellChild<QPushButton>(noContext, QStringLiteral("corwell.quote.locate.") + id)->isEnabled());
    // The snippet's label is looked for by its text among the card's labels. It has to stay
    // visible as content even though no confirmed quotation can be built.
    bool snippetShown = false;
    for (QLabel* l : noContext.findChildren<QLabel*>()) snippetShown |= l->text() == bare.snippet;
    EXPECT_TRUE(snippetShown);

    // The result comes from the loaded world and still has its context, so the missing collection
    // in the second world is the one thing that empties the output and disables copying.
    CorwellWorld unloaded;
    CorwellSearchResultCard card(*unloaded.model, corwellResultOf(w, 11), {});
    EXPECT_TRUE(card.outputText().isEmpty());
    EXPECT_FALSE(corwellChild<QPushButton>(card, QStringLiteral("corwell.quote.copy.") + corwellResultOf(w, 11).id())->isEnabled());
}

// The reader over a text with CR LF line ends: document positions fold each pair.
TEST(CorwellReader, FocusRows) {
    // Focus offsets count the source text, where each line end takes two units; the document uses
    // one position for it. The third line starts at source offset 10, but two pairs come before
    // it, so it is at document position 8.
    const QString text = QStringLiteral("가나다\r\n라마바\r\n사아자");  // 사아자 at 10..13
    CorwellSermonTextScrollView reader;
    reader.resize(400, 300);
    reader.show();
    const auto selected = [&] { return reader.textCursor().selectedText(); };
    // fresh() gives each focus a new id even for an equal range. The view uses that id, not the
    // range, to tell a repeated refresh from a new request.
    const auto focus = [](qsizetype location, qsizetype length) { return CorwellReadingFocus::fresh({location, length}); };

    reader.display(text, QStringLiteral("3-all"), std::nullopt);
    EXPECT_EQ(reader.toPlainText(), QStringLiteral("가나다\n라마바\n사아자"));
    EXPECT_EQ(reader.textCursor().position(), 0);

    // Kept in a variable so that the very same id can be passed again further down.
    const CorwellReadingFocus third = focus(10, 3);
    reader.display(text, QStringLiteral("3-all"), third);
    EXPECT_EQ(selected(), QStringLiteral("사아자"));  // ends exactly at the end of the text

    // The same id again: the user's own selection stays.
    QTextCursor mine(reader.document());
    mine.setPosition(1);
    reader.setTextCursor(mine);
    // A refresh repeats the focus it already had. Acting on it again would pull the user away from
    // the place they had moved to.
    reader.display(text, QStringLiteral("3-all"), third);
    EXPECT_EQ(reader.textCursor().position(), 1);
    EXPECT_TRUE(selected().isEmpty());

    // A new id on the same range acts again.
    reader.display(text, QStringLiteral("3-all"), focus(10, 3));
    EXPECT_EQ(selected(), QStringLiteral("사아자"));
    reader.display(text, QStringLiteral("3-all"), focus(5, 3));
    EXPECT_EQ(selected(), QStringLiteral("라마바"));

    // Ignored, but remembered.
    const struct {
        // In turn: the not-found marker, an empty range, a range ending at 14 in a text of 13
        // units, and a negative start.
        qsizetype location, length;
    } invalid[] = {{CorwellReadingFocus::notFound, 3}, {2, 0}, {11, 3}, {-1, 2}};
    for (const auto& row : invalid) {
        // The cursor is put back at 1 for each row, so a range that was wrongly applied would show
        // up as a moved cursor or a selection.
        reader.setTextCursor(mine);
        reader.display(text, QStringLiteral("3-all"), focus(row.location, row.length));
        EXPECT_EQ(reader.textCursor().position(), 1) << row.location << "+" << row.length;
        EXPECT_TRUE(selected().isEmpty());
    }

    // Cleared, then a new focus: applied.
    reader.display(text, QStringLiteral("3-all"), std::nullopt);
    reader.display(text, QStringLiteral("3-all"), focus(0, 3));
    EXPECT_EQ(selected(), QStringLiteral("가나다"));

    // Another sermon: the new text, at the top, nothing selected.
    QString longText;
    // Far more lines than fit in a view 300 pixels high, so the scroll bar has room to move and
    // the later checks for the top mean something.
    for (int i = 0; i < 400; ++i) longText += QStringLiteral("줄 %1\n").arg(i);
    reader.display(longText, QStringLiteral("4-all"), std::nullopt);
    // Scrolled to the end first; otherwise the next text would be at the top without the view
    // having done anything.
    reader.verticalScrollBar()->setValue(reader.verticalScrollBar()->maximum());
    reader.display(text, QStringLiteral("5-all"), std::nullopt);
    EXPECT_EQ(reader.textCursor().position(), 0);
    EXPECT_EQ(reader.verticalScrollBar()->value(), 0);
    // A new document with a focus: back to the top, then the range.
    reader.display(longText, QStringLiteral("6-all"), focus(longText.indexOf(QStringLiteral("줄 300")), 5));
    EXPECT_EQ(selected(), QStringLiteral("줄 300"));
    EXPECT_GT(reader.verticalScrollBar()->value(), 0);
}

// A document position is the source offset minus the CR LF pairs before it. Offset 6 has two pairs
// before it and gives 4. The single LF at 7 is not folded, so offset 8 gives 6, and 9, the end of
// the text, gives 7. Offsets inside a pair are not covered.
TEST(CorwellReader, DocumentPositionsFoldCrLf) {
    const QString text = QStringLiteral("a\r\nb\r\nc\nd");
    const struct {
        qsizetype offset;
        int position;
    } rows[] = {{0, 0}, {1, 1}, {3, 2}, {4, 3}, {6, 4}, {7, 5}, {8, 6}, {9, 7}};
    for (const auto& row : rows)
        EXPECT_EQ(CorwellSermonTextScrollView::documentPosition(text, row.offset), row.position) << row.offset;
}

TEST(CorwellPreviewWindow, ShowsTheSelectedSermonOrAsksForOne) {
    CorwellWorld w;
    CorwellSermonPreviewWindow window(*w.model);
    EXPECT_FALSE(window.showsSermon());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("코웰 설교 미리보기"));
    EXPECT_EQ(window.size(), QSize(840, 860));

    w.load();
    w.search(QStringLiteral("절약"));
    // Preparing the quotation also makes sermon 11 the selected one, which the lines below need:
    // without a selection there would be no full text to search.
    ASSERT_TRUE(w.model->corwell().prepareCorwellSearchQuotation(corwellResultOf(w, 11), false, false));
    // The focus a quotation placed in the full text carries.
    const QString sentence = QStringLiteral("절약에 관한 합성 문장이 11편 173쪽에 놓였습니다.");
    const qsizetype at = w.model->corwell().selectedCorwellSermon()->fullText.indexOf(sentence);
    // indexOf() gives -1 when the sentence is missing, and a focus built from that would be
    // ignored by the reader, hiding the real cause.
    ASSERT_GE(at, 0);
    w.model->setCorwellReadingFocus(CorwellReadingFocus::fresh({at, sentence.size()}));
    window.refresh();
    ASSERT_TRUE(window.showsSermon());
    EXPECT_EQ(window.reader()->textCursor().selectedText(), QStringLiteral("절약에 관한 합성 문장이 11편 173쪽에 놓였습니다."));
    EXPECT_EQ(corwellChild<QLabel>(window, QStringLiteral("corwell.preview.citation"))->text(), QStringLiteral("[코웰설교 11번]"));
    EXPECT_EQ(corwellChild<QLabel>(window, QStringLiteral("corwell.preview.status"))->text(), w.model->status());

    // With the pack removed the model has no sermon left to show, so the open window must fall
    // back to its empty state on the next refresh.
    waitFor(w.model->vantorPacks().removeVantorPack());
    window.refresh();
    EXPECT_FALSE(window.showsSermon());
}

// The lower area shows one of progress, grid, results or error, chosen from the model at each
// refresh(). The test walks through them in the order loading, loaded, searched, failed, chosen by
// number and reset.
TEST(CorwellInputCard, LowerAreaFollowsTheModel) {
    CorwellWorld w;
    // The gate is closed before loading starts and holds it there, so the progress area can be
    // seen without depending on timing. It has to be opened before waitFor(), or the wait could
    // not finish.
    w.loadGate.close();
    SermonScreenActions actions;
    CorwellInputCard card(*w.model, actions);
    Task<void> loading = w.model->vantorPacks().prepareCorwellSermons();
    card.refresh();
    EXPECT_EQ(card.lowerArea(), QStringLiteral("progress"));
    EXPECT_FALSE(corwellChild<QPushButton>(card, QStringLiteral("corwell.progress.cancel"))->isVisibleTo(&card));
    w.loadGate.open();
    waitFor(std::move(loading));
    card.refresh();
    EXPECT_EQ(card.lowerArea(), QStringLiteral("grid"));
    // Blank query: the two searches are off, the number button is not.
    EXPECT_FALSE(corwellChild<QPushButton>(card, QStringLiteral("corwell.search.content"))->isEnabled());
    EXPECT_FALSE(corwellChild<QPushButton>(card, QStringLiteral("corwell.search.meaning"))->isEnabled());
    // The number button stays usable with a blank query, unlike the two searches, which need words
    // to look for.
    EXPECT_TRUE(corwellChild<QPushButton>(card, QStringLiteral("corwell.search.number"))->isEnabled());

    w.search(QStringLiteral("절약"));
    card.refresh();
    EXPECT_EQ(card.lowerArea(), QStringLiteral("results"));
    // Any change of the query clears the results it had.
    w.model->setCorwellSearchQuery(QStringLiteral("절약 "));
    EXPECT_TRUE(w.model->corwellSearchResults().empty());
    EXPECT_EQ(w.model->corwellSearchCompletedQuery(), std::nullopt);

    // With the results gone, a message and no running load is what the card shows as an error.
    w.model->setCorwellLoadingMessage(QStringLiteral("검색하지 못했습니다."));
    card.refresh();
    EXPECT_EQ(card.lowerArea(), QStringLiteral("error"));

    // Choosing a sermon by number returns the card to the grid with the heading.
    w.search(QStringLiteral("12번"));
    card.refresh();
    EXPECT_EQ(card.lowerArea(), QStringLiteral("grid"));
    auto* summary = corwellChild<QLabel>(card, QStringLiteral("corwell.selectedSermon.summary"));
    EXPECT_TRUE(summary->isVisibleTo(&card));
    EXPECT_EQ(summary->text(), w.model->corwell().selectedCorwellSermon()->readingHeader());

    // Reset clears the query and the chosen sermon's heading together, and the status asks for a
    // number again.
    corwellChild<QToolButton>(card, QStringLiteral("corwell.search.reset"))->click();
    card.refresh();
    EXPECT_FALSE(summary->isVisibleTo(&card));
    EXPECT_TRUE(w.model->corwellSearchQuery().isEmpty());
    EXPECT_EQ(w.model->status(), QStringLiteral("코웰 설교 번호를 선택해 주세요."));
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// A query set without typing (as AT-SPI sets text) is the query: the searches open up, and a
// new text clears the results of the old one.
TEST(CorwellInputCard, AQuerySetWithoutTypingIsTheQuery) {
    CorwellWorld w;
    SermonScreenActions actions;
    CorwellInputCard card(*w.model, actions);
    waitFor(w.model->vantorPacks().prepareCorwellSermons());
    card.refresh();
    // The three widgets are looked up once and used across the refreshes below, so refresh() has
    // to update them in place and not replace them.
    auto* field = corwellChild<QLineEdit>(card, QStringLiteral("corwell.search.query"));
    auto* content = corwellChild<QPushButton>(card, QStringLiteral("corwell.search.content"));
    auto* meaning = corwellChild<QPushButton>(card, QStringLiteral("corwell.search.meaning"));
    ASSERT_TRUE(field && content && meaning);
    EXPECT_FALSE(content->isEnabled());
    // QLineEdit does not emit textEdited when a program sets its text, so a card listening for
    // that signal alone would leave the model's query blank and the searches disabled.
    ASSERT_TRUE(test::setTextAsAssistiveTool(field, QStringLiteral("절약")));
    EXPECT_EQ(w.model->corwellSearchQuery(), QStringLiteral("절약"));
    card.refresh();  // as the screen does on the query's change
    EXPECT_TRUE(content->isEnabled());
    EXPECT_TRUE(meaning->isEnabled());

    w.search(QStringLiteral("절약"));
    ASSERT_FALSE(w.model->corwellSearchResults().empty());
    ASSERT_TRUE(test::setTextAsAssistiveTool(field, QStringLiteral("절약하라")));
    // The results are gone before any refresh: the change travels from the field to the model, and
    // the model's setter clears them.
    EXPECT_TRUE(w.model->corwellSearchResults().empty());
    EXPECT_EQ(w.model->corwellSearchCompletedQuery(), std::nullopt);
    // The card's own echo of the model changes nothing.
    card.refresh();
    EXPECT_EQ(field->text(), QStringLiteral("절약하라"));
}

}  // namespace
}  // namespace qm
