// The reader screen's state without widgets, over a loaded library and memory defaults: the
// search order and counter, stepping and wrapping, blank queries, the reading size, and the
// memo keywords with their collections.
#include "OfficialDoctrineFixture.h"
#include "doctrine/ScrivelOfficialDoctrineLibrary.h"
#include "doctrine/ScrivelOfficialDoctrineReaderModel.h"
#include "platform/UserDefaults.h"
#include "platform/testing/MemoryUserDefaults.h"
#include "platform/testing/TemporaryResourceBundle.h"

#include <QSet>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include "TestSupport.h"

using namespace qm;
using qm::test::FakePackResources;
using qm::test::OfficialFixture;
using Model = ScrivelOfficialDoctrineReaderModel;

namespace {

// The tests read and write the store directly under these keys, so they must equal the model's
// own. The memo list is JSON text in a single string, the size a real number.
const QString memoKey = QStringLiteral("doctrine.reading.memoKeywords");
const QString sizeKey = QStringLiteral("doctrine.reading.textSize");

// Article positions in the file: 3, 4 and 5 make part 3, 12 is part 7, 13 part 8.
struct Reader {
    // Declaration order matters: the model is built over the library and the defaults, and members
    // are destroyed in reverse, so both outlive it.
    TemporaryResourceBundle bundle{QStringLiteral("reader")};
    std::unique_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::unique_ptr<ScrivelOfficialDoctrineLibrary> library;
    std::unique_ptr<Model> model;

