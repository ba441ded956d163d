// The start-up pass: first run, data pack and translations, store failures and the
// status text, the diagnostic events, and what start-up writes.
#include "AppModelWorld.h"
#include "app/SettingsKeys.h"
#include <QDirIterator>

namespace qm {
namespace {

using test::AppModelWorld;
namespace k = keys;
using Event = SessionDiagnosticLog::Event;

// The store-failure test joins this text to the library part of the status with " · ". Both the
// row with an unreadable library and the one with none therefore compare against the same wording.
const QString kProposalUnreadable = QStringLiteral("최근 AI 기록이 손상되어 불러오지 못했습니다. 원본 파일은 보존했습니다.");

// Reduces the log to its event kinds in entry order, so one comparison checks the whole sequence,
// and a repeated or extra event fails it too. Whatever else an entry carries is ignored.
std::vector<Event> events(const AppModel& m) {
    std::vector<Event> out;
    for (const auto& e : m.diagnosticLog().entries()) out.push_back(e.event);
    return out;
}

TEST(AppModelStartup, FirstRunWithNothingStored) {
    AppModelWorld world;
    const auto model = world.start();

    EXPECT_EQ(model->status(), QStringLiteral("준비됨"));
    EXPECT_FALSE(model->isBusy());
    // ASSERT rather than EXPECT, because the next lines index the first folder and must not run on
    // an empty list.
    ASSERT_EQ(model->folders().size(), 1u);
    EXPECT_EQ(model->folders()[0].name, QStringLiteral("내 템플릿"));
    EXPECT_TRUE(model->folders()[0].templates.empty());
    EXPECT_EQ(model->selectedFolderID(), model->folders()[0].id);
    // The default folder made in memory also becomes the last persisted state, although the read
    // of the library file below finds nothing on disk.
    EXPECT_EQ(model->lastPersistedFolders, model->folders());
    EXPECT_FALSE(model->templateRecoveryRequired());
    EXPECT_TRUE(world.readSupportFile(QStringLiteral("TemplateLibrary.json")).isEmpty());  // nothing saved

    ASSERT_FALSE(model->editingToolLayout().folders.empty());
    EXPECT_EQ(model->selectedEditingToolFolderID(), model->editingToolLayout().folders[0].id);
    EXPECT_EQ(model->bibleTranslation(), BibleTranslation::revisedKoreanClassic);
    EXPECT_EQ(model->headerBibleTranslation(), BibleTranslation::revisedKoreanClassic);
    EXPECT_FALSE(model->vantorPackSummary());
    EXPECT_FALSE(model->hasVantorPack());
    EXPECT_EQ(model->importPolicy(), ImportConflictPolicy::rename);
    EXPECT_EQ(model->numericDateFormat(), NumericDateFormat::dottedShortWeekday);
    EXPECT_EQ(model->headerBibleTextSize(), 15);
    EXPECT_FALSE(model->lastAIProposal());
    // A clean start logs one event. The recovery cases in StoreFailuresBecomeStatusFlagsAndEvents
    // expect a second one after it.
    EXPECT_EQ(events(*model), std::vector<Event>{Event::sessionStarted});
    EXPECT_EQ(model->diagnosticLog().limit(), 40);

    // The keys must be present after the first start. An absent key gives an empty optional, which
    // equals no value, so this comparison catches a missing key as well as a wrong one.
    for (const char* key : {k::bibleSermonTemplateID, k::responsiveReadingSermonTemplateID, k::hymnSermonTemplateID,
                            k::corwellSermonTemplateID})
        EXPECT_EQ(world.stored(key), PlistValue("")) << key;
    // The type is checked apart from the value, so a zero stored as some other property list type
    // still fails.
    for (const char* key : {k::sermonDefaultListLeadingIndent, k::sermonDefaultReferenceBodySpacing}) {
        ASSERT_TRUE(world.stored(key)) << key;
        EXPECT_EQ(world.stored(key)->type(), plist::PlistType::Integer) << key;
        EXPECT_EQ(world.stored(key)->toInt(), 0) << key;
    }
}

TEST(AppModelStartup, WritesOnlyTheRewrittenKeysAndNothingOutsideItsFolder) {
    AppModelWorld world;
    const auto model = world.start();
    QStringList keysWritten;
    for (const auto& [key, value] : world.defaults().dictionary()) keysWritten << key;
    keysWritten.sort();
    // Seven keys in all: four template IDs, two sermon defaults and the migration flag. The
    // comparison is exact, so a start-up step that begins to store another key has to be added
    // here. Both lists are sorted because the order of writing carries no meaning.
    QStringList expected{k::bibleSermonTemplateID, k::responsiveReadingSermonTemplateID, k::hymnSermonTemplateID,
                         k::corwellSermonTemplateID, k::sermonDefaultListLeadingIndent,
                         k::sermonDefaultReferenceBodySpacing, QStringLiteral("headerBibleTextSize.default15Migrated")};
    expected.sort();
    EXPECT_EQ(keysWritten, expected);

    // Only the template library's lock file may appear, and only inside the run's folder.
    const QString root = QFileInfo(world.support).path();
    QStringList created;
    // The scan begins in the parent of the support folder, so that something created beside that
    // folder is seen too. Without the Hidden flag, Qt would leave dot files out of the listing and
    // they would pass unnoticed.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) created << it.next();
    for (const QString& path : created) EXPECT_TRUE(path.startsWith(world.support)) << path.toStdString();
    // Directories are in the list as well. They are checked for their place only, while a regular
    // file must also be a lock file.
    for (const QString& path : created)
        if (QFileInfo(path).isFile()) { EXPECT_TRUE(path.endsWith(QStringLiteral(".lock"))) << path.toStdString(); }
}

TEST(AppModelStartup, AccessibilityTrustIsCheckedOnceWithoutPrompting) {
    AppModelWorld world;
    world.trusted = true;
    EXPECT_TRUE(world.start()->isAccessibilityTrusted());
    // The list holds one flag for each trust check, so a single false means one check that did not
    // ask for a prompt. This has to stand before the second start, so that the entry belongs to
    // the first.
    EXPECT_EQ(world.trust->prompts, std::vector<bool>{false});
    world.trusted = false;
    EXPECT_FALSE(world.start()->isAccessibilityTrusted());
}

// An empty optional means the key is not written before the start, which is a different case from
// a key holding text that names no translation.
struct TranslationRow {
    const char* name;
    bool pack;
    std::optional<QString> selected;
    std::optional<QString> header;
    BibleTranslation expectedSelected;
    BibleTranslation expectedHeader;
};

TEST(AppModelStartup, TranslationsDependOnTheInstalledPack) {
    // The two settings fall back differently. Without a pack, a stored NIV and KJV both give way
    // to revisedKoreanClassic. With a pack, missing or unknown text gives revisedKorean for the
    // selected translation but revisedKoreanClassic for the header, and a known title is taken as
    // it is.
    const TranslationRow rows[] = {
        {"no pack, other translation stored", false, QStringLiteral("NIV"), QStringLiteral("KJV"),
         BibleTranslation::revisedKoreanClassic, BibleTranslation::revisedKoreanClassic},
        {"pack, unknown text", true, QStringLiteral("개역"), QStringLiteral("개역"), BibleTranslation::revisedKorean,
         BibleTranslation::revisedKoreanClassic},
        {"pack, nothing stored", true, std::nullopt, std::nullopt, BibleTranslation::revisedKorean,
         BibleTranslation::revisedKoreanClassic},
        {"pack, valid titles", true, QStringLiteral("NIV"), QStringLiteral("BHS 히브리어 성경"), BibleTranslation::niv,
         BibleTranslation::hebrew},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own world, so keys stored for one row cannot reach the next.
        AppModelWorld world;
        world.withPack = row.pack;
        if (row.selected) world.store(k::bibleTranslation, PlistValue(*row.selected));
        if (row.header) world.store(k::headerBibleTranslation, PlistValue(*row.header));
        const auto model = world.start();
        EXPECT_EQ(model->bibleTranslation(), row.expectedSelected);
        EXPECT_EQ(model->headerBibleTranslation(), row.expectedHeader);
        EXPECT_EQ(model->hasVantorPack(), row.pack);
        // The stored keys are left as they were.
        if (row.selected) { EXPECT_EQ(world.stored(k::bibleTranslation), PlistValue(*row.selected)); }
    }
}

// One row describes what lies in the support folder before the start. The recovery flag does
// double duty: it is compared with the model and also chooses the event list the test expects.
struct FailureRow {
    const char* name;
    QByteArray library;  // empty: no file
    bool libraryBackupOnly;
    QByteArray proposal;  // empty: no file
    QString expectedStatus;
    bool expectedRecovery;
};

TEST(AppModelStartup, StoreFailuresBecomeStatusFlagsAndEvents) {
    const QString unreadable = AppModel::templateLibraryUnreadableMessage();
    // A library failure replaces the ready text, while a proposal failure is appended to whatever
    // stands there, so a bad proposal alone gives "준비됨 · " and its message. Only the library
    // failure asks for recovery and logs an event. Both "{}" and "[]" are valid JSON, yet neither
    // is accepted as a library.
    const FailureRow rows[] = {
        {"both unreadable", "[{\"id\":", false, "{not json", unreadable + QStringLiteral(" · ") + kProposalUnreadable,
         true},
        {"proposal unreadable", {}, false, "{\"id\":\"x\"}", QStringLiteral("준비됨 · ") + kProposalUnreadable, false},
        {"library unreadable", "{}", false, {}, unreadable, true},
        {"library missing beside its backup", {}, true, {}, unreadable, true},
        {"empty array is not a valid library", "[]", false, {}, unreadable, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AppModelWorld world;
        if (!row.library.isEmpty()) world.writeSupportFile(QStringLiteral("TemplateLibrary.json"), row.library);
        // With the main file absent, a backup beside it leads to recovery.
        // FirstRunWithNothingStored has neither file and starts ready, so a lost library is not
        // mistaken for a first run.
        if (row.libraryBackupOnly) world.writeSupportFile(QStringLiteral("TemplateLibrary.json.backup"), "[]");
        if (!row.proposal.isEmpty()) world.writeSupportFile(QStringLiteral("LastAIProposal.json"), row.proposal);
        const auto model = world.start();

        EXPECT_EQ(model->status(), row.expectedStatus);
        EXPECT_EQ(model->templateRecoveryRequired(), row.expectedRecovery);
        // Even when recovery is needed the model holds one default folder and selects it, so code
        // that relies on a selected folder keeps working. That folder lives in memory only; the
        // byte comparisons below show that it does not replace the unreadable file.
        ASSERT_EQ(model->folders().size(), 1u);
        EXPECT_EQ(model->folders()[0].name, QStringLiteral("내 템플릿"));
        EXPECT_EQ(model->selectedFolderID(), model->folders()[0].id);
        EXPECT_FALSE(model->lastAIProposal());
        const std::vector<Event> expectedEvents =
            row.expectedRecovery ? std::vector<Event>{Event::sessionStarted, Event::templateRecoveryRequired}
                                 : std::vector<Event>{Event::sessionStarted};
        EXPECT_EQ(events(*model), expectedEvents);
        // Neither file is changed by start-up.
        if (!row.library.isEmpty()) {
            EXPECT_EQ(world.readSupportFile(QStringLiteral("TemplateLibrary.json")), row.library);
        }
        if (!row.proposal.isEmpty()) {
            EXPECT_EQ(world.readSupportFile(QStringLiteral("LastAIProposal.json")), row.proposal);
        }
    }
}

TEST(AppModelStartup, LegacyTemplatesAreMigratedOnce) {
    AppModelWorld world;
    // The three entries cover a lower-case id, a pasteboard with base64 data, and an explicit null
    // pasteboard with empty text. None has a preview or a folder, so the migration has to supply
    // both.
    const QByteArray legacy = R"([
      {"id": "aaaaaaaa-2222-4333-8444-555555555555", "name": "광고", "text": "주일 광고"},
      {"id": "BBBBBBBB-2222-4333-8444-555555555555", "name": "축도", "text": "축도문", "pasteboard": {"public.rtf": "e1xydGYxfQ=="}},
      {"id": "CCCCCCCC-2222-4333-8444-555555555555", "name": "빈 항목", "text": "", "pasteboard": null}
    ])";
    world.writeSupportFile(QStringLiteral("templates.json"), legacy);
    const auto model = world.start();

