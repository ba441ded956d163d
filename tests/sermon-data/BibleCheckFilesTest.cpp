/*
 * Tests two check files that go with the generated 개역개정 text: the evidence of merged verse ranges
 * and the catalogue of content quality. Parametrised rows edit a copy of the intact JSON and hand
 * it to the decoder. Evidence that doesn't fit raises an error with a set message, while a
 * catalogue that doesn't fit is passed over by returning nothing. The later tests put the files on
 * disk in a RenderWorld and follow their effect through the service into text, notices and the
 * verse picker.
 */
#include "BibleRenderWorld.h"
#include "sermon-data/BibleContentQualityIndex.h"
#include "sermon-data/BibleMergedRangeIndex.h"
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::test;

namespace {

// This follows directly on a verse span, as in "창세기 3장 5–7" + "절은 …", so it begins with the
// counter and has no leading space.
const char* const kExplanationTail =
    "절은 원본에 병합된 범위 레코드를 한 묶음으로 표시합니다. 개별 절 경계와 공식 본문 완전성·이용 권리는 확인되지 않았습니다.";

// The generated 개역개정 and its check files, decoded once.
struct Generated {
    // The raw bytes are kept beside the decoded library because digests, byte length and marker
    // offsets are checked against them. This member must stay above library, which is decoded from
    // it during construction.
    QByteArray source = readAll(RenderWorld::generatedCheckFile("Bible"));
    QByteArray evidence = readAll(RenderWorld::generatedCheckFile("BIBLE_MERGED_RANGE_EVIDENCE"));
    QByteArray catalog = readAll(RenderWorld::generatedCheckFile("BibleContentQuality"));
    BibleLibrary library = decodeBibleLibrary(source);
    // These belong to the unedited files; a test that edits the evidence has to compute its own.
    BibleMergedRangeDigests digests() const { return {sha256Hex(evidence), sha256Hex(source)}; }
    static const Generated& get() {
        // Built on first use and shared as const by the tests, which therefore edit copies.
        static const Generated g;
        return g;
    }
};

QJsonObject object(const QByteArray& b) { return QJsonDocument::fromJson(b).object(); }

// Edits one candidate (or its one observation) of an evidence object.
void editCandidate(QJsonObject& e, int i, const std::function<void(QJsonObject& c, QJsonObject& obs)>& f) {
    // Qt's JSON values are copies, so a change to the inner object has no effect until each level
    // is stored back into the one around it, ending with e itself.
    QJsonArray list = e["mergedRangeCandidates"].toArray();
    QJsonObject c = list[i].toObject();
    QJsonArray observations = c["observations"].toArray();
    QJsonObject obs = observations[0].toObject();
    f(c, obs);
    observations[0] = obs;
    // The edited observation is put back unless the callback left an array of another length. That
    // exception lets a row set two observations itself: storing the old array would undo its edit.
    if (!c.contains("observations") || c["observations"].toArray().size() == 1) c["observations"] = observations;
    list[i] = c;
    e["mergedRangeCandidates"] = list;
}

// One edit to intact evidence and the message it must lead to.
struct EvidenceRow {
    const char* what;
    std::function<void(QJsonObject&)> edit;
    QString message;  // empty: accepted
};

// GoogleTest uses this to show a parameter; the std::function inside has no readable form, so the
// row's title stands for it.
void PrintTo(const EvidenceRow& r, std::ostream* os) { *os << r.what; }

class MergedRangeEvidence : public ::testing::TestWithParam<EvidenceRow> {};

// Refusal is complete: one broken candidate costs the other ten as well, as an error leaves no
// index behind.
TEST_P(MergedRangeEvidence, IsAppliedWholeOrRefusedWithItsMessage) {
    const Generated& g = Generated::get();
    QJsonObject e = object(g.evidence);
    GetParam().edit(e);
    const QByteArray edited = QJsonDocument(e).toJson(QJsonDocument::Compact);
    std::shared_ptr<const BibleMergedRangeIndex> index;
    const QString error = errorOf([&] {
        // The evidence digest is worked out again from the edited bytes. With the digest of the
        // intact file, the rows would stop at the digest check and never reach the rule they are
        // about.
        index = BibleMergedRangeIndex::fromEvidence(edited, g.source, g.library, {sha256Hex(edited), sha256Hex(g.source)});
    });
    if (GetParam().message.isEmpty()) {
        EXPECT_EQ(error, "<no error>");
        ASSERT_TRUE(index);
        // Eleven records in the source file carry a merged range, and together the ranges cover 23
        // verses, keyed one by one.
        EXPECT_EQ(index->sources.size(), 11u);
        EXPECT_EQ(index->targets.size(), 23u);
    } else {
        EXPECT_EQ(error, GetParam().message);
    }
}

// For the file as a whole: schema version, status flags, source byte length and the number of
// candidates.
const QString kConditions = "개역개정 병합 범위 증거의 적용 조건이 맞지 않아 자료를 열지 않았습니다.";
// For a candidate that breaks a rule by its own fields, such as a start of 0, before anything is
// looked up in the source.
const QString kContradiction = "개역개정 병합 범위 증거에 모순된 항목이 있어 자료를 열지 않았습니다.";
// For a candidate whose pointer or chapter-crossing flag doesn't agree with the record it names.
const QString kSourceRecord = "개역개정 병합 범위 증거가 가리키는 원본 레코드를 찾지 못했습니다.";
// For target verses whose declared presence differs from the range or from what the library holds.
const QString kTargets = "개역개정 병합 범위 대상 절의 구조가 증거와 달라 자료를 열지 않았습니다.";
// For a marker whose offsets or literal don't match the text of the source record.
const QString kMarker = "개역개정 병합 범위의 정확한 표식 경계를 확인하지 못해 자료를 열지 않았습니다.";

// Shifts one number under marker.positions, where unit picks the UTF-8 or the UTF-16 offsets. The
// three nested objects are copies and are stored back from the inside out.
void setPosition(QJsonObject& obs, const char* unit, const char* key, int delta) {
    QJsonObject marker = obs["marker"].toObject();
    QJsonObject positions = marker["positions"].toObject();
    QJsonObject p = positions[unit].toObject();
    p[key] = p[key].toInt() + delta;
    positions[unit] = p;
    marker["positions"] = positions;
    obs["marker"] = marker;
}

// Apart from the intact row, every row breaks one rule and leaves the earlier ones satisfied, so
// the message shows which check caught it. The intact row shows that decoding and writing the JSON
// again doesn't by itself cause a refusal.
INSTANTIATE_TEST_SUITE_P(Rows, MergedRangeEvidence, ::testing::Values(EvidenceRow{"intact", [](QJsonObject&) {}, {}}, EvidenceRow{"not decodable", [](QJsonObject& e) { e.remove("status"); }, "개역개정 병합 범위 증거 파일의 형식을 확인할 수 없어 자료를 열지 않았습니다."}, EvidenceRow{"a candidate key of the wrong type", [](QJsonObject& e) {
                                                                                                                                                                                                                                                                                                // The text "12" in place of a number is a matter of
                                                                                                                                                                                                                                                                                                // format, so it fails while decoding and not as a
                                                                                                                                                                                                                                                                                                // contradiction.
                                                                                                                                                                                                                                                                                                editCandidate(e, 3, [](QJsonObject& c, QJsonObject&) { c["start"] = "12"; });
                                                                                                                                                                                                                                                                                            },
                                                                                                                                                                                                                                                                                            "개역개정 병합 범위 증거 파일의 형식을 확인할 수 없어 자료를 열지 않았습니다."},
                                                                      EvidenceRow{"schema 2", [](QJsonObject& e) { e["schemaVersion"] = 2; }, kConditions}, EvidenceRow{"body text claimed", [](QJsonObject& e) {
                                                                                                                                                                            // The nested status object is a copy, so it is
                                                                                                                                                                            // stored back after the edit.
                                                                                                                                                                            QJsonObject s = e["status"].toObject();
                                                                                                                                                                            s["containsBibleBodyText"] = true;
                                                                                                                                                                            e["status"] = s;
                                                                                                                                                                        },
                                                                                                                                                                        kConditions},
                                                                      EvidenceRow{"byte length off", [](QJsonObject& e) {
                                                                                      QJsonObject s = e["source"].toObject();
                                                                                      // The source digest still matches here, so this
                                                                                      // shows the declared length to be a check of its
                                                                                      // own.
                                                                                      s["byteLength"] = s["byteLength"].toInteger() + 1;
                                                                                      e["source"] = s;
                                                                                  },
                                                                                  kConditions},
                                                                      EvidenceRow{"10 candidates", [](QJsonObject& e) {
                                                                                      QJsonArray a = e["mergedRangeCandidates"].toArray();
                                                                                      // Leaves 10 candidates where exactly 11 are
                                                                                      // required.
                                                                                      a.removeLast();
                                                                                      e["mergedRangeCandidates"] = a;
                                                                                  },
                                                                                  kConditions},
                                                                      EvidenceRow{"12 candidates", [](QJsonObject& e) {
                                                                                      QJsonArray a = e["mergedRangeCandidates"].toArray();
                                                                                      // The added candidate repeats the first, yet the
                                                                                      // expected message is the one about conditions: the
                                                                                      // count is checked before duplicates are looked for.
                                                                                      a.append(a[0]);
                                                                                      e["mergedRangeCandidates"] = a;
                                                                                  },
                                                                                  kConditions},
                                                                      EvidenceRow{"start 0", [](QJsonObject& e) { editCandidate(e, 0, [](QJsonObject& c, QJsonObject&) { c["start"] = 0; }); }, kContradiction}, EvidenceRow{"two observations", [](QJsonObject& e) {
                                                                                                                                                                                                                                 // Setting the array to two entries here keeps
                                                                                                                                                                                                                                 // editCandidate from writing its own single
                                                                                                                                                                                                                                 // observation over it.
                                                                                                                                                                                                                                 editCandidate(e, 0, [](QJsonObject& c, QJsonObject& obs) { c["observations"] = QJsonArray{obs, obs}; });
                                                                                                                                                                                                                             },
                                                                                                                                                                                                                             kContradiction},
                                                                      EvidenceRow{"automatic recovery claimed", [](QJsonObject& e) {
                                                                                      // The evidence may just describe a merge; a claim
                                                                                      // that recovery was done automatically is treated as
                                                                                      // a contradiction.
                                                                                      editCandidate(e, 4, [](QJsonObject& c, QJsonObject&) { c["automaticRecoveryImplemented"] = true; });
                                                                                  },
                                                                                  kContradiction},
                                                                      EvidenceRow{"book index out of range", [](QJsonObject& e) {
                                                                                      // Books are counted from 0, with 창세기 at 0, so 66
                                                                                      // lies past the last of 66 books.
                                                                                      editCandidate(e, 0, [](QJsonObject&, QJsonObject& obs) { obs["bookIndex"] = 66; });
                                                                                  },
                                                                                  "개역개정 병합 범위 증거의 책 위치가 올바르지 않아 자료를 열지 않았습니다."},
                                                                      EvidenceRow{"crossing claimed within one chapter", [](QJsonObject& e) {
                                                                                      // The first candidate is recorded at 창세기 3:4 and
                                                                                      // covers 3:5–7, so source and targets share a
                                                                                      // chapter and the flag must be false.
                                                                                      editCandidate(e, 0, [](QJsonObject& c, QJsonObject&) { c["crossesChapterBoundary"] = true; });
                                                                                  },
                                                                                  kSourceRecord},
                                                                      EvidenceRow{"crossing denied across chapters", [](QJsonObject& e) {
                                                                                      // The third candidate's targets lie in another
                                                                                      // chapter than its record, so the flag has to be
                                                                                      // true. Together with the row before, this pins the
                                                                                      // flag in both directions.
                                                                                      editCandidate(e, 2, [](QJsonObject& c, QJsonObject&) { c["crossesChapterBoundary"] = false; });
                                                                                  },
                                                                                  kSourceRecord},
                                                                      EvidenceRow{"pointer off", [](QJsonObject& e) {
                                                                                      // The pointer is compared as text: "04" names the
                                                                                      // same number as "4" but not the same JSON key, and
                                                                                      // is refused.
                                                                                      editCandidate(e, 0, [](QJsonObject&, QJsonObject& obs) { obs["sourceJsonPointer"] = "/books/0/chapters/3/04"; });
                                                                                  },
                                                                                  kSourceRecord},
                                                                      EvidenceRow{"a target key not declared", [](QJsonObject& e) {
                                                                                      editCandidate(e, 0, [](QJsonObject& c, QJsonObject&) {
                                                                                          QJsonObject k = c["targetNumericKeyExists"].toObject();
                                                                                          // The range 5–7 needs an entry for each of its
                                                                                          // verses, so leaving out 6 is enough to fail.
                                                                                          k.remove("6");
                                                                                          c["targetNumericKeyExists"] = k;
                                                                                      });
                                                                                  },
                                                                                  kTargets},
                                                                      EvidenceRow{"a target declared present", [](QJsonObject& e) {
                                                                                      editCandidate(e, 0, [](QJsonObject& c, QJsonObject&) {
                                                                                          QJsonObject k = c["targetNumericKeyExists"].toObject();
                                                                                          // Merged targets must be declared absent, because
                                                                                          // their text sits in another verse's record; true
                                                                                          // for verse 5 contradicts that.
                                                                                          k["5"] = true;
                                                                                          c["targetNumericKeyExists"] = k;
                                                                                      });
                                                                                  },
                                                                                  kTargets},
                                                                      EvidenceRow{"a target that the file has", [](QJsonObject& e) {
                                                                                      editCandidate(e, 0, [](QJsonObject& c, QJsonObject&) {
                                                                                          QJsonObject k = c["targetNumericKeyExists"].toObject();
                                                                                          // The range is stretched to 5–8 and 8 is declared
                                                                                          // absent, so the evidence agrees with itself. The
                                                                                          // library does hold 창세기 3:8, and comparing with it
                                                                                          // is what catches this row.
                                                                                          k["8"] = false;
                                                                                          c["targetNumericKeyExists"] = k;
                                                                                          c["end"] = 8;
                                                                                      });
                                                                                  },
                                                                                  kTargets},
                                                                      EvidenceRow{"byte offsets cut a character", [](QJsonObject& e) {
                                                                                      editCandidate(e, 0, [](QJsonObject&, QJsonObject& obs) {
                                                                                          // Start goes up by 1 and length down by 1, so start
                                                                                          // plus length stays put. The range then begins
                                                                                          // inside a multi-byte character and can't be decoded
                                                                                          // as the literal.
                                                                                          setPosition(obs, "utf8", "start", 1);
                                                                                          setPosition(obs, "utf8", "length", -1);
                                                                                      });
                                                                                  },
                                                                                  kMarker},
                                                                      EvidenceRow{"UTF-16 offset off by the surrogate pair", [](QJsonObject& e) {
                                                                                      editCandidate(e, 0, [](QJsonObject&, QJsonObject& obs) {
                                                                                          // The text before the marker ends in 𠮷, which takes
                                                                                          // two UTF-16 units. Counting it as one would put
                                                                                          // both ends one too low, and that is the slip
                                                                                          // imitated here.
                                                                                          setPosition(obs, "utf16", "start", -1);
                                                                                          setPosition(obs, "utf16", "endExclusive", -1);
                                                                                      });
                                                                                  },
                                                                                  kMarker},
                                                                      EvidenceRow{"another literal", [](QJsonObject& e) {
                                                                                      editCandidate(e, 0, [](QJsonObject&, QJsonObject& obs) {
                                                                                          QJsonObject m = obs["marker"].toObject();
                                                                                          // The offsets are still right, but the text at that
                                                                                          // place names 3:5-7, so a literal ending in 8
                                                                                          // doesn't match it.
                                                                                          m["literal"] = "〔병합 3:5-8〕";
                                                                                          obs["marker"] = m;
                                                                                      });
                                                                                  },
                                                                                  kMarker},
                                                                      EvidenceRow{"one source verse twice", [](QJsonObject& e) {
                                                                                      QJsonArray a = e["mergedRangeCandidates"].toArray();
                                                                                      QJsonObject copy = a[0].toObject();
                                                                                      // The copy takes the second candidate's place, so
                                                                                      // the count stays at 11 and that check passes. The
                                                                                      // new id shows that duplicates are recognised by
                                                                                      // source verse and not by id.
                                                                                      copy["id"] = "copy";
                                                                                      a[1] = copy;
                                                                                      e["mergedRangeCandidates"] = a;
                                                                                  },
                                                                                  "개역개정 병합 범위 증거가 한 원본 절을 중복 참조해 자료를 열지 않았습니다."},
                                                                      EvidenceRow{"overlapping targets", [](QJsonObject& e) {
                                                                                      // The first place claims the targets of the second (창세기 31:54-55).
                                                                                      editCandidate(e, 0, [](QJsonObject& c, QJsonObject&) {
                                                                                          // All the fields that depend on the target are
                                                                                          // changed together: 31:54-55 is declared absent, and
                                                                                          // the crossing flag is true because the record is in
                                                                                          // chapter 3. That satisfies the checks on the single
                                                                                          // candidate and leaves the clash with the second one
                                                                                          // to be found.
                                                                                          c["targetChapter"] = 31;
                                                                                          c["start"] = 54;
                                                                                          c["end"] = 55;
                                                                                          c["targetNumericKeyExists"] = QJsonObject{{"54", false}, {"55", false}};
                                                                                          c["crossesChapterBoundary"] = true;
                                                                                      });
                                                                                  },
                                                                                  "개역개정 병합 범위 증거의 대상 절이 겹쳐 자료를 열지 않았습니다."}));

// The order matters, because the digest is what ties the evidence to the exact bytes it was
// written for.
TEST(MergedRangeEvidence, DigestsAreCheckedBeforeAnythingElse) {
    const Generated& g = Generated::get();
    auto digests = g.digests();
    // The first hex digit becomes 1 if it was 0 and 0 otherwise, so the digest is different
    // whatever it was.
    digests.evidence[0] = digests.evidence[0] == u'0' ? u'1' : u'0';
    // The evidence isn't JSON at all, yet the digest message is expected, so the digest must be
    // compared before any decoding.
    EXPECT_EQ(errorOf([&] { BibleMergedRangeIndex::fromEvidence("not json", g.source, g.library, digests); }),
              "개역개정 병합 범위 증거 파일의 SHA-256이 일치하지 않아 자료를 열지 않았습니다.");
    QByteArray changed = g.source;
    // The choice between two letters guarantees a changed byte, even if the middle byte happens to
    // be an x.
    changed[changed.size() / 2] = changed[changed.size() / 2] == 'x' ? 'y' : 'x';
    EXPECT_EQ(errorOf([&] { BibleMergedRangeIndex::fromEvidence(g.evidence, changed, g.library, g.digests()); }),
              "개역개정 원본의 SHA-256이 병합 범위 증거와 일치하지 않아 자료를 열지 않았습니다.");
}

// The digests compiled into the program must be updated whenever the generated text or its
// evidence changes; otherwise the service refuses the translation.
TEST(MergedRangeEvidence, BuiltInDigestsAreThoseOfTheGeneratedData) {
    const Generated& g = Generated::get();
    EXPECT_EQ(BibleMergedRangeDigests::builtIn().evidence, g.digests().evidence);
    EXPECT_EQ(BibleMergedRangeDigests::builtIn().source, g.digests().source);
    // And the generated trio is consistent: the evidence applies and the catalogue fits.
    EXPECT_TRUE(BibleMergedRangeIndex::fromEvidence(g.evidence, g.source, g.library, BibleMergedRangeDigests::builtIn()));
    const auto quality = BibleContentQualityIndex::fromCatalog(g.catalog, "Bible", g.source, g.library);
    ASSERT_TRUE(quality);
    // One state for each of the three findings that later tests render: 마태복음 17:21 and 18:11, and
    // 마가복음 9:44.
    EXPECT_EQ(quality->states.size(), 3u);
}

TEST(MergedRangeIndex, GroupsCutFromTheRecordAndLastRecoveredVerse) {
    const Generated& g = Generated::get();
    const auto index = BibleMergedRangeIndex::fromEvidence(g.evidence, g.source, g.library, g.digests());
    // Verse 6 is in the middle of the range; any verse from 5 to 7 has to lead to the same group.
    const auto* group = index->target({"창세기", 3, 6});
    ASSERT_TRUE(group);
    EXPECT_EQ(group->numberMarker(), QStringLiteral("5–7"));
    // The marker splits the stored record: what stands before it is verse 4's own text, and what
    // follows is the group's. The 𠮷 at the end shows that the cut respects the surrogate pair.
    EXPECT_EQ(group->sourceText, QStringLiteral("창세기 3장 4절 본문 자리 𠮷"));
    EXPECT_EQ(group->text, QStringLiteral("창세기 3장 5-7절 병합 본문 자리"));
    EXPECT_EQ(group->explanation(), QStringLiteral("창세기 3장 5–7") + QString::fromUtf8(kExplanationTail));
    // Across chapters: targets keyed by the target chapter, the source by its own.
    EXPECT_TRUE(index->target({"출애굽기", 22, 1}));
    EXPECT_TRUE(index->source({"출애굽기", 21, 36}));
    // Chapter 31 ends with the recovered verses 54 and 55, so a reader of the chapter has to go on
    // to 55. Chapter 1 has no merged range and gives no value.
    EXPECT_EQ(index->lastRecoveredVerse("창세기", 31), 55);
    EXPECT_EQ(index->lastRecoveredVerse("창세기", 1), std::nullopt);
}

// --- the service over the generated files ---

RenderedBibleText render(RenderWorld& w, const QString& ref, BibleBodyLayout layout = BibleBodyLayout::paragraphs) {
    // Fixes everything but the reference and the body layout, so the tests below differ in just
    // those two.
    return w.service->renderedBibleText(ref, BibleTranslation::revisedKorean, BibleReferenceDisplayStyle::full, false,
                                        layout, true, BibleContinuousVerseNumberStyle::period);
}

// Three verses are asked for through one group, so its text must appear once and not three times,
// with the explanation as a last line after the verses.
TEST(MergedRangeRendering, GroupShownOnceWithItsExplanationAndNonBlockingNotices) {
    RenderWorld w;
    // The check files have to be in place before the first call that loads the translation.
    w.putGeneratedChecks();
    const auto r = render(w, "창세기 3:4-8");
    EXPECT_EQ(r.text, QStringLiteral("[창세기 3장 4절 ~ 8절]\n4. 창세기 3장 4절 본문 자리 𠮷\n"
                                     "5–7. 창세기 3장 5-7절 병합 본문 자리\n8. 창세기 3장 8절 본문 자리\n"
                                     "[자료 안내: 창세기 3장 5–7") +
                          QString::fromUtf8(kExplanationTail) + u']');
    // The verses are shown as one line but still noticed one by one: 5, 6 and 7. They don't block
    // export, because their text is there and just the borders between them are unknown.
    ASSERT_EQ(r.qualityNotices.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.qualityNotices[i].verse, 5 + i);
        EXPECT_EQ(r.qualityNotices[i].state, BibleContentQualityState::checking);
        EXPECT_FALSE(r.qualityNotices[i].blocksExport);
    }
    // Running text with numbers marks the group "5–7." and keeps the note.
    const auto running = render(w, "창 3:5", BibleBodyLayout::continuous);
    // The span counts as a single number, so one range covers "5–7." with its full stop.
    ASSERT_EQ(running.verseNumberRanges.size(), 1u);
    EXPECT_EQ(running.text.mid(running.verseNumberRanges[0].location, running.verseNumberRanges[0].length), "5–7.");
    EXPECT_TRUE(running.text.contains("[자료 안내: "));
}

