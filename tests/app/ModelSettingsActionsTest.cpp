// The sermon style snapshot and its restore with clamps, the derived style values and fonts,
// the template per material kind, the material kinds on offer, the preparation folders, the
// diagnostics text, the accessibility settings and the preserved AI result.
#include "AppModelWorld.h"
#include "editing-engine/LocalEditingHost.h"
#include "platform/testing/FakeAccessibilitySettings.h"
#include "platform/testing/FakeFontCatalog.h"
#include "sermon-data/SermonDefaultStyleSnapshot.h"
#include "TestSupport.h"

#include <QFont>
#include <QFontDatabase>
#include <QSysInfo>

namespace qm {
namespace {

using namespace test;

// The first field is the family name that the settings hold and the tests compare. Batang comes
// second in the default list, yet it is the one that replaces an unavailable family in the restore
// test, so the replacement is not simply the first entry.
const ScrivelFontOption kDotum{"HCR Dotum", "함초롬돋움", "HCRDotum"};
const ScrivelFontOption kBatang{"HCR Batang", "함초롬바탕", "HCRBatang"};

// Two font sources are kept apart here: `app.fonts` holds the host's families, which decide
// whether a saved family may be restored, and `systemFonts` holds what the desktop has installed.
// The fakes stay reachable through shared pointers, so a test can change them after the model is
// built. The model is declared last and is therefore destroyed first, before the world it was
// built from.
struct SettingsWorld {
    AppModelWorld app;
    std::shared_ptr<FakeFontCatalog> systemFonts = std::make_shared<FakeFontCatalog>(QStringList{"HCR Dotum", "HCR Batang", "Ezra SIL"});
    std::shared_ptr<FakeAccessibilitySettings> accessibility = std::make_shared<FakeAccessibilitySettings>();
    std::unique_ptr<AppModel> model;
    explicit SettingsWorld(std::vector<ScrivelFontOption> fonts = {kDotum, kBatang}) {
        app.fonts = std::move(fonts);
        AppServices services = app.services();
        services.systemFonts = systemFonts;
        services.accessibilitySettings = accessibility;
        model = std::make_unique<AppModel>(std::move(services));
    }
    // An absent key falls back to a default PlistValue, so a missing snapshot shows up as a failed
    // comparison and not as access to an empty optional.
    QByteArray stored() const { return app.stored(SermonDefaultStyleSnapshotStore::key).value_or(PlistValue()).toData(); }
};

// Size 100, gap 1 and 600 % all lie outside the ranges applied on restore, yet they are stored as
// they were set. The list indent and the reference spacing are the exception: they were set to 12
// and 7 and are written as 0.
TEST(SermonStyle, SaveStoresTheSettingsUnclampedAsCompactJson) {
    SettingsWorld w;
    w.model->setSermonDefaultFontName("HCR Dotum");
    w.model->setSermonDefaultFontSize(100);
    w.model->setSermonDefaultListLeadingIndent(12);
    w.model->setSermonDefaultNumberTextGap(1);
    w.model->setSermonDefaultReferenceBodySpacing(7);
    w.model->setSermonDefaultLineSpacingMode(SermonLineSpacingMode::custom);
    w.model->setSermonDefaultLineSpacingPercent(600);
    w.model->sermonSettings().saveCurrentSermonDefaultStyle();
    EXPECT_EQ(w.model->sermonDefaultStyleMessage(), "내 설정으로 저장했습니다.");
    // The bytes are compared exactly, so key order, the absence of spaces and the number format
    // all count. The line spacing mode is stored as its Korean raw value, which means that
    // renaming that text would make saved snapshots unreadable.
    EXPECT_EQ(w.stored(), R"({"fontName":"HCR Dotum","fontSize":100,"lineSpacingMode":"직접 설정","lineSpacingPercent":600,)"
                          R"("listLeadingIndent":0,"numberTextGap":1,"referenceBodySpacing":0})");

    // Restored with the clamps; twice in a row the same.
    for (int i = 0; i < 2; ++i) {
        // The second pass starts from the already clamped model and still has to give the same
        // values and the same message.
        w.model->sermonSettings().restoreSavedSermonDefaultStyle();
        EXPECT_EQ(w.model->sermonDefaultFontName(), "HCR Dotum");
        // Traced from the stored JSON: size 100 comes down to 72, gap 1 goes up to 2 and 600 %
        // comes down to 500.
        EXPECT_EQ(w.model->sermonDefaultFontSize(), 72);
        EXPECT_EQ(w.model->sermonDefaultNumberTextGap(), 2);
        EXPECT_EQ(w.model->sermonDefaultLineSpacingMode(), SermonLineSpacingMode::custom);
        EXPECT_EQ(w.model->sermonDefaultLineSpacingPercent(), 500);
        // The model still held 12 and 7 from the setters above, so these zeros show that the
        // restore overwrites both fields.
        EXPECT_EQ(w.model->sermonDefaultListLeadingIndent(), 0);
        EXPECT_EQ(w.model->sermonDefaultReferenceBodySpacing(), 0);
        EXPECT_EQ(w.model->sermonDefaultStyleMessage(), "저장한 설정을 복원했습니다.");
    }
}

// A snapshot is taken whole or not at all. If it is absent, of the wrong type, lacking a required
// field or naming an unknown mode, every checked setting stays as it was. Mode and percent may be
// missing, and then become document and 160. Unknown keys such as "extra" are ignored.
TEST(SermonStyle, RestoreReadsWhatIsStored) {
    struct Row {
        const char* what;
        // An empty optional leaves the key unwritten. This is a different case from a stored value
        // of the wrong type, though both end in the same message.
        std::optional<PlistValue> stored;
        QString message;
        QString family;
        // From the message onwards the fields are the expected results after the restore, not
        // inputs.
        double size, gap, percent;
        SermonLineSpacingMode mode;
    };
    // The JSON must be wrapped as a data value: the row that stores "{}" as a string is treated as
    // if nothing had been saved.
    const auto data = [](const char* json) { return std::optional(PlistValue::data(QByteArray(json))); };
    const QString none = "저장된 설정이 없습니다.", restored = "저장한 설정을 복원했습니다.";
    // This message reports a partial success: only the family is replaced, while the other values
    // still come from the snapshot. In the Comic Sans row, size 20 and gap 10 arrive unchanged.
    const QString replaced = "저장된 글꼴은 LibreOffice Writer 전용 글꼴이 아니어서 LibreOffice Writer 기본 글꼴로 바꾸고 나머지 설정을 복원했습니다.";
    // Before each row: HCR Dotum 14, gap 9, 130 % custom.
    const std::vector<Row> rows{
        {"nothing stored", std::nullopt, none, "HCR Dotum", 14, 9, 130, SermonLineSpacingMode::custom},
        {"a string instead of data", PlistValue("{}"), none, "HCR Dotum", 14, 9, 130, SermonLineSpacingMode::custom},
        {"no list indent", data(R"({"fontName":"HCR Batang","fontSize":12,"numberTextGap":3,"referenceBodySpacing":0})"),
         none, "HCR Dotum", 14, 9, 130, SermonLineSpacingMode::custom},
        {"a mode that is no raw value",
         data(R"({"fontName":"HCR Batang","fontSize":12,"listLeadingIndent":0,"numberTextGap":3,"referenceBodySpacing":0,"lineSpacingMode":"custom"})"),
         none, "HCR Dotum", 14, 9, 130, SermonLineSpacingMode::custom},
        {"without mode and percent",
         data(R"({"fontName":"HCR Batang","fontSize":12,"listLeadingIndent":5,"numberTextGap":3,"referenceBodySpacing":5})"),
         restored, "HCR Batang", 12, 3, 160, SermonLineSpacingMode::document},
        {"small values clamped up",
         data(R"({"fontName":"HCR Batang","fontSize":1,"listLeadingIndent":0,"numberTextGap":-4,"referenceBodySpacing":0,"lineSpacingPercent":20,"extra":true})"),
         restored, "HCR Batang", 8, 2, 50, SermonLineSpacingMode::document},
        {"a family the host does not have",
         data(R"({"fontName":"Comic Sans","fontSize":20,"listLeadingIndent":0,"numberTextGap":10,"referenceBodySpacing":0,"lineSpacingMode":"용지 설정에 맞춤"})"),
         replaced, "HCR Batang", 20, 10, 160, SermonLineSpacingMode::document},
    };
    for (const Row& row : rows) {
        // Each row gets a new world, so neither a stored snapshot nor a restored setting can carry
        // over into the next row.
        SettingsWorld w;
        w.model->setSermonDefaultFontName("HCR Dotum");
        w.model->setSermonDefaultFontSize(14);
        w.model->setSermonDefaultNumberTextGap(9);
        // 130 % and the custom mode differ from the fallbacks of 160 % and document, so a rejected
        // snapshot can be told from one that was restored with defaults.
        w.model->setSermonDefaultLineSpacingPercent(130);
        w.model->setSermonDefaultLineSpacingMode(SermonLineSpacingMode::custom);
        if (row.stored) w.app.store(SermonDefaultStyleSnapshotStore::key, *row.stored);
        w.model->sermonSettings().restoreSavedSermonDefaultStyle();
        EXPECT_EQ(w.model->sermonDefaultStyleMessage(), row.message) << row.what;
        EXPECT_EQ(w.model->sermonDefaultFontName(), row.family) << row.what;
        EXPECT_EQ(w.model->sermonDefaultFontSize(), row.size) << row.what;
        EXPECT_EQ(w.model->sermonDefaultNumberTextGap(), row.gap) << row.what;
        EXPECT_EQ(w.model->sermonDefaultLineSpacingPercent(), row.percent) << row.what;
        EXPECT_EQ(w.model->sermonDefaultLineSpacingMode(), row.mode) << row.what;
    }
    // No catalogue at all: the current family stays, with the replacement text.
    SettingsWorld bare(std::vector<ScrivelFontOption>{});
    // This family is neither in the empty catalogue nor in the snapshot, so finding it afterwards
    // shows that the current setting was kept and that HCR Batang was not taken from the JSON.
    bare.model->setSermonDefaultFontName("Noto Serif");
    bare.app.store(SermonDefaultStyleSnapshotStore::key,
                   *data(R"({"fontName":"HCR Batang","fontSize":12,"listLeadingIndent":0,"numberTextGap":3,"referenceBodySpacing":0})"));
    bare.model->sermonSettings().restoreSavedSermonDefaultStyle();
    EXPECT_EQ(bare.model->sermonDefaultFontName(), "Noto Serif");
    EXPECT_EQ(bare.model->sermonDefaultStyleMessage(), replaced);
}

TEST(SermonStyle, ResetKeepsTheFontAndUsesTheEnDash) {
    SettingsWorld w;
    w.model->setSermonDefaultFontName("HCR Batang");
    w.model->setSermonDefaultFontSize(15);
    w.model->setSermonDefaultNumberTextGap(30);
    w.model->setSermonDefaultLineSpacingMode(SermonLineSpacingMode::custom);
    w.model->setSermonDefaultLineSpacingPercent(300);
    // Only the number gap, the spacing mode and the percentage go back, to 8, document and 160.
    // Family and size were set to other values beforehand to show that they survive.
    w.model->sermonSettings().resetSermonDefaultSpacing();
    // The dash is written as an escape because an en dash and a hyphen look alike in source, and a
    // hyphen here would fail the comparison.
    EXPECT_EQ(w.model->sermonDefaultStyleMessage(), QString::fromUtf8("번호\u2013본문 간격과 줄간격을 처음 값으로 초기화했습니다."));
    EXPECT_EQ(w.model->sermonDefaultFontName(), "HCR Batang");
    EXPECT_EQ(w.model->sermonDefaultFontSize(), 15);
    EXPECT_EQ(w.model->sermonDefaultNumberTextGap(), 8);
    EXPECT_EQ(w.model->sermonDefaultLineSpacingMode(), SermonLineSpacingMode::document);
    EXPECT_EQ(w.model->sermonDefaultLineSpacingPercent(), 160);
    // The reset has to reach the stored defaults as well as the model, and the value is expected
    // as a real number.
    EXPECT_EQ(w.app.stored("sermonDefaultNumberTextGap"), PlistValue(8.0));
}

TEST(SermonStyle, DerivedLayoutAndSermonFont) {
    SettingsWorld w;
    w.model->setSermonDefaultListLeadingIndent(30);
    w.model->setSermonDefaultReferenceBodySpacing(40);
    w.model->setSermonDefaultNumberTextGap(50);
    w.model->setSermonDefaultLineSpacingPercent(10);
    // The layout is computed from the raw settings with the limits applied: gap 50 becomes 36 and
    // 10 % becomes 50. Indent and reference spacing come out as 0 despite the 30 and 40 set above.
    const SermonDefaultStyleLayout layout = w.model->sermonDefaultStyleLayout();
    EXPECT_EQ(layout.listLeadingIndent, 0);
    EXPECT_EQ(layout.referenceBodySpacing, 0);
    EXPECT_EQ(layout.numberTextGap, 36);
    EXPECT_EQ(layout.lineSpacingPercent, 50);

    w.model->setSermonDefaultFontName("HCR Batang");
    // Size 3 is raised to 8, the same lower limit the restore uses, so the font handed on is
    // usable even when the setting is not.
    w.model->setSermonDefaultFontSize(3);
    EXPECT_EQ(w.model->configuredScrivelSermonFont(), (TextFont{"HCR Batang", 8}));
    w.model->setSermonDefaultFontName("Nanum Gothic");  // not one of the host's families
    EXPECT_EQ(w.model->configuredScrivelSermonFont(), std::nullopt);
    // The host's family that the system no longer has: none, and the setting is not rewritten.
    w.model->setSermonDefaultFontName("HCR Dotum");
    // The catalogue changes after the model was built. A list of families read once at the start
    // would still contain HCR Dotum and wrongly yield a font.
    w.systemFonts->names = {"HCR Batang"};
    EXPECT_EQ(w.model->configuredScrivelSermonFont(), std::nullopt);
    EXPECT_EQ(w.model->sermonDefaultFontName(), "HCR Dotum");
}

TEST(SermonStyle, PreviewFontsOfTheTranslations) {
    SettingsWorld w;
    // The expected fallback is read from the running desktop, because the general font differs
    // between machines.
    const QFont body = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    w.model->setHebrewBiblePreviewFontName("Ezra SIL");
    w.model->setGreekBiblePreviewFontName("Missing Greek");
    EXPECT_EQ(w.model->biblePreviewFont(BibleTranslation::hebrew).families(), QStringList{"Ezra SIL"});
    // Only the family is replaced; the preview keeps the body font's point size.
    EXPECT_EQ(w.model->biblePreviewFont(BibleTranslation::hebrew).pointSizeF(), body.pointSizeF());
    // "Missing Greek" is not in the fake catalogue, so the Greek preview falls back to the body
    // font instead of passing on a family that Qt would substitute by itself.
    for (auto t : {BibleTranslation::greek, BibleTranslation::lxx, BibleTranslation::revisedKoreanClassic, BibleTranslation::vulgate})
        EXPECT_EQ(w.model->biblePreviewFont(t), body) << rawValue(t).toStdString();
    // An empty name counts as no choice and gives the body font again.
    w.model->setHebrewBiblePreviewFontName("");
    EXPECT_EQ(w.model->biblePreviewFont(BibleTranslation::hebrew), body);
}

TEST(SermonStyle, TemplatesPerKindKindsOnOfferAndPreparationFolders) {
    SettingsWorld w;
    const QUuid chosen = QUuid::createUuid();
    SavedTemplate t;
    t.id = chosen;
    t.name = "찬송 서식";
    w.model->setFolders({TemplateFolder{QUuid::createUuid(), "내 템플릿", {t}}});
    w.model->sermonSettings().selectSermonTemplate(chosen, SermonMaterialKind::hymn);
    // Each kind has its own key, ending in the kind's name. The id is stored in upper case without
    // braces, while QUuid writes lower case with braces by default, so both conversions are needed
    // to match.
    EXPECT_EQ(w.app.stored("sermonTemplate.hymn"), PlistValue(chosen.toString(QUuid::WithoutBraces).toUpper()));
    EXPECT_EQ(QM_VALUE(w.model->sermonTemplate(SermonMaterialKind::hymn)).name, "찬송 서식");
    EXPECT_EQ(w.model->sermonTemplate(SermonMaterialKind::bible), std::nullopt);
    // Deleted from the library: none, while the choice stays.
    w.model->setFolders({TemplateFolder{QUuid::createUuid(), "내 템플릿", {}}});
    EXPECT_EQ(w.model->sermonTemplate(SermonMaterialKind::hymn), std::nullopt);
    // The stored id and the template lookup are separate: a caller holding an id must still expect
    // the lookup to return nothing.
    EXPECT_EQ(w.model->sermonTemplateID(SermonMaterialKind::hymn), chosen);

    using K = SermonMaterialKind;
    // The vectors are compared in order, so corwell must come last as well as be present.
    const std::vector<K> three{K::bible, K::responsiveReading, K::hymn}, four{K::bible, K::responsiveReading, K::hymn, K::corwell};
    // The fourth kind needs both conditions: an installed pack and no separate tab. Without a
    // pack, the tab setting makes no difference.
    for (bool separate : {false, true}) {
        w.model->setCorwellSeparateTab(separate);
        w.model->setVantorPackSummary(std::nullopt);
        EXPECT_EQ(w.model->visibleSermonMaterialKinds(), three);
        w.model->setVantorPackSummary(VantorPackStore::InstalledSummary{"A", "팩", QDateTime::currentDateTimeUtc(), 659, 1});
        EXPECT_EQ(w.model->visibleSermonMaterialKinds(), separate ? three : four);
    }

    const QUuid known = QUuid::createUuid(), gone = QUuid::createUuid();
    EditingToolLayout layout;
    layout.folders = {EditingToolFolder{known, "교정", "folder", {}, {}}};
    w.model->setEditingToolLayout(layout);
    // `gone` stands for a folder that was chosen earlier and is no longer in the layout.
    w.model->setPreparationEditingFolderIDs({gone});
    int writes = 0;
    // The counter is connected after the setup so that the assignment above is not counted. Adding
    // the comparison result counts 1 for this key and 0 for any other.
    QObject::connect(&w.app.defaults(), &UserDefaults::valueChanged, [&](const QString& key) { writes += key == "preparationEditingFolderIDs.v1"; });
    w.model->sermonSettings().setEditingFolderShownInPreparation(gone, false);  // not in the layout: nothing happens
    EXPECT_EQ(w.model->preparationEditingFolderIDs(), UuidSet{gone});
    w.model->sermonSettings().setEditingFolderShownInPreparation(known, true);
    // Adding a known folder does not prune the unknown one from the set.
    EXPECT_EQ(w.model->preparationEditingFolderIDs(), (UuidSet{gone, known}));
    w.model->sermonSettings().setEditingFolderShownInPreparation(known, true);  // unchanged, still written
    // The two writes come from the two calls for `known`; the ignored call for `gone` wrote
    // nothing.
    EXPECT_EQ(writes, 2);
}

TEST(SessionDiagnostics, TheTextLineByLine) {
    SettingsWorld w;
    w.model->setIsAccessibilityTrusted(true);
    SavedTemplate a, b;
    // Templates are counted per folder without removing duplicates: `a` sits in both, so 2 + 1
    // gives the 3 in the report.
    w.model->setFolders({TemplateFolder{QUuid::createUuid(), "첫째", {a, b}}, TemplateFolder{QUuid::createUuid(), "둘째", {a}}});
    w.model->setIsBusy(true);
    // The test records one event but expects two lines, as the model has already logged the
    // session start. Both carry the same time, so the world's clock must stand still.
    w.model->diagnosticLog().record(SessionDiagnosticLog::Event::templateSaved);
    // The system line depends on the machine running the test, so it is built here and cut to 120
    // characters as in the report.
    const QString system = (QSysInfo::prettyProductName() + ", " + QSysInfo::kernelType() + ' ' + QSysInfo::kernelVersion()).left(120);
    EXPECT_EQ(w.model->sessionDiagnostics(), "퀼미어 세션 진단\n"
                                             "앱 버전: 1.0.0\n"
                                             "빌드: 1\n"
                                             "운영체제: " +
                                                 system + "\n"
                                                          "접근성(보조 기술) 권한: 허용\n"
                                                          "템플릿 저장소: 정상\n"
                                                          "작업 상태: 진행 중\n"
                                                          "템플릿 통계: 폴더 2개, 템플릿 3개\n"
                                                          "최근 보호 이벤트(최대 40개):\n"
                                                          "2026-06-16T08:53:20Z · 세션 시작\n"
                                                          "2026-06-16T08:53:20Z · 템플릿 저장 성공");
}

TEST(SessionDiagnostics, ReportCleansVersionsAndCountsNothingBelowZero) {
    // The log is used without a model, so no session start is recorded and the report ends at the
    // events heading, with no line break after it.
    SessionDiagnosticLog log(40, [] { return QDateTime::fromSecsSinceEpoch(0, Qt::UTC); });
    SessionDiagnosticContext c;
    // Spaces, brackets and the slash are dropped, while digits, the dot, Latin and Hangul letters
    // stay, giving "2.0베타x". The blank build version below becomes the text for unknown.
    c.appVersion = "2.0 (베타)/<x>";
    c.buildVersion = "   ";
    c.operatingSystemVersion = QString(130, 'o');
    c.folderCount = -3;
    c.templateCount = -1;
    c.templateRecoveryRequired = true;
    EXPECT_EQ(log.report(c), "퀼미어 세션 진단\n"
                             "앱 버전: 2.0베타x\n"
                             "빌드: 알 수 없음\n"
                             "운영체제: " +
                                 QString(120, 'o') + "\n"
                                                     "접근성(보조 기술) 권한: 확인 필요\n"
                                                     "템플릿 저장소: 복구 필요\n"
                                                     "작업 상태: 대기\n"
                                                     "템플릿 통계: 폴더 0개, 템플릿 0개\n"
                                                     "최근 보호 이벤트(최대 40개):");
    // The app version is cut at 40 characters, unlike the 120 of the system line. The line break
    // in the expected text matters: without it, an uncut run of 50 sevens would match too.
    c.appVersion = QString(50, '7');
    EXPECT_TRUE(log.report(c).contains("앱 버전: " + QString(40, '7') + "\n"));
}

TEST(AccessibilitySettingsAction, TheStatusSaysWhetherTheSettingsStarted) {
    SettingsWorld w;
    w.model->setStatus("이전");
    w.accessibility->starts = false;
    w.model->openAccessibilitySettings();
    EXPECT_EQ(w.model->status(), "접근성 설정을 열지 못했습니다. 데스크톱 설정에서 접근성(보조 기술) 항목을 찾아 켜 주세요.");
    w.accessibility->starts = true;
    w.model->openAccessibilitySettings();
    EXPECT_EQ(w.model->status(), "접근성 설정에서 보조 기술을 켠 뒤 앱으로 돌아오세요.");
    // The failed attempt counts as well, so both calls reached the service and the first failure
    // did not block the second.
    EXPECT_EQ(w.accessibility->opened, 2);
}

// Records the receipts forgotten; nothing else is asked of it here.
struct ReceiptHost : LocalEditingHost {
    // The coroutines finish at once with empty results, so code awaiting this host could not hang.
    Task<CaptureResult> captureSelection() override { co_return CaptureResult{}; }
    Task<ScrivelWriteResult> applyText(QString) override { co_return ScrivelWriteResult{}; }
    Task<ScrivelWriteResult> applyToReviewedCurrentSelection(QUuid, QString, QString, std::vector<StoredPasteboardItem>, bool) override {
        co_return ScrivelWriteResult{};
    }
    Task<ScrivelWriteResult> replaceTrackedText(QString, std::optional<DocumentTextRange>, QString, std::vector<StoredPasteboardItem>,
                                                std::optional<QUuid>) override {
        co_return ScrivelWriteResult{};
    }
    std::vector<StoredPasteboardItem> encodedItems(const QString&, const CaptureResult&) override { return {}; }
    void removeCurrentSelectionReceipt(const QUuid& token) override { removed.push_back(token); }
    // A list rather than a flag, so that a receipt released twice would be noticed.
    std::vector<QUuid> removed;
};

TEST(PreservedAIResult, CopyAndDismiss) {
    AppModelWorld app;
    auto host = std::make_shared<ReceiptHost>();
    std::vector<QString> written;
    bool copies = true;
    AppServices services = app.services();
    // The lambda holds `written` and `copies` by reference. Both are declared before the model and
    // so outlive it, and changing `copies` later alters the result of the next copy.
    services.templateClipboardWriter.writeValue = [&](const QString& text, const std::vector<StoredPasteboardItem>& items) {
        EXPECT_TRUE(items.empty());
        written.push_back(text);
        return TemplateClipboardWriter::Result{copies, true};
    };
    services.localEditingHost = host;
    AppModel model(std::move(services));
    model.setStatus("이전");
    model.copyPendingAIResult();  // nothing preserved: nothing at all
    EXPECT_EQ(model.status(), "이전");
    model.setPendingAIText("다듬은 문장");
    model.setIsBusy(true);
    model.copyPendingAIResult();
    // While the model is busy, the copy must stop before it reaches the clipboard writer.
    EXPECT_TRUE(written.empty());
    model.setIsBusy(false);
    model.copyPendingAIResult();
    EXPECT_EQ(written, std::vector<QString>{"다듬은 문장"});
    EXPECT_EQ(model.status(), "AI 결과를 복사했습니다.");
    copies = false;
    model.copyPendingAIResult();
    EXPECT_EQ(model.status(), "AI 결과를 복사하지 못했습니다. 클립보드 내용을 확인해 주세요.");
    EXPECT_EQ(model.pendingAIText(), "다듬은 문장");  // copying keeps it

    const QUuid token = QUuid::createUuid();
    PendingAIProposal proposal;
    // The proposal carries the token of the selection it was made from. Dismissing it has to hand
    // that token back to the host, or the host would keep the receipt.
    proposal.currentSelectionToken = token;
    model.setPendingAIProposal(proposal);
    model.setPendingAITitle("교정");
    model.setCanApplyPendingAIResult(true);
    model.setIsBusy(true);
    model.dismissPendingAIResult();  // ignored while an operation runs
    EXPECT_TRUE(model.pendingAIProposal());
    // An ignored dismissal must not release the receipt either, since the proposal is still there
    // and may yet be applied.
    EXPECT_TRUE(host->removed.empty());
    model.setIsBusy(false);
    model.setStatus("그대로");
    model.dismissPendingAIResult();
    EXPECT_EQ(host->removed, std::vector<QUuid>{token});
    // Proposal, text, title and the apply flag are cleared together, so no part of a dismissed
    // result remains on offer. The status is left alone, unlike after a copy.
    EXPECT_EQ(model.pendingAIProposal(), std::nullopt);
    EXPECT_EQ(model.pendingAIText(), "");
    EXPECT_EQ(model.pendingAITitle(), "");
    EXPECT_FALSE(model.canApplyPendingAIResult());
    EXPECT_EQ(model.status(), "그대로");
}

}  // namespace
}  // namespace qm