    // `bodies` maps an article position, which must exist in the fixture, to its replacement text;
    // the other articles stay as the fixture made them. With `withText` false no file is written,
    // yet the library and the model are still built.
    explicit Reader(const std::map<int, QString>& bodies = {}, bool withText = true) {
        auto f = OfficialFixture::complete(QStringLiteral("본문"));
        for (const auto& [n, body] : bodies) f.articles[size_t(n)].body = body;
        if (withText) bundle.write(QStringLiteral("Resources/Doctrine/official-doctrine-2025.json"), f.bytes());
        library = std::make_unique<ScrivelOfficialDoctrineLibrary>(
            bundle.bundle(), bundle.rootPath() + QStringLiteral("/backup"),
            ScrivelOfficialDoctrineLibrary::Environment{std::make_shared<FakePackResources>(), {}});
        model = std::make_unique<Model>(*library, *defaults);
    }
    // "<part>:<location>+<length>" per match.
    QStringList matches() const {
        // Locations count UTF-16 units from the start of the part's joined text, not of the
        // article. In nineHits, article 5 begins at 12, so its first hit, three units in, reads
        // 3:15+2.
        QStringList out;
        for (const auto& m : model->searchMatches())
            out << QStringLiteral("%1:%2+%3").arg(m.sectionID).arg(m.range.location).arg(m.range.length);
        return out;
    }
    // 0 means nothing is shown. Parts have positive ids and keyword collections negative ones, so
    // the sign tells them apart.
    int shownPart() const { return model->displayedSection() ? model->displayedSection()->id : 0; }
};

// Part 3 is "당회와 당회\n\n없음\n\n총회 당회 다시 당회", part 7 holds five hits.
const std::map<int, QString> nineHits{
    {3, q(u"당회와 당회")}, {4, q(u"없음")}, {5, q(u"총회 당회 다시 당회")}, {12, q(u"당회 당회 당회 당회 당회")}};

TEST(OfficialDoctrineReaderModel, SearchStartsInTheShownPartAndStepsWrapAround) {
    Reader r(nineHits);
    // The part is chosen before the query because the search starts from the part shown at that
    // moment. Part 3 supplies hits 0 to 3, so part 7 begins at index 4 and the counter, one
    // higher, reads 5 / 9.
    r.model->choosePart(7);
    r.model->setQuery(q(u"당회"));
    EXPECT_EQ(r.matches(), (QStringList{"3:0+2", "3:4+2", "3:15+2", "3:21+2", "7:0+2", "7:3+2", "7:6+2", "7:9+2", "7:12+2"}));
    EXPECT_EQ(r.model->matchIndex(), 4);
    EXPECT_EQ(r.model->counterText(), QStringLiteral("5 / 9"));
    ASSERT_TRUE(r.model->jump());
    EXPECT_EQ(r.model->jump()->sectionID, 7);
    EXPECT_EQ(r.model->jump()->range, (text::Utf16Range{0, 2}));

    // Four steps reach the last hit, the fifth wraps to the first (and to part 3); back wraps too.
    QSet<QUuid> jumps{r.model->jump()->id};
    // Four steps go from index 4 to 8. The set then holds 5 ids, the wrap forward adds a sixth and
    // the step back a seventh, although it lands on the same hit as step four. Ids derived from
    // the hit would give 6.
    for (int i = 0; i < 4; ++i) {
        r.model->moveSearch(+1);
        jumps.insert(r.model->jump()->id);
    }
    EXPECT_EQ(r.model->counterText(), QStringLiteral("9 / 9"));
    r.model->moveSearch(+1);
    jumps.insert(r.model->jump()->id);
    EXPECT_EQ(r.model->counterText(), QStringLiteral("1 / 9"));
    EXPECT_EQ(r.library->selectedArticleID(), 3);
    EXPECT_EQ(r.shownPart(), 3);
    EXPECT_EQ(r.model->jump()->range, (text::Utf16Range{0, 2}));
    r.model->moveSearch(-1);
    jumps.insert(r.model->jump()->id);
    EXPECT_EQ(r.model->counterText(), QStringLiteral("9 / 9"));
    EXPECT_EQ(r.library->selectedArticleID(), 7);
    EXPECT_EQ(r.model->jump()->range, (text::Utf16Range{12, 2}));
    EXPECT_EQ(jumps.size(), 7);  // every step is a request of its own
}

TEST(OfficialDoctrineReaderModel, HitsOnlyElsewhereMakeTheFirstHitCurrent) {
    Reader r(nineHits);
    // Part 1 has no hit, so the search falls back to index 0 and moves the selection to that hit's
    // part, 3.
    r.model->choosePart(1);
    r.model->setQuery(q(u"당회"));
    EXPECT_EQ(r.model->counterText(), QStringLiteral("1 / 9"));
    EXPECT_EQ(r.library->selectedArticleID(), 3);

    // No selection at all: the first part is shown and the first hit is current.
    Reader none(nineHits);
    none.model->choosePart(std::nullopt);
    EXPECT_EQ(none.shownPart(), 1);
    none.model->setQuery(q(u"당회"));
    EXPECT_EQ(none.model->matchIndex(), 0);
}

TEST(OfficialDoctrineReaderModel, HitsAreCaseInsensitiveCanonicalAndWholeCharacters) {
    struct Row {
        const char* name;
        QString body, query;
        QStringList hits;
    };
    // The body goes into article 13, hence part 8 in the hits. A hit's length is that of the text
    // found, not of the query: the decomposed syllable takes units 0 and 1, so it gives 0+2, and
    // the composed one after the space gives 3+1. A match must cover whole characters, so 가 is not
    // found inside 각, nor cafe inside its accented form. After a hit the search resumes behind it,
    // which leaves two hits in aaaa, at 0 and 2, not three.
    const std::vector<Row> rows{
        {"LetterCase", QStringLiteral("ABC abc aBc"), QStringLiteral("abc"), {"8:0+3", "8:4+3", "8:8+3"}},
        {"SpacesAroundTheQuery", QStringLiteral("ABC abc"), QStringLiteral("  abc \n"), {"8:0+3", "8:4+3"}},
        {"DecomposedSyllableInText", q(u"\u1100\u1161 가"), q(u"가"), {"8:0+2", "8:3+1"}},
        {"DecomposedQuery", q(u"가나"), q(u"\u1100\u1161"), {"8:0+1"}},
        {"SyllableIsNotPartOfAnother", q(u"각 가"), q(u"가"), {"8:2+1"}},
        {"AccentMustMatch", q(u"cafe caf\u00e9 cafe\u0301"), q(u"caf\u00e9"), {"8:5+4", "8:10+5"}},
        {"WidthMustMatch", q(u"\uff41bc abc"), QStringLiteral("abc"), {"8:4+3"}},
        {"NoOverlap", QStringLiteral("aaaa"), QStringLiteral("aa"), {"8:0+2", "8:2+2"}},
        {"PossessiveParticle", q(u"교회의 의무와 의회"), q(u"의"), {"8:2+1", "8:4+1", "8:8+1"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Reader r({{13, row.body}});
        r.model->setQuery(row.query);
        EXPECT_EQ(r.matches(), row.hits);
    }
}

TEST(OfficialDoctrineReaderModel, BlankQueryClearsOnlyTheMatches) {
    Reader r(nineHits);
    r.model->choosePart(7);
    r.model->setQuery(q(u"당회"));
    r.model->moveSearch(+1);
    const auto jump = r.model->jump();
    // Whitespace alone counts as no query: the matches go and the index returns from 5 to 0. The
    // shown part and the last jump stay, so clearing the search does not move the reader.
    r.model->setQuery(QStringLiteral(" \t\n "));
    EXPECT_TRUE(r.model->searchMatches().empty());
    EXPECT_EQ(r.model->matchIndex(), 0);
    EXPECT_EQ(r.model->counterText(), q(u"0개"));
    EXPECT_EQ(r.shownPart(), 7);
    EXPECT_EQ(r.model->jump(), jump);

    // A memo collection stays too; a real query leaves it.
    r.model->showKeyword(q(u"당회"));
    ASSERT_TRUE(r.model->keywordCollection());
    r.model->setQuery(QStringLiteral("   "));
    EXPECT_TRUE(r.model->keywordCollection());
    EXPECT_EQ(r.model->selectedKeyword(), q(u"당회"));
    r.model->setQuery(q(u"당회"));
    EXPECT_FALSE(r.model->keywordCollection());
    EXPECT_FALSE(r.model->selectedKeyword());
}

TEST(OfficialDoctrineReaderModel, KeywordEmptiesTheSearchAndThePartListLeavesTheCollection) {
    Reader r({{3, q(u"제1조(목적) 당회의 목적")}, {4, q(u"제2조 기타")}, {5, q(u"제3조 기타")}, {12, q(u"제9조 당회 재판")}});
    r.model->setQuery(q(u"당회"));
    ASSERT_FALSE(r.model->searchMatches().empty());
    r.model->showKeyword(q(u"당회"));
    EXPECT_TRUE(r.model->query().isEmpty());
    EXPECT_TRUE(r.model->searchMatches().empty());
    EXPECT_FALSE(r.model->jump());
    ASSERT_TRUE(r.model->displayedSection());
    EXPECT_EQ(r.model->displayedSection()->title, q(u"당회 관련 내용"));
    // Articles are picked by whether they hold the keyword, so positions 4 and 5 drop out. Parts 3
    // and 7 give their heading and then their matching article, and the ruled line stands between
    // the parts.
    EXPECT_EQ(r.model->displayedSection()->body,
              q(u"제3편 조직과 행정법\n\n제1조(목적) 당회의 목적\n\n────────────────────\n\n제7편 재판법\n\n제9조 당회 재판"));
    EXPECT_LT(r.model->displayedSection()->id, 0);

    r.model->choosePart(5);
    EXPECT_FALSE(r.model->keywordCollection());
    EXPECT_EQ(r.shownPart(), 5);
}

TEST(OfficialDoctrineReaderModel, CollectionsGetFreshIdsAcrossReorderAndRemoval) {
    // Position-based ids would repeat here and keep the first collection's text on screen.
    Reader r({{3, q(u"제1조 구역회 규정")}, {12, q(u"제2조 당회 재판")}});
    r.model->showKeyword(q(u"구역회"));  // position 0
    const int first = r.model->keywordCollection()->id;
    r.model->removeMemo(q(u"구역회"));
    EXPECT_FALSE(r.model->keywordCollection());
    r.model->showKeyword(q(u"당회"));  // now at position 0
    const int second = r.model->keywordCollection()->id;
    r.model->toggleEditingMemos();
    // With 구역회 removed the list begins 당회, 지방회. Dragging the second over the first puts it at
    // index 0, making it the third keyword shown from that position. No article contains it, so
    // its collection holds the placeholder text but still gets an id.
    ASSERT_TRUE(r.model->beginMemoDrag(q(u"지방회")));
    r.model->memoDragEntered(q(u"당회"));
    EXPECT_EQ(r.model->memoKeywords().first(), q(u"지방회"));
    r.model->showKeyword(q(u"지방회"));  // position 0 again
    const int third = r.model->keywordCollection()->id;
    EXPECT_EQ(QSet<int>({first, second, third}).size(), 3);
    for (int id : {first, second, third}) EXPECT_LT(id, 0);
    EXPECT_EQ(r.model->displayedSection()->body, q(u"관련 내용을 찾지 못했습니다."));
}

TEST(OfficialDoctrineReaderModel, AddingAndRemovingKeywordsStoresTheList) {
    Reader r;
    EXPECT_EQ(r.model->memoKeywords().size(), 14);
    r.model->toggleAddingMemo();
    r.model->setMemoDraft(QStringLiteral("   "));
    EXPECT_FALSE(r.model->canAddMemo());
    // addMemo is called although canAddMemo is false: it has to refuse by itself, leaving the row
    // open and the store unwritten.
    r.model->addMemo();
    EXPECT_TRUE(r.model->isAddingMemo());
    EXPECT_FALSE(r.defaults->contains(memoKey));

    // The draft is trimmed and appended as the fifteenth keyword. Success closes the row, clears
    // the draft and stores the whole list, defaults included.
    r.model->setMemoDraft(q(u" 성례 "));
    r.model->addMemo();
    EXPECT_EQ(r.model->memoKeywords().last(), q(u"성례"));
    EXPECT_FALSE(r.model->isAddingMemo());
    EXPECT_TRUE(r.model->memoDraft().isEmpty());
    EXPECT_EQ(r.defaults->stringValue(memoKey),
              q(u"[\"구역회\",\"당회\",\"지방회\",\"연회\",\"직분\",\"목사\",\"장로\",\"권사\",\"집사\",\"임원\",\"재판\",\"선거\","
                u"\"재산\",\"은급\",\"성례\"]"));

    // A keyword already there: nothing changes, the typed text and the row stay.
    r.model->toggleAddingMemo();
    r.model->setMemoDraft(q(u"당회"));
    r.model->addMemo();
    EXPECT_EQ(r.model->memoKeywords().size(), 15);
    EXPECT_TRUE(r.model->isAddingMemo());
    EXPECT_EQ(r.model->memoDraft(), q(u"당회"));

    // Removing all stores an empty list; the next showing restores the defaults.
    for (const QString& k : QStringList(r.model->memoKeywords())) r.model->removeMemo(k);
    // The loop above walks a copy, since removeMemo changes the model's list on every pass.
    EXPECT_TRUE(r.model->memoKeywords().isEmpty());
    EXPECT_EQ(r.defaults->stringValue(memoKey), QStringLiteral("[]"));
    Model again(*r.library, *r.defaults);
    again.restoreMemoKeywords();
    EXPECT_EQ(again.memoKeywords().size(), 14);
}

TEST(OfficialDoctrineReaderModel, RestoreKeepsTheListOnBadStoredText) {
    struct Row {
        const char* name;
        std::optional<QString> stored;
        QStringList restored;
    };
    // The temporary reader, store and model live until the end of this statement, so the list has
    // to be copied into `defaults` here.
    const QStringList defaults = Model(*Reader().library, *makeMemoryUserDefaults()).memoKeywords();
    // Entries are trimmed, then blanks and repeats dropped: "a", " a ", "", "b" becomes a, b. A
    // list with nothing left counts like an empty one. One entry of the wrong type rejects the
    // whole list, so ["a",1] does not yield a.
    const std::vector<Row> rows{
        {"NeverWritten", std::nullopt, defaults},
        {"Normalised", QStringLiteral("[\"a\",\" a \",\"\",\"b\"]"), {"a", "b"}},
        {"EscapedSolidus", QStringLiteral("[\"a\\/b\"]"), {"a/b"}},
        {"Empty", QStringLiteral("[]"), defaults},
        {"OnlyBlanks", QStringLiteral("[\" \",\"\"]"), defaults},
        {"NotStrings", QStringLiteral("[\"a\",1]"), defaults},
        {"NotJson", QStringLiteral("당회,재판"), defaults},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Reader r;
        if (row.stored) r.defaults->set(memoKey, PlistValue(*row.stored));
        r.model->restoreMemoKeywords();
        EXPECT_EQ(r.model->memoKeywords(), row.restored);
        EXPECT_EQ(r.defaults->stringValue(memoKey), row.stored);  // nothing written back
    }
}

TEST(OfficialDoctrineReaderModel, DraggingReordersOnlyInEditMode) {
    Reader r;
    // Outside edit mode the drag is refused, and entering another keyword afterwards must neither
    // move anything nor write the store.
    EXPECT_FALSE(r.model->beginMemoDrag(q(u"구역회")));
    r.model->memoDragEntered(q(u"지방회"));
    EXPECT_EQ(r.model->memoKeywords().mid(0, 3), (QStringList{q(u"구역회"), q(u"당회"), q(u"지방회")}));
    EXPECT_FALSE(r.defaults->contains(memoKey));

    r.model->toggleEditingMemos();
    ASSERT_TRUE(r.model->beginMemoDrag(q(u"구역회")));
    // The dragged keyword takes the index its target had. Here 구역회 goes from 0 to 2, which puts it
    // behind 지방회; dragged the other way, a keyword lands in front of its target.
    r.model->memoDragEntered(q(u"지방회"));
    EXPECT_EQ(r.model->memoKeywords().mid(0, 4), (QStringList{q(u"당회"), q(u"지방회"), q(u"구역회"), q(u"연회")}));
    // The new order is already stored while the drag is still running; the drop below only ends
    // it.
    EXPECT_TRUE(QM_VALUE(r.defaults->stringValue(memoKey)).startsWith(q(u"[\"당회\",\"지방회\",\"구역회\",\"연회\"")));
    // Entering the dragged keyword's own new place changes nothing.
    r.model->memoDragEntered(q(u"구역회"));
    EXPECT_EQ(r.model->memoKeywords().at(2), q(u"구역회"));
    EXPECT_TRUE(r.model->performMemoDrop());
    EXPECT_FALSE(r.model->draggedMemo());
}

TEST(OfficialDoctrineReaderModel, RemovingTheShownKeywordReturnsToThePart) {
    Reader r({{12, q(u"제2조 당회 재판")}});
    // The chosen part is remembered behind the collection, so removing the shown keyword leads
    // back to 4 and not to the first part.
    r.model->choosePart(4);
    r.model->showKeyword(q(u"재판"));
    EXPECT_LT(r.shownPart(), 0);
    r.model->removeMemo(q(u"재판"));
    EXPECT_EQ(r.shownPart(), 4);
    EXPECT_FALSE(r.model->memoKeywords().contains(q(u"재판")));
}

TEST(OfficialDoctrineReaderModel, TextSizeIsClampedForShowingAndNeverRewritten) {
    struct Row {
        const char* name;
        std::optional<double> stored;
        double effective;
        const char* label;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Finite sizes are limited to 14 through 32, so 13.6 shows as 14 and 40 as 32. Non-finite
    // values fall back to the default 17 instead of the nearer limit. The label drops the
    // fraction: 17.5 is used as it is but reads 17pt.
    const std::vector<Row> rows{
        {"NeverWritten", std::nullopt, 17, "17pt"},
        {"Plain", 20, 20, "20pt"},
        {"Fraction", 17.5, 17.5, "17pt"},
        {"Above", 40, 32, "32pt"},
        {"Below", 13.6, 14, "14pt"},
        {"Lowest", 14, 14, "14pt"},
        {"NotANumber", nan, 17, "17pt"},
        {"Infinite", inf, 17, "17pt"},
        {"NegativeInfinite", -inf, 17, "17pt"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Reader r;
        if (row.stored) r.defaults->set(sizeKey, PlistValue(*row.stored));
        EXPECT_EQ(r.model->effectiveTextSize(), row.effective);
        EXPECT_EQ(r.model->textSizeLabel(), QString::fromLatin1(row.label));
        // The limits apply on reading alone, so the stored value must come back unchanged. NaN is
        // unequal to itself and needs the isnan branch.
        const auto kept = r.defaults->realValue(sizeKey);
        ASSERT_EQ(kept.has_value(), row.stored.has_value());
        if (kept) { EXPECT_TRUE(*kept == *row.stored || (std::isnan(*kept) && std::isnan(*row.stored))); }
    }
}

TEST(OfficialDoctrineReaderModel, SettingsWindowChangesReachTheReader) {
    Reader r;
    int restyles = 0;
    QObject::connect(r.model.get(), &Model::readingStyleChanged, [&] { ++restyles; });
    // The writes go to the store, not through the model, which has to notice them itself. Font and
    // size each announce a restyle; the memo list does not, hence 2 after three writes.
    r.defaults->set(QStringLiteral("doctrine.reading.fontName"), PlistValue(QStringLiteral("Noto Serif CJK KR")));
    r.defaults->set(sizeKey, PlistValue(22.0));
    r.defaults->set(memoKey, PlistValue(QStringLiteral("[]")));
    EXPECT_EQ(restyles, 2);
    EXPECT_EQ(r.model->fontName(), QStringLiteral("Noto Serif CJK KR"));
    EXPECT_EQ(r.model->effectiveTextSize(), 22);
}

TEST(OfficialDoctrineReaderModel, WithoutTheTextNothingIsShownOrFound) {
    Reader r({}, false);
    EXPECT_EQ(r.library->notice(), q(u"교리와 장정 자료를 열지 못했습니다. 반토르팩 1.1을 가져온 뒤 앱을 다시 열어 주세요."));
    EXPECT_EQ(r.model->displayedSection(), nullptr);
    r.model->setQuery(q(u"당회"));
    EXPECT_TRUE(r.model->searchMatches().empty());
    EXPECT_EQ(r.model->counterText(), q(u"0개"));
    // Stepping with no matches must do nothing: there is no count to wrap around and no hit to
    // jump to.
    r.model->moveSearch(+1);
    EXPECT_FALSE(r.model->jump());
}

}  // namespace