TEST(MergedRangeRendering, RecoveredVersesExtendTheChapterAndThePicker) {
    RenderWorld w;
    w.putGeneratedChecks();
    // The file stores verses up to 53, whose record also holds 54 and 55. A whole-chapter request
    // has to run on to the recovered ones.
    EXPECT_TRUE(render(w, "창 31").text.contains("\n53. 창세기 31장 53절 본문 자리\n54–55. 창세기 31장 54-55절 병합 본문 자리\n"));
    // The heading keeps the verse that was asked for, while the body shows the group it belongs
    // to.
    EXPECT_TRUE(render(w, "창 31:55").text.startsWith("[창세기 31장 55절]\n54–55. "));
    // Verses 1 and 2 are stored in the record of 21:36, so they are found through the target
    // chapter and then followed by the ordinary verse 3.
    EXPECT_TRUE(render(w, "출 22:1-3").text.startsWith("[출애굽기 22장 1절 ~ 3절]\n1–2. 출애굽기 22장 1-2절 병합 본문 자리\n3. "));
    // The picker offers verses by chapter and must list recovered ones too, or 55 couldn't be
    // chosen although it can be rendered.
    for (const auto& book : w.service->bibleQuickBooks(BibleTranslation::revisedKorean))
        if (book.name == u"창세기") { EXPECT_EQ(book.versesByChapter.at(31).back(), 55); }
    // The group's text without its marker; the note line stays.
    EXPECT_TRUE(w.service->bibleVerseText("창 3:5", BibleTranslation::revisedKorean)
                    .startsWith(QStringLiteral("창세기 3장 5-7절 병합 본문 자리\n[자료 안내: 창세기 3장 5–7절은 ")));
}