    EXPECT_EQ(model->status(), QStringLiteral("준비됨"));
    EXPECT_FALSE(model->templateRecoveryRequired());
    ASSERT_EQ(model->folders().size(), 1u);
    const TemplateFolder& folder = model->folders()[0];
    EXPECT_EQ(folder.name, QStringLiteral("내 템플릿"));
    ASSERT_EQ(folder.templates.size(), 3u);
    // The ids are compared as QUuid values, so the lower-case spelling in the legacy file equals
    // the upper-case one here.
    EXPECT_EQ(folder.templates[0].id, QUuid::fromString(QStringLiteral("AAAAAAAA-2222-4333-8444-555555555555")));
    // The legacy format has no preview field; for this short text the preview equals the text
    // itself.
    EXPECT_EQ(folder.templates[0].preview, QStringLiteral("주일 광고"));
    EXPECT_TRUE(folder.templates[0].pasteboardItems.empty());
    // The old type-to-data map becomes a single pasteboard item, with the base64 text decoded to
    // raw bytes under the same type name.
    ASSERT_EQ(folder.templates[1].pasteboardItems.size(), 1u);
    EXPECT_EQ(folder.templates[1].pasteboardItems[0].dataByType.at(QStringLiteral("public.rtf")), QByteArray("{\\rtf1}"));
    // An entry with empty text and a null pasteboard is kept as a template without items. It is
    // neither dropped nor treated as a decoding error.
    EXPECT_TRUE(folder.templates[2].pasteboardItems.empty());
    // The library file now exists and reads back the same; the legacy file is untouched.
    const QByteArray written = world.readSupportFile(QStringLiteral("TemplateLibrary.json"));
    ASSERT_FALSE(written.isEmpty());
    // The written bytes are decoded and compared as folders, so the test does not depend on key
    // order or spacing in the JSON.
    EXPECT_EQ(TemplateLibraryStore::decodeLibrary(written), model->folders());
    EXPECT_EQ(world.readSupportFile(QStringLiteral("templates.json")), legacy);
    EXPECT_EQ(world.start()->folders(), model->folders());  // the next start reads the library
}

TEST(AppModelStartup, UndecodableLegacyFileNeedsRecovery) {
    AppModelWorld world;
    // One entry with a malformed id is enough to reject the legacy file as a whole. No library
    // file is written then, which matters because a later start would read that file as the result
    // of a finished migration.
    world.writeSupportFile(QStringLiteral("templates.json"), R"([{"id": "not-a-uuid", "name": "x", "text": "y"}])");
    const auto model = world.start();
    EXPECT_EQ(model->status(), AppModel::templateLibraryUnreadableMessage());
    EXPECT_TRUE(model->templateRecoveryRequired());
    EXPECT_TRUE(world.readSupportFile(QStringLiteral("TemplateLibrary.json")).isEmpty());
}

TEST(AppModelStartup, ProposalPathThatIsNoRegularFileIsReportedAndLeftAlone) {
    // The text differs from the one for a damaged record: here the kind of file system entry is
    // the problem, not its contents. The library is unaffected, so the status still begins with
    // the ready text.
    const QString expected =
        QStringLiteral("준비됨 · AI 기록 저장 위치가 일반 파일이 아닙니다. 해당 항목을 변경하지 않았습니다.");
    {
        AppModelWorld world;
        // Creates a directory where the record file belongs. The check after the start shows that
        // it was not removed to make room for a file.
        QDir().mkpath(world.support + QStringLiteral("/LastAIProposal.json"));
        EXPECT_EQ(world.start()->status(), expected);
        EXPECT_TRUE(QFileInfo(world.support + QStringLiteral("/LastAIProposal.json")).isDir());
    }
    {
        // A link is refused even when it points to a valid record.
        AppModelWorld world;
        world.writeSupportFile(QStringLiteral("target.json"), R"({
          "id": "12345678-1234-4234-8234-123456789ABC", "tool": "윤문", "kind": "whole", "state": "applied",
          "original": "a", "result": "b", "displayedText": "ab", "originalPasteboardItems": [], "createdAt": 0})");
        // If the link could not be made, the record path would not exist and the checks below
        // would fail for an unrelated reason, so the test stops here.
        ASSERT_TRUE(QFile::link(world.support + QStringLiteral("/target.json"),
                                world.support + QStringLiteral("/LastAIProposal.json")));
        const auto model = world.start();
        EXPECT_EQ(model->status(), expected);
        EXPECT_FALSE(model->lastAIProposal());
    }
}

