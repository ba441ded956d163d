// Identifiers and the JSON forms of the doctrine records: exact bytes written, the
// key path of every refusal, canonical equality and hashing.
#include "DoctrineBuilders.h"
#include "doctrine-core/SearchResult.h"

#include <QSet>
#include <gtest/gtest.h>
#include <type_traits>

using namespace doctrine;
using namespace doctrine::test;
using qm::json::JsonDecodeError;
using qm::json::JsonNode;

namespace {

template <class T> T read(const QByteArray& json) {
    // The parsed tree is a named local so that it outlives the whole decoding. Text that does not
    // parse throws from here, before a record type is involved.
    const auto tree = qm::json::parse(json);
    return T::fromJson(JsonNode(tree));
}

// Gives the exact bytes of a record. The writer puts keys in sorted order without spaces, so the
// expected texts below are sorted too, whatever order the input had.
template <class T> QByteArray written(const T& value) { return qm::json::write(value.toJson()); }

// Decodes and returns the key path of the failure, or "<no error>".
template <class T> QString failurePath(const QByteArray& json) {
    try {
        // The decoded record is thrown away; only whether it fails matters. The signature is the
        // same for every record type, so the table of malformed inputs can hold a pointer to each
        // instance.
        read<T>(json);
    } catch (const JsonDecodeError& e) {
        return e.path();
    }
    return QStringLiteral("<no error>");
}

// Two UTF-16 units here against four in the decomposed form below. QString compares them as
// different, while Unicode canonical equivalence makes them the same text.
const QString kComposed = QStringLiteral("\uAC00\uB098");                // 가나
const QString kDecomposed = QStringLiteral("\u1100\u1161\u1102\u1161");  // the same as conjoining jamo

}  // namespace

static_assert(StableDoctrineIdentifier<EditionID> && StableDoctrineIdentifier<RegulationID> &&
              StableDoctrineIdentifier<ContentUnitID> && StableDoctrineIdentifier<ContentBlockID> &&
              StableDoctrineIdentifier<CrosswalkID> && StableDoctrineIdentifier<BookmarkID>);
// is_constructible also rules out explicit construction, so an ID of one type cannot be turned
// into another even with a cast. is_convertible covers only implicit conversion.
static_assert(!std::is_constructible_v<RegulationID, EditionID> && !std::is_convertible_v<EditionID, RegulationID> &&
                  !std::is_constructible_v<ContentUnitID, ContentBlockID>,
              "identifier types must not stand for one another");
// Without this a plain string could be passed wherever an edition ID is expected.
static_assert(!std::is_convertible_v<QString, EditionID>, "an identifier is built explicitly");

TEST(DoctrineIdentifiers, EmptyIdentifierIsValidAndWrittenAsEmptyString) {
    // QString() is a null string and the literal is an empty one. They must make the same
    // identifier, and it is written as an empty string, not as null.
    EXPECT_EQ(EditionID(), EditionID(QString()));
    EXPECT_EQ(EditionID(QStringLiteral("")), EditionID());
    EXPECT_EQ(qm::json::write(EditionID().toJson()), QByteArray("\"\""));
    // Reading does not refuse empty text either: every string of this regulation is empty and it
    // still decodes.
    EXPECT_EQ(read<Regulation>(R"({"id":"","editionID":"","displayName":"","stableHierarchyPath":[]})").id, RegulationID());
}