// The refusal belongs to the one translation that the evidence describes, so another translation
// in the same folder must still render.
TEST(MergedRangeRendering, EvidenceThatDoesNotFitRefusesTheTranslationAndOnlyIt) {
    RenderWorld w;
    w.putGeneratedChecks();
    w.putTranslation(BibleTranslation::revisedKoreanClassic, libraryOf("개역한글", koreanBooks()));
    QByteArray source = readAll(w.dir.path() + "/SermonData/Bible.json");
    // One syllable is exchanged for another of the same length in UTF-8, so the file's size is
    // unchanged and it is the digest that tells the difference.
    source.replace("창세기 1장 1절 본문 자리", "창세기 1장 1절 본문 자라");
    w.put("SermonData/Bible.json", source);
    // The changed verse is far from any merged range, yet nothing of this translation is shown, as
    // the evidence no longer vouches for the file as a whole.
    EXPECT_EQ(errorOf([&] { render(w, "창 1:1"); }), "개역개정 원본의 SHA-256이 병합 범위 증거와 일치하지 않아 자료를 열지 않았습니다.");
    EXPECT_EQ(w.service->renderedBibleText("창 1:1", BibleTranslation::revisedKoreanClassic, BibleReferenceDisplayStyle::full,
                                           false, BibleBodyLayout::paragraphs, false, BibleContinuousVerseNumberStyle::period)
                  .text,
              "[창세기 1장 1절]\n1. 창세기 1:1");
}

