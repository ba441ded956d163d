/*
 * Stands in for the model behind the SermonAssistantModel interface, so code under test can run
 * without the real one. Values that code writes go through generated setters into public m_
 * fields, which a test reads back or presets. Settings that are just read come from public members
 * a test assigns directly, and calls with an outside effect are counted or recorded instead.
 * Nothing here notifies or recomputes: changing one field leaves the others as they were.
 */
#pragma once
// The sermon assistant's view of the model as plain fields, with a record of every status
// line written, and a small world of sermon data over generated resources.
#include "platform/UserDefaults.h"
#include "sermon-assistant/SermonAssistantModel.h"

#include <QStringList>
#include <memory>
#include <ostream>

#include "TestSupport.h"  // PrintTo for QString

namespace qm {
// It stands in namespace qm beside the type because GoogleTest finds PrintTo through
// argument-dependent lookup. With it, a failed comparison shows the status message instead of raw
// bytes.
inline void PrintTo(const SermonLoadingState& s, std::ostream* os) {
    *os << (s.statusMessage() ? s.statusMessage()->toStdString() : std::string("(no message)"));
}
}  // namespace qm

namespace qm::test {

// Expands to the getter, the setter and the field behind them; the getter returns a reference, so
// a stored field is required. The preprocessor splits arguments at commas, even inside angle
// brackets, so a type such as a map of two types needs an alias first, as SermonVerseRangeMap has.
#define QM_TEST_FIELD(Type, name, setter, init)                   \
    const Type& name() const override { return m_##name; }        \
    void setter(const Type& value) override { m_##name = value; } \
    Type m_##name = init;

class TestSermonModel : public SermonAssistantModel {
public:
    // The defaults are kept by reference and must outlive the model.
    explicit TestSermonModel(UserDefaults& defaults) : m_defaults(defaults) {}

    const QString& status() const override { return m_status; }
    // Written out instead of generated because it also appends to statuses. A repeated line is
    // added again, so a test can check the whole sequence; assigning m_status directly leaves no
    // record.
    void setStatus(const QString& value) override {
        m_status = value;
        statuses << value;
    }
    QString m_status;
    QStringList statuses;

    // These properties start default-constructed, unset or false, apart from the translation, the
    // quick selection's testament and category, and the three range starts at 1.
    QM_TEST_FIELD(bool, isBusy, setIsBusy, false)
    QM_TEST_FIELD(BibleTranslation, bibleTranslation, setBibleTranslation, BibleTranslation::revisedKoreanClassic)
    QM_TEST_FIELD(QString, bibleReferenceInput, setBibleReferenceInput, {})
    QM_TEST_FIELD(QString, responsiveReadingInput, setResponsiveReadingInput, {})
    QM_TEST_FIELD(QString, hymnInput, setHymnInput, {})
    QM_TEST_FIELD(QString, sermonPreviewText, setSermonPreviewText, {})
    QM_TEST_FIELD(std::optional<SermonMaterialKind>, sermonPreviewKind, setSermonPreviewKind, std::nullopt)
    QM_TEST_FIELD(std::vector<text::Utf16Range>, sermonPreviewBibleVerseNumberRanges,
                  setSermonPreviewBibleVerseNumberRanges, {})
    QM_TEST_FIELD(std::vector<BibleContentQualityNotice>, sermonPreviewBibleContentQualityNotices,
                  setSermonPreviewBibleContentQualityNotices, {})
    QM_TEST_FIELD(QUuid, sermonPreviewScrollRequest, setSermonPreviewScrollRequest, {})
    QM_TEST_FIELD(std::optional<HymnImageResource>, hymnImagePreview, setHymnImagePreview, std::nullopt)
    QM_TEST_FIELD(SermonLoadingState, sermonLoadingState, setSermonLoadingState, {})
    QM_TEST_FIELD(std::optional<QUuid>, sermonInitialLoadRenderRequest, setSermonInitialLoadRenderRequest, std::nullopt)
    QM_TEST_FIELD(std::vector<BibleQuickBook>, bibleQuickBooks, setBibleQuickBooks, {})
    QM_TEST_FIELD(BibleTestament, selectedBibleQuickTestament, setSelectedBibleQuickTestament, BibleTestament::oldTestament)
    QM_TEST_FIELD(std::optional<BibleQuickBookCategory>, selectedBibleQuickCategory, setSelectedBibleQuickCategory,
                  BibleQuickBookCategory::law)
    QM_TEST_FIELD(std::optional<QString>, selectedBibleQuickBookID, setSelectedBibleQuickBookID, std::nullopt)
    QM_TEST_FIELD(std::set<int64_t>, selectedBibleQuickChapters, setSelectedBibleQuickChapters, {})
    QM_TEST_FIELD(SermonVerseRangeMap, selectedBibleQuickVerseRanges, setSelectedBibleQuickVerseRanges, {})
    QM_TEST_FIELD(int64_t, selectedResponsiveReadingQuickRangeStart, setSelectedResponsiveReadingQuickRangeStart, 1)
    QM_TEST_FIELD(int64_t, selectedHymnCategoryStart, setSelectedHymnCategoryStart, 1)
    QM_TEST_FIELD(int64_t, selectedHymnTopicStart, setSelectedHymnTopicStart, 1)

    const BibleTranslation& headerBibleTranslation() const override { return header; }
    // The interface returns references, so each of these settings needs a member to refer to. A
    // test changes a setting by assigning that member before the code under test reads it.
    const BibleReferenceDisplayStyle& bibleReferenceDisplayStyle() const override { return referenceStyle; }
    const bool& bibleReferenceIncludesTranslation() const override { return includesTranslation; }
    const BibleBodyLayout& bibleBodyLayout() const override { return bodyLayout; }
    const bool& bibleContinuousTextShowsVerseNumbers() const override { return continuousShowsNumbers; }
    const BibleContinuousVerseNumberStyle& bibleContinuousVerseNumberStyle() const override { return continuousStyle; }
    const double& bibleContinuousVerseNumberFontSize() const override { return continuousNumberSize; }
    const HebrewVerseNumberPosition& hebrewPreviewVerseNumberPosition() const override { return hebrewPosition; }
    const QString& sermonDefaultFontName() const override { return fontName; }
    const SermonLineSpacingMode& sermonDefaultLineSpacingMode() const override { return lineSpacingMode; }
    const bool& templateRecoveryRequired() const override { return recoveryRequired; }

    bool hasVantorPack() const override { return vantorPack; }
    UserDefaults& defaults() const override { return m_defaults; }
    void setOperationCancelled(bool c) override { operationCancelled = c; }
    void clearActiveAIRequest() override { activeAIRequest = false; }
    // A kind without an entry in templates yields no format, so an empty map means that no
    // template is set.
    std::optional<SermonTemplateFormat> sermonTemplateFormat(SermonMaterialKind kind) const override {
        auto it = templates.find(kind);
        return it == templates.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<TextFont> configuredScrivelSermonFont() const override { return font; }
    SermonDefaultStyleLayout sermonDefaultStyleLayout() const override { return layout; }
    // The one family that resolves is whatever fontName holds at the time; any other gives
    // nothing, which lets a test reach the path for an unknown font.
    std::optional<QString> scwFontName(const QString& family) const override {
        return family == fontName ? std::optional(QStringLiteral("HostFont-Regular")) : std::nullopt;
    }
    void refreshHeaderBibleVerseTranslation() override { ++headerRefreshes; }
    QString corwellQuotationText() const override { return corwellQuotation; }
    // Readiness follows from the text, so the two can't disagree: setting corwellQuotation to a
    // non-empty string is enough.
    bool isCorwellQuotationReady() const override { return !corwellQuotation.isEmpty(); }
    // The write is recorded before the result is given, so an attempt made while clipboardSucceeds
    // is false still shows up in clipboardWrites.
    bool writeToClipboard(const QString& text, const std::vector<StoredPasteboardItem>& items) override {
        clipboardWrites.push_back({text, items});
        return clipboardSucceeds;
    }

    // Separate from m_bibleTranslation although both start with the same value; setting one
    // doesn't move the other.
    BibleTranslation header = BibleTranslation::revisedKoreanClassic;
    BibleReferenceDisplayStyle referenceStyle = BibleReferenceDisplayStyle::full;
    bool includesTranslation = false;
    BibleBodyLayout bodyLayout = BibleBodyLayout::paragraphs;
    bool continuousShowsNumbers = true;
    BibleContinuousVerseNumberStyle continuousStyle = BibleContinuousVerseNumberStyle::numberOnly;
    double continuousNumberSize = 9;
    HebrewVerseNumberPosition hebrewPosition = HebrewVerseNumberPosition::right;
    QString fontName = QStringLiteral("Noto Sans CJK KR");
    SermonLineSpacingMode lineSpacingMode = SermonLineSpacingMode::document;
    bool recoveryRequired = false;
    bool vantorPack = false;
    // This and activeAIRequest start true so that a call that clears them leaves a visible change;
    // from false, a missing call would look the same as a made one.
    bool operationCancelled = true;
    bool activeAIRequest = true;
    std::map<SermonMaterialKind, SermonTemplateFormat> templates;
    // The font is independent of fontName above. Resetting it stands for a model with no
    // configured font.
    std::optional<TextFont> font = TextFont{QStringLiteral("Noto Sans CJK KR"), 12};
    SermonDefaultStyleLayout layout;
    int headerRefreshes = 0;
    QString corwellQuotation;
    struct ClipboardWrite {
        QString text;
        std::vector<StoredPasteboardItem> items;
    };
    std::vector<ClipboardWrite> clipboardWrites;
    bool clipboardSucceeds = true;

private:
    UserDefaults& m_defaults;
};

#undef QM_TEST_FIELD

}  // namespace qm::test