TEST(AppModelStartup, ReadableLibraryAndProposalAreLoaded) {
    AppModelWorld world;
    world.writeSupportFile(QStringLiteral("TemplateLibrary.json"), R"([
      {"id": "11111111-2222-4333-8444-555555555555", "name": "주보", "templates": [
        {"createdAt": "2026-03-01T09:15:30Z", "id": "AAAAAAAA-2222-4333-8444-555555555555", "name": "광고",
         "pasteboardItems": [{"dataByType": {"public.utf8-plain-text": "7JWI64WV"}}], "preview": "안녕", "text": "안녕"}]},
      {"id": "99999999-2222-4333-8444-555555555555", "name": "설교", "templates": []}
    ])");
    // The two stores write createdAt differently: ISO 8601 text in the library above, a plain
    // number in this record. Each has to be readable in its own form.
    world.writeSupportFile(QStringLiteral("LastAIProposal.json"), R"({
      "id": "12345678-1234-4234-8234-123456789ABC", "tool": "윤문", "kind": "whole", "state": "applied",
      "original": "원문", "result": "결과", "displayedText": "원문결과", "originalPasteboardItems": [],
      "documentToken": "12345678-1234-4234-8234-123456789ABD", "createdAt": 787000000})");
    const auto model = world.start();

    EXPECT_EQ(model->status(), QStringLiteral("준비됨"));
    ASSERT_EQ(model->folders().size(), 2u);
    EXPECT_EQ(model->folders()[0].name, QStringLiteral("주보"));
    ASSERT_FALSE(model->folders()[0].templates[0].pasteboardItems.empty());
    EXPECT_EQ(model->folders()[0].templates[0].pasteboardItems[0].dataByType.at("public.utf8-plain-text"),
              QByteArray("안녕"));
    // No selection was stored, so the first folder in file order is selected, whatever the other
    // folders are called.
    EXPECT_EQ(model->selectedFolderID(), QUuid::fromString(QStringLiteral("11111111-2222-4333-8444-555555555555")));
    EXPECT_EQ(model->lastPersistedFolders, model->folders());
    ASSERT_TRUE(model->lastAIProposal());
    EXPECT_EQ(model->lastAIProposal()->result, QStringLiteral("결과"));
    EXPECT_FALSE(model->lastAIProposal()->documentToken);  // a token from an earlier run identifies nothing
}