// Missing evidence is not an error, unlike evidence that doesn't fit: the translation opens
// without an index of merged ranges.
TEST(MergedRangeRendering, WithoutEvidenceTheFileIsUsedAsStored) {
    RenderWorld w;
    w.putGeneratedChecks();
    QFile::remove(w.dir.path() + "/SermonData/BIBLE_MERGED_RANGE_EVIDENCE.json");
    EXPECT_FALSE(w.service->bibleIndex(BibleTranslation::revisedKorean)->mergedRanges);
    // Verse 5 has no record of its own, so without the evidence it is an ordinary missing verse
    // and gets the label for one still being checked.
    EXPECT_TRUE(render(w, "창 3:4-5").text.endsWith("\n5. [확인 중]"));
}

// --- content quality ---

struct CatalogRow {
    const char* what;
    std::function<void(QJsonObject&)> edit;
    bool accepted;
};

void PrintTo(const CatalogRow& r, std::ostream* os) { *os << r.what; }

// Each level is stored back because the JSON values are copies.
void editFinding(QJsonObject& c, int i, const std::function<void(QJsonObject& f, QJsonObject& coordinate)>& f) {
    QJsonArray list = c["findings"].toArray();
    QJsonObject finding = list[i].toObject();
    QJsonObject coordinate = finding["coordinate"].toObject();
    f(finding, coordinate);
    // The coordinate is put back just when the finding still has one, so that a row can remove it;
    // storing it regardless would undo that edit.
    if (finding.contains("coordinate")) finding["coordinate"] = coordinate;
    list[i] = finding;
    c["findings"] = list;
}

