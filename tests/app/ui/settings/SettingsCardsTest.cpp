// The reading and writing cards of the settings window over a real model with in-memory
// settings: what each control stores, what it shows, and what follows the data pack.
#include "../../AppModelWorld.h"
#include "app/ui/components/QMSegmentedPicker.h"
#include "app/ui/settings/BibleBodyLayoutSettings.h"
#include "app/ui/settings/BibleReferenceSettings.h"
#include "app/ui/settings/CorwellCitationSettings.h"
#include "app/ui/settings/DeferredFontFamilyPicker.h"
#include "app/ui/settings/DoctrineReadingSettings.h"
#include "app/ui/settings/HeaderVerseSettings.h"
#include "app/ui/settings/OriginalTextPreviewSettings.h"
#include "app/ui/settings/SermonStyleSettings.h"
#include "app/ui/settings/SettingsNumberEditor.h"
#include "app/ui/settings/TemplateImportPolicyPicker.h"
#include "platform/FontCatalog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <gtest/gtest.h>
#include "TestSupport.h"

namespace qm {
namespace {


// Operates the reading and writing cards of the settings window over a model with in-memory
// settings, and checks both what a control stores and what the widgets then show. A test builds a
// CardsWorld, creates one or more cards on its model, moves a control, and reads the raw stored
// value back through the world. Several tests keep two widgets on one model, because a change made
// in one has to reach the other without a rebuild. Programmatic changes do not send the signals of
// a user's action, so those are emitted by hand where a control waits for them.
QStringList comboTexts(const QComboBox& box) {
    QStringList out;
    for (int i = 0; i < box.count(); ++i) out << box.itemText(i);
    return out;
}

// Imitates a finished edit. The order matters: setText() clears the modified flag and does not
// emit editingFinished, so the flag is set after the text and the signal is sent last.
void type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->setText(text);
    field->setModified(true);
    emit field->editingFinished();
}

// Fonts and pack are put in place before start(), so the model finds them as it comes up. With a
// pack, the installed summary is then handed to the model explicitly, which is also the call that
// makes an open translation picker refill.
struct CardsWorld {
    test::AppModelWorld models;
    std::unique_ptr<AppModel> model;
    explicit CardsWorld(bool withPack = false, std::vector<ScrivelFontOption> fonts = {}) {
        models.fonts = std::move(fonts);
        if (withPack) models.installPack();
        model = models.start();
        if (withPack) model->setVantorPackSummary(model->vantorPackStore()->installedSummary());
    }
};

TEST(HeaderVerseCard, TranslationsFollowThePackLive) {
    CardsWorld w;
    HeaderVerseTranslationPicker picker(*w.model);
    EXPECT_EQ(comboTexts(picker), QStringList{u("개역한글")});
    // A second world with a pack serves only to supply a summary. The first world has no pack of
    // its own, so the picker must be following the model's summary.
    test::AppModelWorld packWorld;
    packWorld.installPack();
    auto withPack = packWorld.start();
    w.model->setVantorPackSummary(withPack->vantorPackStore()->installedSummary());
    EXPECT_EQ(comboTexts(picker), (QStringList{u("개역개정"), u("개역한글"), u("새번역"), u("가톨릭 성경"), u("공동번역"), u("쉬운성경"),
                                               u("NIV"), u("KJV"), u("NLT"), u("BHS 히브리어 성경"), u("GNT 헬라어 성경"),
                                               u("LXX(칠십인역) 헬라어 성경"), u("VUL 불가타 라틴어 성경")}));
    // The selection is kept by translation, not by position: the same entry was at index 0 before
    // the pack and is now at index 1.
    EXPECT_EQ(picker.currentText(), u("개역한글"));
    picker.setCurrentIndex(2);
    // setCurrentIndex() does not emit activated, the signal a combo box sends for a user's choice,
    // so the test sends it.
    emit picker.activated(2);
    EXPECT_EQ(w.model->headerBibleTranslation(), BibleTranslation::newKorean);
    // The stored value is the Korean label, so changing a label would also change what is read
    // from existing settings.
    EXPECT_EQ(w.models.stored("headerBibleTranslation"), PlistValue(u("새번역")));
}

TEST(HeaderVerseCard, SizeGoesThroughThePreferenceAndRestoreIsOffAt15) {
    CardsWorld w;
    HeaderVerseSettings card(*w.model);
    EXPECT_EQ(card.sizeText()->text(), u("15 pt"));
    EXPECT_FALSE(card.restoreSize()->isEnabled());
    EXPECT_EQ(card.sizeSlider()->minimum(), 13);
    EXPECT_EQ(card.sizeSlider()->maximum(), 24);
    card.sizeSlider()->setValue(20);
    EXPECT_EQ(w.model->headerBibleTextSize(), 20);
    EXPECT_EQ(w.models.stored("headerBibleTextSize"), PlistValue(20.0));
    // Writing a size also sets the migration flag beside it.
    EXPECT_EQ(w.models.stored("headerBibleTextSize.default15Migrated"), PlistValue(true));
    EXPECT_EQ(card.sizeText()->text(), u("20 pt"));
    EXPECT_TRUE(card.restoreSize()->isEnabled());
    card.restoreSize()->click();
    EXPECT_EQ(w.models.stored("headerBibleTextSize"), PlistValue(15.0));
    EXPECT_EQ(card.sizeSlider()->value(), 15);
    EXPECT_FALSE(card.restoreSize()->isEnabled());
    // A size stored beyond the sample's range draws clamped.
    w.model->setHeaderBibleTextSize(50);
    // The setter accepts 50, beyond the slider's maximum of 24, but the sample stops at 36, so an
    // extreme stored size cannot blow up the card.
    EXPECT_EQ(FontCatalog::pointSize(card.sample()->font()), 36);
}

TEST(HeaderVerseCard, MissingFontKeepsItsNameWhileTheSampleFallsBack) {
    CardsWorld w;
    w.models.store("headerBibleFontName", PlistValue(u("Quillmere Missing Family")));
    HeaderVerseSettings card(*w.model);
    // The picker shows the stored name even though the font is missing, so the user's choice is
    // not lost. Only the sample substitutes another family.
    EXPECT_EQ(card.fontPicker()->currentText(), u("Quillmere Missing Family"));
    EXPECT_NE(card.sample()->font().family(), u("Quillmere Missing Family"));
    EXPECT_TRUE(card.restoreFont()->isEnabled());
    card.restoreFont()->click();
    // Restoring stores an empty name instead of removing the key, and an empty name shows as the
    // default font entry.
    EXPECT_EQ(w.models.stored("headerBibleFontName"), PlistValue(QString()));
    EXPECT_EQ(card.fontPicker()->currentText(), u("기본 글꼴"));
    EXPECT_FALSE(card.restoreFont()->isEnabled());
}

// Only the verse's font is copied to the reference and translation lines. Here the verse font is
// unset, so both end up with an empty name.
TEST(HeaderVerseCard, UnifyCopiesTheVerseFontAndKeepsSizes) {
    CardsWorld w;
    w.models.store("headerBibleReferenceFontName", PlistValue(u("DejaVu Sans")));
    w.models.store("headerBibleReferenceTextSize", PlistValue(9.6));
    HeaderVerseSettings card(*w.model);
    auto* unify = card.findChild<QPushButton*>(u("scrivel.header.unifyFonts"));
    ASSERT_NE(unify, nullptr);
    unify->click();
    EXPECT_EQ(w.models.stored("headerBibleReferenceFontName"), PlistValue(QString()));
    EXPECT_EQ(w.models.stored("headerBibleTranslationFontName"), PlistValue(QString()));
    // The size stays exactly 9.6 and is not replaced by the 10 that the caption clamp would give
    // when reading it.
    EXPECT_EQ(w.models.stored("headerBibleReferenceTextSize"), PlistValue(9.6));
    auto* lineSpacing = card.findChild<QSlider*>(u("scrivel.header.lineSpacing"));
    ASSERT_NE(lineSpacing, nullptr);
    // Stored while the card is open: the slider has to follow at once and stop at its limit of 12.
    w.models.store("headerBible.lineSpacing", PlistValue(20.0));
    EXPECT_EQ(lineSpacing->value(), 12);
}

TEST(DoctrineCard, SizeWritesAndReadsWithoutASpace) {
    CardsWorld w;
    // This card works on the settings store directly and needs no model.
    DoctrineReadingSettings card(w.models.defaults());
    EXPECT_EQ(card.sizeText()->text(), u("17pt"));
    EXPECT_EQ(card.fontPicker()->objectName(), u("scrivel.settings.doctrine.font"));
    card.sizeSlider()->setValue(22);
    EXPECT_EQ(w.models.stored("doctrine.reading.textSize"), PlistValue(22.0));
    EXPECT_EQ(card.sizeText()->text(), u("22pt"));
}

TEST(OriginalTextCard, MissingFontListedAndAlignmentOnlyMovesTheFrame) {
    CardsWorld w(true);
    w.model->setHebrewBiblePreviewFontName(u("Quillmere Missing Hebrew"));
    OriginalTextPreviewSettings card(*w.model);
    EXPECT_EQ(card.hebrewPicker()->objectName(), u("scrivel.settings.originalFont.BHS 히브리어 성경"));
    EXPECT_EQ(card.greekPicker()->objectName(), u("scrivel.settings.originalFont.GNT 헬라어 성경"));
    // Opened and closed once before the items are read, so a list that is filled on opening is
    // complete by then.
    card.hebrewPicker()->showPopup();
    card.hebrewPicker()->hidePopup();
    // A chosen font that is not installed stays listed and selected, with a suffix saying that it
    // is unavailable.
    EXPECT_EQ(card.hebrewPicker()->itemText(0), u("Quillmere Missing Hebrew (사용할 수 없음)"));
    EXPECT_EQ(card.hebrewPicker()->currentIndex(), 0);
    EXPECT_NE(card.hebrewSample()->font().family(), u("Quillmere Missing Hebrew"));
    EXPECT_EQ(card.hebrewSample()->layoutDirection(), Qt::RightToLeft);
    // Alignment is a set of flags that can include a vertical part, so it is masked, not compared
    // whole.
    EXPECT_TRUE(card.hebrewSample()->alignment() & Qt::AlignRight);
    // Segments are addressed by the enum's numeric value, so their order in the picker has to
    // match the enum.
    card.alignments()->segment(int(HebrewPreviewAlignment::left))->click();
    EXPECT_EQ(w.models.stored("bible.preview.hebrewAlignment"), PlistValue(u("왼쪽 정렬")));
    EXPECT_TRUE(card.hebrewSample()->alignment() & Qt::AlignLeft);
    // Moving the text to the left must not change the reading direction, or the Hebrew would be
    // laid out in the wrong order.
    EXPECT_EQ(card.hebrewSample()->layoutDirection(), Qt::RightToLeft);
    // The verse number is part of the sample's text, so moving it to the other side has to change
    // the string.
    const QString before = card.hebrewSample()->text();
    card.positions()->segment(int(HebrewVerseNumberPosition::right))->click();
    EXPECT_EQ(w.models.stored("bible.preview.hebrewNumberPosition"), PlistValue(u("오른쪽")));
    EXPECT_NE(card.hebrewSample()->text(), before);
    EXPECT_EQ(card.greekSample()->text(), u("Ἐν ἀρχῇ ἦν ὁ λόγος"));
}

TEST(CorwellCard, TitleOffDisablesLanguageAndKeepsIt) {
    CardsWorld w(true);
    CorwellCitationSettings card(*w.model);
    EXPECT_EQ(card.example()->text(), u("[코웰설교 123번 <옛날에 대하여(전도서 7장 10절)>]"));
    card.language()->segment(int(CorwellTitleLanguage::english))->click();
    EXPECT_EQ(w.models.stored("corwell.citation.titleLanguage"), PlistValue(u("영어")));
    card.includesTitle()->click();
    EXPECT_FALSE(card.language()->isEnabled());
    // Without the title, the reference loses its parentheses and stands alone between the angle
    // brackets.
    EXPECT_EQ(card.example()->text(), u("[코웰설교 123번 <전도서 7장 10절>]"));
    card.includesPage()->click();
    EXPECT_EQ(card.example()->text(), u("[코웰설교 123번 <전도서 7장 10절>, 7권 29쪽]"));
    card.includesTitle()->click();
    EXPECT_TRUE(card.language()->isEnabled());
    // The disabled language control kept its value throughout, so switching the title back on
    // brings English back, not the default.
    EXPECT_EQ(card.language()->current(), int(CorwellTitleLanguage::english));
    card.separateTab()->click();
    EXPECT_EQ(w.models.stored("corwellSeparateTab.v1"), PlistValue(true));
}

TEST(BibleCards, ReferenceExampleAndLayoutRows) {
    CardsWorld w;
    BibleReferenceSettings reference(*w.model);
    EXPECT_EQ(reference.example()->text(), u("[개역한글 · 창세기 12장 2절 ~ 6절]"));
    reference.includesTranslation()->click();
    EXPECT_EQ(reference.example()->text(), u("[창세기 12장 2절 ~ 6절]"));
    // The style picker and the example are separate widgets that share only the model, so the new
    // example text shows that the change travelled through it.
    BibleReferenceStylePicker style(*w.model);
    style.setCurrentIndex(1);
    emit style.activated(1);
    EXPECT_EQ(w.models.stored("bibleReferenceDisplayStyle"), PlistValue(u("줄임말")));
    EXPECT_EQ(reference.example()->text(), u("[창12:2-6]"));

    // The host is the parent of the picker made below and deletes it, so the test does not.
    QWidget host;
    QMSegmentedPicker* layout = BibleBodyLayoutSettings::makeLayoutPicker(*w.model, &host);
    BibleBodyLayoutSettings body(*w.model);
    // Verse number options apply only to continuous text, so both rows are hidden under the
    // initial paragraph layout.
    EXPECT_TRUE(body.showsNumbers()->isHidden());
    EXPECT_TRUE(body.numberRow()->isHidden());
    EXPECT_EQ(layout->segment(int(BibleBodyLayout::continuous))->text(), u("줄글"));
    layout->segment(int(BibleBodyLayout::continuous))->click();
    EXPECT_EQ(w.models.stored("bibleBodyLayout"), PlistValue(u("줄글형")));
    EXPECT_FALSE(body.showsNumbers()->isHidden());
    EXPECT_FALSE(body.numberRow()->isHidden());
    EXPECT_EQ(body.preview()->text(), u("16절 하나님이 세상을 이처럼 사랑하사 17절 하나님이 그 아들을 세상에 보내신 것은"));
    body.showsNumbers()->click();
    // Turning numbers off hides the size row, but the checkbox stays so that they can be turned on
    // again.
    EXPECT_TRUE(body.numberRow()->isHidden());
    EXPECT_EQ(body.preview()->text(), u("하나님이 세상을 이처럼 사랑하사 하나님이 그 아들을 세상에 보내신 것은"));
    layout->segment(int(BibleBodyLayout::paragraphs))->click();
    EXPECT_EQ(w.models.stored("bibleBodyLayout"), PlistValue(u("문단형")));
}

TEST(NumberEditor, ClampsEveryWriteAndClearsOnlyWhenAsked) {
    CardsWorld w;
    SermonStyleSettings style(*w.model);
    // Saving puts a confirmation in the message line, which gives the edits below something to
    // clear.
    w.model->sermonSettings().saveCurrentSermonDefaultStyle();
    EXPECT_EQ(style.message()->text(), u("내 설정으로 저장했습니다."));
    EXPECT_EQ(style.message()->palette().color(QPalette::WindowText), QColor(52, 199, 89));
    struct Row {
        const char* typed;
        double stored;
        const char* shown;
    };
    // The range is 8 to 72: 100 is stored as 72, 0 as 8, and 12 passes unchanged. The field is
    // rewritten to the stored number, so it does not go on showing a rejected entry.
    for (const Row& r : {Row{"100", 72, "72"}, Row{"0", 8, "8"}, Row{"12", 12, "12"}}) {
        type(style.fontSize()->field(), u(r.typed));
        EXPECT_EQ(w.models.stored("sermonDefaultFontSize"), PlistValue(r.stored)) << r.typed;
        EXPECT_EQ(style.fontSize()->field()->text(), u(r.shown));
    }
    EXPECT_EQ(style.fontSize()->field()->placeholderText(), u("값"));
    // Editing the size replaced the confirmation with the standing hint, because the saved style
    // no longer matches what is shown.
    EXPECT_EQ(style.message()->text(), u("숫자 칸을 눌러 직접 입력할 수도 있습니다."));

    // The verse-number size editor leaves the message alone.
    w.model->sermonSettings().saveCurrentSermonDefaultStyle();
    w.model->setBibleBodyLayout(BibleBodyLayout::continuous);
    BibleBodyLayoutSettings body(*w.model);
    type(body.numberSize()->field(), u("100"));
    EXPECT_EQ(w.models.stored("bibleContinuousVerseNumberFontSize"), PlistValue(72.0));
    type(body.numberSize()->field(), u("1"));
    EXPECT_EQ(w.models.stored("bibleContinuousVerseNumberFontSize"), PlistValue(4.0));
    // At the lower limit of 4 the step down button is disabled, and one step up gives 5.
    EXPECT_FALSE(body.numberSize()->stepDown()->isEnabled());
    body.numberSize()->stepUp()->click();
    EXPECT_EQ(w.models.stored("bibleContinuousVerseNumberFontSize"), PlistValue(5.0));
    // The confirmation survives these edits, since the verse number size belongs to the Bible
    // layout and not to the sermon style.
    EXPECT_EQ(style.message()->text(), u("내 설정으로 저장했습니다."));
    // The gap editor clears it.
    type(style.numberTextGap()->field(), u("40"));
    EXPECT_EQ(w.models.stored("sermonDefaultNumberTextGap"), PlistValue(36.0));
    EXPECT_EQ(style.message()->text(), u("숫자 칸을 눌러 직접 입력할 수도 있습니다."));
}

TEST(SermonStyleCard, EmptyCatalogueDisablesThePopUp) {
    // The default world has an empty font list, which stands for a host without usable fonts.
    CardsWorld w;
    QWidget host;
    DeferredFontFamilyPicker* picker = SermonStyleSettings::makeFontPicker(*w.model, &host);
    EXPECT_FALSE(picker->isEnabled());
    SermonStyleSettings style(*w.model);
    EXPECT_EQ(style.fontStatus()->text(), u("LibreOffice Writer 앱에서 사용할 글꼴을 찾지 못했습니다. LibreOffice Writer 설치 상태를 확인해 주세요."));
    EXPECT_EQ(style.sample()->text(), u("가나다라마바사  ABC  123"));
    type(style.fontSize()->field(), u("20"));
    // The sample follows the size even when there is no font to choose.
    EXPECT_EQ(FontCatalog::pointSize(style.sample()->font()), 20);
}

TEST(SermonStyleCard, CatalogueFontsByDisplayNameAndTheDimmedPercent) {
    // Each option carries a family name, a display name and a third name. The popup lists the
    // second, so users see the Korean names.
    CardsWorld w(false, {{u("HCR Batang"), u("함초롬바탕"), u("HCRBatang")}, {u("HCR Dotum"), u("함초롬돋움"), u("HCRDotum")}});
    QWidget host;
    DeferredFontFamilyPicker* picker = SermonStyleSettings::makeFontPicker(*w.model, &host);
    EXPECT_TRUE(picker->isEnabled());
    picker->showPopup();
    picker->hidePopup();
    EXPECT_EQ(comboTexts(*picker), (QStringList{u("함초롬바탕"), u("함초롬돋움")}));
    SermonStyleSettings style(*w.model);
    EXPECT_EQ(style.fontStatus()->text(),
              u("LibreOffice Writer에서 쓸 수 있는 글꼴 2개만 표시합니다. 선택한 글꼴은 현재 앱에 임시 등록되어 LibreOffice Writer에 전달됩니다."));
    EXPECT_FALSE(style.lineSpacingPercent()->isEnabled());
    // The percentage remains readable while the editor is disabled, and switching to the custom
    // mode continues from the same 160.
    EXPECT_EQ(style.lineSpacingPercent()->field()->text(), u("160"));
    EXPECT_EQ(style.lineSpacingNote()->text(), u("LibreOffice Writer 문서에 설정된 줄간격을 그대로 따릅니다."));
    // The confirmation is set again, so the check below shows that changing the spacing mode
    // clears it.
    w.model->sermonSettings().saveCurrentSermonDefaultStyle();
    style.lineSpacingMode()->segment(int(SermonLineSpacingMode::custom))->click();
    EXPECT_EQ(w.models.stored("sermonDefaultLineSpacingMode"), PlistValue(u("직접 설정")));
    EXPECT_TRUE(style.lineSpacingPercent()->isEnabled());
    EXPECT_EQ(style.lineSpacingPercent()->field()->text(), u("160"));
    EXPECT_EQ(style.message()->text(), u("숫자 칸을 눌러 직접 입력할 수도 있습니다."));
    style.resetButton()->click();
    EXPECT_EQ(style.message()->text(), u("번호–본문 간격과 줄간격을 처음 값으로 초기화했습니다."));
}

TEST(TemplateImportCard, UnknownLabelShowsRename) {
    CardsWorld w;
    w.models.store("templateImportPolicy", PlistValue(u("모름")));
    // The world started its own model before the unknown label was stored, so a second model is
    // started to read it.
    auto model = w.models.start();
    TemplateImportPolicyPicker picker(*model);
    EXPECT_EQ(comboTexts(picker), (QStringList{u("중복 이름 자동 변경"), u("기존 항목 교체"), u("중복 항목 건너뛰기")}));
    // An unrecognised label falls back to renaming duplicates, the choice that neither replaces
    // nor skips anything.
    EXPECT_EQ(picker.currentText(), u("중복 이름 자동 변경"));
    picker.setCurrentIndex(2);
    emit picker.activated(2);
    EXPECT_EQ(w.models.stored("templateImportPolicy"), PlistValue(u("중복 항목 건너뛰기")));
}

}  // namespace
}  // namespace qm