TEST(DoctrineIdentifiers, CanonicallyEquivalentTextsAreOneIdentifier) {
    const RegulationID composed(kComposed), decomposed(kDecomposed);
    // Shows that the plain strings differ, so the equality below comes from the identifier type
    // and not from QString.
    EXPECT_NE(kComposed, kDecomposed);
    EXPECT_EQ(composed, decomposed);
    // Equal keys must have equal hashes, with a seed as well as without, or a hash container could
    // hold the same identifier twice.
    EXPECT_EQ(qHash(composed), qHash(decomposed));
    EXPECT_EQ(qHash(composed, 7), qHash(decomposed, 7));
    EXPECT_EQ(QSet<RegulationID>({composed, decomposed}).size(), 1);
    // The second syllable only adds a final consonant to the first. Canonical comparison must not
    // go so far as to merge them.
    EXPECT_NE(RegulationID(QStringLiteral("가")), RegulationID(QStringLiteral("각")));
    // The text itself is kept and written back unchanged.
    EXPECT_EQ(decomposed.rawValue(), kDecomposed);
    // Comparison is canonical but storage is not: the decomposed text goes out as its own UTF-8
    // bytes, neither composed nor escaped.
    EXPECT_EQ(qm::json::write(decomposed.toJson()), kDecomposed.toUtf8().prepend('"').append('"'));
}

TEST(DoctrineIdentifiers, RecordsCompareTextsCanonicallyAndHashAlike) {
    Edition a = edition(QStringLiteral("e"));
    Edition b = a;
    // The rule holds for ordinary text fields as well as identifiers, and the hash has to follow
    // it.
    a.displayName = kComposed;
    b.displayName = kDecomposed;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // One differing number is enough to make the records unequal, so the equality above does not
    // come from comparing the ID alone.
    b.editionYear += 1;
    EXPECT_NE(a, b);
    // Here the differing text sits inside a block, so the unit's equality and hash must pass the
    // canonical rule down to nested records.
    ContentUnit u1 = unit(QStringLiteral("u"), QStringLiteral("e"), QStringLiteral("r"), {textBlock(QStringLiteral("b"), kComposed)});
    ContentUnit u2 = unit(QStringLiteral("u"), QStringLiteral("e"), QStringLiteral("r"), {textBlock(QStringLiteral("b"), kDecomposed)});
    EXPECT_EQ(u1, u2);
    EXPECT_EQ(qHash(u1), qHash(u2));
}

TEST(DoctrineRecordsJson, EditionReadsIgnoringUnknownKeysAndWritesExactly) {
    // The key publisher is not part of the record. It does not stop the reading, and it is gone
    // from the bytes written below.
    const Edition e = read<Edition>(R"({"id":"2024","displayName":"2024년판","editionYear":2024,)"
                                    R"("officialWebPublicationDate":"2024-05-28","materialRevision":"web-1",)"
                                    R"("dataPackVersion":"1.2.0","publisher":"unknown key"})");
    EXPECT_EQ(e.id, EditionID(QStringLiteral("2024")));
    EXPECT_EQ(e.displayName, QStringLiteral("2024년판"));
    EXPECT_EQ(e.editionYear, 2024);
    EXPECT_EQ(e.officialWebPublicationDate, QStringLiteral("2024-05-28"));
    EXPECT_EQ(e.materialRevision, QStringLiteral("web-1"));
    EXPECT_EQ(e.dataPackVersion, QStringLiteral("1.2.0"));
    // The input began with id, the output begins with dataPackVersion: the order comes from
    // sorting, not from the input.
    EXPECT_EQ(written(e), QByteArray(R"({"dataPackVersion":"1.2.0","displayName":"2024년판","editionYear":2024,)"
                                     R"("id":"2024","materialRevision":"web-1","officialWebPublicationDate":"2024-05-28"})"));
    EXPECT_EQ(read<Edition>(written(e)), e);
}