class QualityCatalog : public ::testing::TestWithParam<CatalogRow> {};

// A catalogue is taken whole or not at all: one finding that doesn't fit drops the correct ones
// with it.
TEST_P(QualityCatalog, FitsWholeOrIsIgnored) {
    const Generated& g = Generated::get();
    QJsonObject c = object(g.catalog);
    GetParam().edit(c);
    // No digest of the catalogue itself is asked for, so the edited JSON goes in as it is. The
    // source bytes are needed to compare with the digest that the catalogue names.
    const auto index = BibleContentQualityIndex::fromCatalog(QJsonDocument(c).toJson(), "Bible", g.source, g.library);
    EXPECT_EQ(bool(index), GetParam().accepted);
}

// An empty list of findings is accepted, since a resource may have nothing to report. The other
// rows on this line change the catalogue's head: its type, its claim to hold no body text, and the
// digest tying it to the source.
INSTANTIATE_TEST_SUITE_P(Rows, QualityCatalog, ::testing::Values(CatalogRow{"intact", [](QJsonObject&) {}, true}, CatalogRow{"no findings", [](QJsonObject& c) { c["findings"] = QJsonArray{}; }, true}, CatalogRow{"another artifact", [](QJsonObject& c) { c["artifactType"] = "audit"; }, false}, CatalogRow{"body text claimed", [](QJsonObject& c) { c["containsBibleBodyText"] = true; }, false}, CatalogRow{"another file's digest", [](QJsonObject& c) {
                                                                                                                                                                                                                                                                                                                                                                                                                       QJsonArray r = c["resources"].toArray();
                                                                                                                                                                                                                                                                                                                                                                                                                       QJsonObject o = r[0].toObject();
                                                                                                                                                                                                                                                                                                                                                                                                                       // The digest has the right length but is not that of
                                                                                                                                                                                                                                                                                                                                                                                                                       // the source bytes, so the catalogue describes
                                                                                                                                                                                                                                                                                                                                                                                                                       // another file.
                                                                                                                                                                                                                                                                                                                                                                                                                       o["sha256"] = QString(64, u'0');
                                                                                                                                                                                                                                                                                                                                                                                                                       r[0] = o;
                                                                                                                                                                                                                                                                                                                                                                                                                       c["resources"] = r;
                                                                                                                                                                                                                                                                                                                                                                                                                   },
                                                                                                                                                                                                                                                                                                                                                                                                                   false},
                                                                 CatalogRow{"record count off", [](QJsonObject& c) {
                                                                                QJsonArray r = c["resources"].toArray();
                                                                                QJsonObject o = r[0].toObject();
                                                                                // The count must equal the number of verse records
                                                                                // decoded from the file, so being one short is
                                                                                // enough to refuse it.
                                                                                o["decodedRecordCount"] = o["decodedRecordCount"].toInteger() - 1;
                                                                                r[0] = o;
                                                                                c["resources"] = r;
                                                                            },
                                                                            false},
                                                                 CatalogRow{"no resource of this name", [](QJsonObject& c) {
                                                                                QJsonArray r = c["resources"].toArray();
                                                                                QJsonObject o = r[0].toObject();
                                                                                // The test asks for "Bible"; once the entry is
                                                                                // renamed, no resource vouches for the findings.
                                                                                o["resourceID"] = "BibleKRV";
                                                                                r[0] = o;
                                                                                c["resources"] = r;
                                                                            },
                                                                            false},
                                                                 CatalogRow{"confirmed but not directly verified", [](QJsonObject& c) {
                                                                                // The first finding is a confirmed one, and that
                                                                                // state requires direct verification.
                                                                                editFinding(c, 0, [](QJsonObject& f, QJsonObject&) { f["directlyVerified"] = false; });
                                                                            },
                                                                            false},
                                                                 CatalogRow{"confirmed with an unknown classification", [](QJsonObject& c) {
                                                                                // A confirmed finding gets its meaning from its
                                                                                // classification, for example omitted or lost, so
                                                                                // one that can't be placed is refused.
                                                                                editFinding(c, 0, [](QJsonObject& f, QJsonObject&) { f["classification"] = "unverified"; });
                                                                            },
                                                                            false},
                                                                 CatalogRow{"provisional but classified", [](QJsonObject& c) {
                                                                                // The third finding is still being checked. A
                                                                                // classification would state a result that it
                                                                                // doesn't have yet.
                                                                                editFinding(c, 2, [](QJsonObject& f, QJsonObject&) { f["classification"] = "conversionLoss"; });
                                                                            },
                                                                            false},
                                                                 CatalogRow{"the same verse twice", [](QJsonObject& c) {
                                                                                QJsonArray list = c["findings"].toArray();
                                                                                // Two findings for one verse could give it two
                                                                                // states, so even an identical repeat is refused.
                                                                                list.append(list[0]);
                                                                                c["findings"] = list;
                                                                            },
                                                                            false},
                                                                 CatalogRow{"blank body for a missing key", [](QJsonObject& c) {
                                                                                // The verse of the first finding has no key in the
                                                                                // file, whereas a blank body means that the key is
                                                                                // there with nothing in it.
                                                                                editFinding(c, 0, [](QJsonObject& f, QJsonObject&) { f["findingKind"] = "blankBody"; });
                                                                            },
                                                                            false},
                                                                 CatalogRow{"missing key for a verse that exists", [](QJsonObject& c) {
                                                                                // The reverse case: the third finding's verse has a
                                                                                // key, so it can't be reported as missing.
                                                                                editFinding(c, 2, [](QJsonObject& f, QJsonObject&) { f["findingKind"] = "internalMissingKey"; });
                                                                            },
                                                                            false},
                                                                 CatalogRow{"blank body for a verse with text", [](QJsonObject& c) {
                                                                                editFinding(c, 2, [](QJsonObject&, QJsonObject& k) {
                                                                                    // Verse and pointer move together from 44 to 43, so
                                                                                    // the coordinate is consistent and names a real
                                                                                    // verse. What fails is the claim that its body is
                                                                                    // blank.
                                                                                    k["verse"] = 43;
                                                                                    k["jsonPointer"] = k["jsonPointer"].toString().replace("/44", "/43");
                                                                                });
                                                                            },
                                                                            false},
                                                                 CatalogRow{"short name off", [](QJsonObject& c) {
                                                                                // The coordinate repeats the book's short name
                                                                                // beside its index, and both must agree with the
                                                                                // library.
                                                                                editFinding(c, 1, [](QJsonObject&, QJsonObject& k) { k["bookShort"] = "마태"; });
                                                                            },
                                                                            false},
                                                                 CatalogRow{"pointer off", [](QJsonObject& c) {
                                                                                // The finding is about 18:11, so a pointer ending in
                                                                                // 12 disagrees with the coordinate's own verse
                                                                                // number.
                                                                                editFinding(c, 1, [](QJsonObject&, QJsonObject& k) { k["jsonPointer"] = "/books/39/chapters/18/12"; });
                                                                            },
                                                                            false},
                                                                 CatalogRow{"another resource's broken finding is passed over", [](QJsonObject& c) {
                                                                                editFinding(c, 1, [](QJsonObject& f, QJsonObject& k) {
                                                                                    // A book index of 999 would be refused in a finding
                                                                                    // for "Bible". Under another resource's name, the
                                                                                    // finding is skipped before its position is looked
                                                                                    // at.
                                                                                    f["resourceID"] = "BibleKRV";
                                                                                    k["bookIndex"] = 999;
                                                                                });
                                                                            },
                                                                            true},
                                                                 CatalogRow{"another resource's finding must still decode", [](QJsonObject& c) {
                                                                                editFinding(c, 1, [](QJsonObject& f, QJsonObject&) {
                                                                                    // Skipping happens after decoding: a finding without
                                                                                    // a coordinate spoils the catalogue whichever
                                                                                    // resource it belongs to.
                                                                                    f["resourceID"] = "BibleKRV";
                                                                                    f.remove("coordinate");
                                                                                });
                                                                            },
                                                                            false}));