TEST(AppModelStartup, HeaderTextSizeGoesThroughItsPreference) {
    // A stored 13 gives way to 15 as long as the migration flag is missing, and stays 13 once the
    // flag is set. Other numbers survive the migration but are brought into range and to a whole
    // number: 30 becomes 24 and 16.4 becomes 16. Text and a missing value both give 15.
    const struct {
        std::optional<PlistValue> stored;
        bool migrated;
        double expected;
    } rows[] = {
        {PlistValue(13.0), false, 15},
        {PlistValue(13.0), true, 13},
        {PlistValue(30), false, 24},
        {PlistValue(16.4), false, 16},
        {PlistValue("big"), false, 15},
        {std::nullopt, false, 15},
    };
    for (const auto& row : rows) {
        AppModelWorld world;
        if (row.stored) world.store("headerBibleTextSize", *row.stored);
        if (row.migrated) world.store("headerBibleTextSize.default15Migrated", true);
        EXPECT_EQ(world.start()->headerBibleTextSize(), row.expected);
        // The flag is set after each of these starts, also when nothing or unusable text was
        // stored. Otherwise a 13 stored later would be replaced at the next start.
        EXPECT_EQ(world.stored("headerBibleTextSize.default15Migrated"), PlistValue(true));
    }
}

TEST(AppModelStartup, AIPreferencesAreLoadedForEveryTool) {
    AppModelWorld world;
    // The two dictionaries use different keys: modes go by the tool's bare title, names by the
    // title with an "ai." prefix. The mode itself is stored as its Korean text.
    world.store(AIPreferencesStore::modesKey, PlistValue::dictionary({{QStringLiteral("번역"), PlistValue("전체 수정 제안")}}));
    world.store(AIPreferencesStore::namesKey, PlistValue::dictionary({{QStringLiteral("ai.윤문"), PlistValue("다듬기")}}));
    const auto model = world.start();
    // No prompt was stored, so all seventeen come from defaults.
    EXPECT_EQ(model->aiPrompts().size(), 17u);
    EXPECT_EQ(model->aiOptions().at(AIToolKind::shorten), QStringLiteral("30%"));
    // Only the translation tool has a stored mode. The next two tools fall back to defaults that
    // are not the same for each: whole for polish, inline for proofread. A missing entry would
    // make at() throw, so the map must be filled for tools without a stored mode.
    EXPECT_EQ(model->aiProposalModes().at(AIToolKind::translate), AIProposalMode::whole);
    EXPECT_EQ(model->aiProposalModes().at(AIToolKind::polish), AIProposalMode::whole);
    EXPECT_EQ(model->aiProposalModes().at(AIToolKind::proofread), AIProposalMode::inline_);
    // Unlike the prompts, the names hold just the stored override and are not filled up with
    // defaults.
    EXPECT_EQ(model->editingToolNames(), (StringMap{{QStringLiteral("ai.윤문"), QStringLiteral("다듬기")}}));
    EXPECT_TRUE(model->editingToolDetails().empty());
}

}  // namespace
}  // namespace qm