TEST(DoctrineRecordsJson, UnitRoundTripKeepsEveryFieldAndOmitsAbsentOptionals) {
    // Sorted and compact, as the writer puts it: reading then writing gives the same bytes.
    const QByteArray json =
        R"({"blocks":[)"
        R"({"id":"b1","kind":"paragraph","rawText":"","sourcePosition":{"locator":"제1조","ordinal":1,"source":{"title":"교리와 장정","url":"https://example.org/d"}}},)"
        R"({"id":"b2","kind":"table","sourcePosition":{"locator":"표","ordinal":2,"source":{"title":"교리와 장정","url":"https://example.org/d"}},)"
        R"("table":{"rows":[[{"columnSpan":1,"isHeader":true,"rawText":"A","rowSpan":2},{"columnSpan":1,"isHeader":false,"rawText":"B","rowSpan":1}],)"
        R"([{"columnSpan":1,"isHeader":false,"rawText":"C","rowSpan":1}]]}},)"
        R"({"id":"b3","image":{"alternativeText":"도표","resourcePath":"assets/a.png"},"kind":"image","sourcePosition":{"locator":"그림","ordinal":3,"source":{"title":"교리와 장정","url":"https://example.org/d"}}})"
        R"(],"editionID":"e1","hierarchy":[{"displayTitle":"제1장","id":"h1","kind":"chapter"},{"displayTitle":"제1조","id":"h2","kind":"article"}],)"
        R"("id":"u1","regulationID":"r1","sourcePosition":{"locator":"제1장 제1조","ordinal":9,"source":{"title":"교리와 장정","url":"https://example.org/d"}}})";
    // The three blocks carry a different payload each: empty text, a table and an image without a
    // caption.
    const ContentUnit u = read<ContentUnit>(json);
    ASSERT_EQ(u.blocks.size(), 3u);
    // An empty rawText and a missing one are different states. The first block must keep its empty
    // text, or the key would disappear when the unit is written.
    EXPECT_EQ(u.blocks[0].rawText, std::optional<QString>(QString()));  // present though empty
    EXPECT_TRUE(u.blocks[0].payloadFitsKind());
    // Stops the test before the table is dereferenced.
    ASSERT_TRUE(u.blocks[1].table);
    // Cell A spans two rows, so row 0 lists A and B while row 1 lists only C, which sits beside A
    // in the second column.
    EXPECT_EQ(u.blocks[1].table->rows[0].size(), 2u);
    EXPECT_EQ(u.blocks[1].table->rows[1].size(), 1u);  // the cell spanning two rows is not listed again
    EXPECT_EQ(u.blocks[1].table->rows[0][0], cell(QStringLiteral("A"), 2, 1, true));
    EXPECT_FALSE(u.blocks[2].image->caption);
    EXPECT_EQ(u.hierarchy[1].kind, HierarchyKind::article);
    // Compares bytes, not records, so an absent caption or rawText written as null or as an empty
    // string would be caught.
    EXPECT_EQ(written(u), json);
    EXPECT_EQ(read<ContentUnit>(written(u)), u);
}