// Three findings with three outcomes: a confirmed omission keeps its label but lets the text be
// exported, while lost and unresolved verses block it.
TEST(QualityRendering, StatesDecideLabelsAndBlocking) {
    RenderWorld w;
    w.putGeneratedChecks();
    const auto omitted = render(w, "마 17:20-22");
    EXPECT_TRUE(omitted.text.contains("\n21. [확인된 생략]\n"));
    ASSERT_EQ(omitted.qualityNotices.size(), 1u);
    // The id joins translation, book, chapter, verse, state and the blocking flag, so two notices
    // that differ in any of these have different ids.
    EXPECT_EQ(omitted.qualityNotices[0].id(), "개역개정|마태복음|17|21|confirmedOmission|false");
    EXPECT_EQ(omitted.qualityNotices[0].message(), "확인된 생략: 개역개정 · 마태복음 17장 21절");

    const auto lost = render(w, "마 18:11");
    EXPECT_EQ(lost.text, "[마태복음 18장 11절]\n11. [자료 누락]");
    EXPECT_TRUE(lost.qualityNotices.at(0).blocksExport);
    // With the label as its one verse line, the result holds no scripture, although its text is
    // not empty.
    EXPECT_FALSE(lost.containsBibleBodyText);

    const auto checking = render(w, "막 9:44");
    // Checking blocks here because there is no text to show; the verses of a merged group carry
    // the same state without blocking.
    EXPECT_EQ(checking.qualityNotices.at(0).id(), "개역개정|마가복음|9|44|checking|true");
}

// A load works the translation's digest out ahead only for a catalogue that plainly names
// it; a catalogue naming it through JSON escapes is applied all the same.
TEST(QualityRendering, CatalogueNamingTheTranslationThroughEscapesStillApplies) {
    for (bool escaped : {false, true}) {
        SCOPED_TRACE(escaped ? "escaped name" : "plain name");
        RenderWorld w;
        w.putGeneratedChecks();
        // The evidence needs the source digest as well. With it gone, the catalogue alone calls
        // for the digest, which is the case being tested.
        QFile::remove(w.dir.path() + "/SermonData/BIBLE_MERGED_RANGE_EVIDENCE.json");
        QByteArray catalogue = readAll(w.dir.path() + "/SermonData/BibleContentQuality.json");
        if (escaped) {
            catalogue.replace("\"resourceID\":\"Bible\"", "\"resourceID\":\"\\u0042ible\"");
            catalogue.replace("\"resourceID\": \"Bible\"", "\"resourceID\": \"\\u0042ible\"");
            // If a plain name were left anywhere, this round would repeat the plain case and prove
            // nothing.
            ASSERT_FALSE(catalogue.contains("\"Bible\"")) << catalogue.left(300).constData();
        }
        // The file is written back before the first render, which is when the service reads it.
        w.put("SermonData/BibleContentQuality.json", catalogue);
        const auto omitted = render(w, "마 17:20-22");
        EXPECT_TRUE(omitted.text.contains("\n21. [확인된 생략]\n")) << omitted.text.toStdString();
        ASSERT_EQ(omitted.qualityNotices.size(), 1u);
        EXPECT_EQ(omitted.qualityNotices[0].id(), "개역개정|마태복음|17|21|confirmedOmission|false");
    }
}

// With nothing to explain a gap, it has to count as unresolved.
TEST(QualityRendering, WithoutAFittingCatalogEveryMissingVerseBlocks) {
    RenderWorld w;
    w.putGeneratedChecks();
    QFile::remove(w.dir.path() + "/SermonData/BibleContentQuality.json");
    const auto r = render(w, "마 17:21");
    EXPECT_EQ(r.text, "[마태복음 17장 21절]\n21. [확인 중]");
    // With the catalogue this same verse is a confirmed omission that doesn't block; without it,
    // the state falls back to checking and export is held.
    EXPECT_EQ(r.qualityNotices.at(0).id(), "개역개정|마태복음|17|21|checking|true");
}

}  // namespace