TEST(DoctrineRecordsJson, NullOptionalsReadAsAbsentAndAreLeftOut) {
    // Null stands for absent only where the field is optional. A null in a required field such as
    // dataPackVersion is refused, as the table of malformed inputs shows.
    const ImageContent image = read<ImageContent>(R"({"resourcePath":"a.png","alternativeText":"그림","caption":null})");
    EXPECT_FALSE(image.caption);
    // The null is not written back, so input with null optionals does not come back byte for byte.
    EXPECT_EQ(written(image), QByteArray(R"({"alternativeText":"그림","resourcePath":"a.png"})"));
    // Only the kind has to be present in a match location. A column may be given without a row,
    // and the reader does not require the two to go together.
    const SearchMatchLocation loc = read<SearchMatchLocation>(R"({"kind":"tableCellText","tableRow":null,"tableColumn":1})");
    EXPECT_FALSE(loc.tableRow);
    EXPECT_EQ(loc.tableColumn, std::optional<int64_t>(1));
    // hierarchyDisplayPath is never written, and ignored when a file carries it.
    const ContentUnit u = read<ContentUnit>(
        R"({"id":"u","editionID":"e","regulationID":"r","hierarchy":[],"blocks":[],"hierarchyDisplayPath":"x",)"
        R"("sourcePosition":{"source":{"title":"t","url":"https://x.org"},"locator":"l","ordinal":0}})");
    // The path is computed from the hierarchy, so a stored copy could contradict it. The value x
    // in the input is neither used nor passed on.
    EXPECT_FALSE(written(u).contains("hierarchyDisplayPath"));
}

TEST(DoctrineRecordsJson, BlocksBreakingThePayloadRuleStillRead) {
    // A bare key with its value, without braces, to be joined to the members of each row.
    const QByteArray pos = R"("sourcePosition":{"source":{"title":"t","url":"https://x.org"},"locator":"l","ordinal":0})";
    struct Row {
        QByteArray json;
        bool fits;
    };
    // Text blocks need rawText, even if it is empty. A table block needs a table and must have no
    // image, an image block the reverse, and both may carry rawText as well. An attachment with
    // text fits, but adding a table to it breaks the rule.
    const Row rows[] = {
        {R"({"id":"b","kind":"paragraph",)" + pos + "}", false},
        {R"({"id":"b","kind":"table","table":{"rows":[]},"image":{"resourcePath":"a","alternativeText":""},)" + pos + "}", false},
        {R"({"id":"b","kind":"image","table":{"rows":[]},"image":{"resourcePath":"a","alternativeText":""},)" + pos + "}", false},
        {R"({"id":"b","kind":"table","rawText":"표 설명","table":{"rows":[]},)" + pos + "}", true},
        {R"({"id":"b","kind":"image","rawText":"","image":{"resourcePath":"a","alternativeText":""},)" + pos + "}", true},
        {R"({"id":"b","kind":"attachment","rawText":"붙임",)" + pos + "}", true},
        {R"({"id":"b","kind":"attachment","rawText":"붙임","table":{"rows":[]},)" + pos + "}", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json.toStdString());
        // Reading must succeed for the misfits too. The rule is reported by payloadFitsKind() and
        // not enforced by the decoder, so code that uses a payload cannot rely on decoding alone.
        EXPECT_EQ(read<ContentBlock>(row.json).payloadFitsKind(), row.fits);
    }
}

TEST(DoctrineRecordsJson, HierarchyDisplayPathJoinsTitlesWithTheAngleQuote) {
    // The components share one ID and one kind, so only their titles can affect the path.
    auto h = [](const char* title) { return HierarchyComponent{QStringLiteral("h"), HierarchyKind::custom, QString::fromUtf8(title)}; };
    EXPECT_EQ(unit("u", "e", "r", {}, {h("T1"), h("T2")}).hierarchyDisplayPath(), QString::fromUtf8("T1 \u203A T2"));
    // An empty title keeps its place: both separators stay, with two spaces between the angle
    // quotes.
    EXPECT_EQ(unit("u", "e", "r", {}, {h("제1장"), h(""), h("제3조")}).hierarchyDisplayPath(),
              QString::fromUtf8("제1장 \u203A  \u203A 제3조"));
    EXPECT_EQ(unit("u", "e", "r", {}, {h("제1장")}).hierarchyDisplayPath(), QStringLiteral("제1장"));
    // With no hierarchy the path is empty, and with a single title it has no separator.
    EXPECT_EQ(unit("u", "e", "r").hierarchyDisplayPath(), QString());
}

TEST(DoctrineRecordsJson, RawValuesMatchExactly) {
    EXPECT_EQ(hierarchyKindFromRaw(QStringLiteral("article")), HierarchyKind::article);
    // Matching is case-sensitive, and unknown or empty text gives no value instead of falling back
    // to some default kind.
    EXPECT_FALSE(hierarchyKindFromRaw(QStringLiteral("Article")));
    EXPECT_FALSE(hierarchyKindFromRaw(QStringLiteral("clause")));
    EXPECT_EQ(contentBlockKindFromRaw(QStringLiteral("listItem")), ContentBlockKind::listItem);
    EXPECT_FALSE(contentBlockKindFromRaw(QStringLiteral("listitem")));
    EXPECT_EQ(searchMatchKindFromRaw(QStringLiteral("tableCellText")), SearchMatchKind::tableCellText);
    EXPECT_FALSE(searchMatchKindFromRaw(QStringLiteral("")));
}

TEST(DoctrineRecordsJson, SearchRecordsWriteOnlyTheKeysTheyHave) {
    const SearchMatchLocation body{SearchMatchKind::bodyText, ContentBlockID(QStringLiteral("b1")),
                                   TextOffsetRange{2, 1, TextOffsetEncoding::utf16}, std::nullopt, std::nullopt, std::nullopt};
    // The three fields without a value leave no key behind, not even a null.
    EXPECT_EQ(written(body), QByteArray(R"({"blockID":"b1","kind":"bodyText","originalTextRange":{"encoding":"utf16","length":1,"location":2}})"));
    // The range is built without naming an encoding. It defaults to utf16, and the encoding is
    // written all the same.
    const SearchMatchLocation title{SearchMatchKind::regulationTitle, std::nullopt, TextOffsetRange{0, 3},
                                    std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(written(title), QByteArray(R"({"kind":"regulationTitle","originalTextRange":{"encoding":"utf16","length":3,"location":0}})"));
    // Any values can be built, compared and written; nothing rejects them.
    const TextOffsetRange odd{-3, 0};
    // A negative location is kept as it is, not clamped or refused, and it survives the round
    // trip. Code that cuts text with a range has to check the bounds itself.
    EXPECT_EQ(written(odd), QByteArray(R"({"encoding":"utf16","length":0,"location":-3})"));
    EXPECT_EQ(read<TextOffsetRange>(written(odd)), odd);
    EXPECT_NE(odd, (TextOffsetRange{-3, 1}));
}

TEST(DoctrineRecordsJson, ContentsEntriesMayShareAUnit) {
    // Both entries point to u1 while units is empty, and decoding still succeeds. Decoding checks
    // the form of the records, not whether the IDs they mention exist.
    const auto corpus = DoctrineCorpus::decode(
        R"({"editions":[],"regulations":[],"units":[],"crosswalks":[],"tableOfContents":[)"
        R"({"id":"t1","title":"제1편","depth":0,"unitID":"u1","sourcePosition":{"source":{"title":"t","url":"https://x.org"},"locator":"l","ordinal":0}},)"
        R"({"id":"t2","title":"제1조","depth":1,"unitID":"u1","sourcePosition":{"source":{"title":"t","url":"https://x.org"},"locator":"l","ordinal":1}}]})");
    // Must stop the test if an entry is lost, since the lines below index both.
    ASSERT_EQ(corpus.tableOfContents().size(), 2u);
    EXPECT_EQ(corpus.tableOfContents()[0].unitID, corpus.tableOfContents()[1].unitID);
    EXPECT_EQ(corpus.tableOfContents()[1].depth, 1);
}

// One row per refusal: the record read, the text, the key path the error names.
TEST(DoctrineRecordsJson, MalformedInputFailsWithItsKeyPath) {
    // The pieces below are JSON fragments that the rows join together. Each is well formed, so the
    // one fault in a row is the one its name tells.
    const QByteArray src = R"("source":{"title":"t","url":"https://x.org"})";
    const QByteArray pos = R"("sourcePosition":{)" + src + R"(,"locator":"l","ordinal":0})";
    const QByteArray cellOk = R"({"rawText":"A","rowSpan":1,"columnSpan":1,"isHeader":false})";
    // Takes the whole blocks array, brackets included, and supplies the other keys of a unit, so a
    // failure can come only from the blocks passed in.
    auto unitWith = [&](const QByteArray& blocks) {
        return R"({"id":"u","editionID":"e","regulationID":"r","hierarchy":[],"blocks":)" + blocks + "," + pos + "}";
    };
    auto corpusWith = [](const QByteArray& members) { return "{" + members + "}"; };
    // Every corpus array except crosswalks, which makes it the input for the missing crosswalks
    // row when put in braces.
    const QByteArray emptyArrays = R"("editions":[],"regulations":[],"units":[],"tableOfContents":[])";
    // Leaves out dataPackVersion so that one row can add it as null and another as proper text.
    const QByteArray edition = R"("id":"e","displayName":"d","editionYear":2024,"officialWebPublicationDate":"2024-05-28","materialRevision":"m")";

    struct Row {
        const char* what;
        // A plain function pointer lets rows for different record types stand in one table.
        QString (*decode)(const QByteArray&);
        QByteArray json;
        const char* path;
    };
    // Paths join keys with dots and put zero-based indexes in brackets, starting at the record
    // being read. The same missing isHeader is therefore blocks[1].table.rows[0][0].isHeader from
    // a unit, with units[0]. in front from a corpus. A missing key is named itself, not its
    // parent. Values are not converted: 2024.5 is no integer, "2024" is no number and 1 is no
    // boolean.
    const Row rows[] = {
        {"edition without materialRevision", &failurePath<Edition>,
         R"({"id":"e","displayName":"d","editionYear":1,"officialWebPublicationDate":"x","dataPackVersion":"1"})", "materialRevision"},
        {"null dataPackVersion", &failurePath<Edition>, "{" + edition + R"(,"dataPackVersion":null})", "dataPackVersion"},
        {"year as text", &failurePath<Edition>,
         R"({"id":"e","displayName":"d","editionYear":"2024","officialWebPublicationDate":"x","materialRevision":"m","dataPackVersion":"1"})", "editionYear"},
        {"fractional year", &failurePath<Edition>,
         R"({"id":"e","displayName":"d","editionYear":2024.5,"officialWebPublicationDate":"x","materialRevision":"m","dataPackVersion":"1"})", "editionYear"},
        {"identifier as object", &failurePath<Edition>,
         R"({"id":{"rawValue":"e"},"displayName":"d","editionYear":1,"officialWebPublicationDate":"x","materialRevision":"m","dataPackVersion":"1"})", "id"},
        {"capitalised hierarchy kind", &failurePath<HierarchyComponent>, R"({"id":"h","kind":"Article","displayTitle":"제1조"})", "kind"},
        {"stable path with a number", &failurePath<Regulation>,
         R"({"id":"r","editionID":"e","displayName":"d","stableHierarchyPath":["a",1]})", "stableHierarchyPath[1]"},
        {"source without title", &failurePath<SourcePosition>, R"({"source":{"url":"https://x.org"},"locator":"l","ordinal":0})", "source.title"},
        {"empty url", &failurePath<SourcePosition>, R"({"source":{"title":"t","url":""},"locator":"l","ordinal":0})", "source.url"},
        {"url with a space", &failurePath<SourcePosition>, R"({"source":{"title":"t","url":"https://x.org/a b"},"locator":"l","ordinal":0})", "source.url"},
        {"cell without isHeader", &failurePath<ContentUnit>,
         unitWith(R"([{"id":"b0","kind":"paragraph","rawText":"x",)" + pos + R"(},{"id":"b1","kind":"table","table":{"rows":[[{"rawText":"A","rowSpan":1,"columnSpan":1}]]},)" + pos + "}]"),
         "blocks[1].table.rows[0][0].isHeader"},
        {"header flag as number", &failurePath<ContentUnit>,
         unitWith(R"([{"id":"b","kind":"table","table":{"rows":[[)" + cellOk + R"(,{"rawText":"B","rowSpan":1,"columnSpan":1,"isHeader":1}]]},)" + pos + "}]"),
         "blocks[0].table.rows[0][1].isHeader"},
        {"fractional span", &failurePath<TableCell>, R"({"rawText":"A","rowSpan":1.5,"columnSpan":1,"isHeader":false})", "rowSpan"},
        {"unknown block kind", &failurePath<ContentUnit>, unitWith(R"([{"id":"b","kind":"figure",)" + pos + "}]"), "blocks[0].kind"},
        {"image without alternativeText", &failurePath<ContentUnit>,
         unitWith(R"([{"id":"b","kind":"image","image":{"resourcePath":"a"},)" + pos + "}]"), "blocks[0].image.alternativeText"},
        {"null blocks", &failurePath<ContentUnit>,
         R"({"id":"u","editionID":"e","regulationID":"r","hierarchy":[],"blocks":null,)" + pos + "}", "blocks"},
        {"encoding other than utf16", &failurePath<TextOffsetRange>, R"({"location":0,"length":1,"encoding":"utf8"})", "encoding"},
        {"unknown match kind", &failurePath<SearchMatchLocation>, R"({"kind":"caption"})", "kind"},
        {"row index as text", &failurePath<SearchMatchLocation>, R"({"kind":"tableCellText","tableRow":"2"})", "tableRow"},
        {"result without excerpt", &failurePath<SearchResult>,
         R"({"id":"x","editionID":"e","regulationID":"r","unitID":"u","matchLocation":{"kind":"bodyText"},)" + pos + "}", "excerpt"},
        {"contents entry without unit", &failurePath<TableOfContentsEntry>, R"({"id":"t","title":"x","depth":0,)" + pos + "}", "unitID"},
        {"unknown change", &failurePath<EditionCrosswalk>,
         R"({"id":"c","sourceEditionID":"a","targetEditionID":"b","sourceUnitIDs":[],"targetUnitIDs":[],"changes":["modified","rewritten"],"reviewStatus":"reviewed","evidence":[]})",
         "changes[1]"},
        {"unknown review status", &failurePath<EditionCrosswalk>,
         R"({"id":"c","sourceEditionID":"a","targetEditionID":"b","sourceUnitIDs":[],"targetUnitIDs":[],"changes":[],"reviewStatus":"Reviewed","evidence":[]})",
         "reviewStatus"},
        {"null unit ID in a list", &failurePath<EditionCrosswalk>,
         R"({"id":"c","sourceEditionID":"a","targetEditionID":"b","sourceUnitIDs":[],"targetUnitIDs":["u",null],"changes":[],"reviewStatus":"reviewed","evidence":[]})",
         "targetUnitIDs[1]"},
        {"corpus without crosswalks", &failurePath<DoctrineCorpus>, corpusWith(emptyArrays), "crosswalks"},
        {"corpus units as object", &failurePath<DoctrineCorpus>,
         corpusWith(R"("editions":[],"regulations":[],"units":{},"tableOfContents":[],"crosswalks":[])"), "units"},
        {"deep failure in a corpus", &failurePath<DoctrineCorpus>,
         corpusWith(R"("editions":[{)" + edition + R"(,"dataPackVersion":"1"}],"regulations":[],"tableOfContents":[],"crosswalks":[],"units":[)" +
                    unitWith(R"([{"id":"b","kind":"paragraph","rawText":"x",)" + pos + R"(},{"id":"b1","kind":"table","table":{"rows":[[{"rawText":"A","rowSpan":1,"columnSpan":1}]]},)" + pos + "}]") + "]"),
         "units[0].blocks[1].table.rows[0][0].isHeader"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Input that is wrongly accepted gives "<no error>" here, so the row fails with a readable
        // difference.
        EXPECT_EQ(row.decode(row.json), QString::fromUtf8(row.path));
    }
}

TEST(DoctrineRecordsJson, ReadingIsWholeOrNothingAndNamesTheKey) {
    try {
        read<Edition>(R"({"id":"e","displayName":"d","editionYear":1,"officialWebPublicationDate":"x","dataPackVersion":"1"})");
        // Reached only if the read returns. Since it throws instead, the caller never receives a
        // partly filled edition.
        FAIL() << "an edition without materialRevision must not read";
    } catch (const JsonDecodeError& e) {
        // The description is the key path, a colon and the reason. The pack source carries this
        // same form in its malformedCorpus error, as in "crosswalks: missing key", so changing the
        // wording here affects that error as well.
        EXPECT_EQ(e.describe(), QStringLiteral("materialRevision: missing key"));
    }
}
