/*
 * Adapts an AppModel to the SermonAssistantModel interface without keeping any state of its own.
 * Reads and writes of the quick-pick fields go straight to the AppModel, so there is no second
 * copy that could go stale. Display settings are passed on for reading only, while questions about
 * templates, fonts, quotations and the clipboard get fixed empty or false answers. The bridge
 * holds a plain reference, so the AppModel must outlive it.
 */
#pragma once
// The sermon assistant's view of the application model, forwarding to AppModel's own
// published fields, so the quick-pick model can drive the shared state (and its change
// signals) until the model derives from the interface itself. Formatting members answer
// "nothing configured": the screen uses only the quick-pick side.
#include "app/AppModel.h"
#include "sermon-assistant/SermonAssistantModel.h"

namespace qm {

class AppModelSermonBridge : public SermonAssistantModel {
public:
    // Nothing is read from the model yet, only the reference is bound. Being explicit, the
    // constructor cannot turn an AppModel into a temporary bridge by silent conversion.
    explicit AppModelSermonBridge(AppModel& model) : m(model) {}

// Writes one getter and setter pair. The getter passes on a reference, so AppModel's own getter
// has to return one too; a value returned there would be gone before the caller could read it. The
// type must not contain a comma outside parentheses, because the preprocessor would split it into
// two arguments; a map therefore needs a single name, as SermonVerseRangeMap has.
#define QM_BRIDGE_FIELD(Type, name, setter)                               \
    const Type& name() const override { return m.name(); }                \
    void setter(const Type& value) override { m.setter(value); }

    // For example, the hymnInput line makes hymnInput() return m.hymnInput() and setHymnInput(v)
    // call m.setHymnInput(v).
    QM_BRIDGE_FIELD(QString, status, setStatus)
    QM_BRIDGE_FIELD(bool, isBusy, setIsBusy)
    QM_BRIDGE_FIELD(BibleTranslation, bibleTranslation, setBibleTranslation)
    QM_BRIDGE_FIELD(QString, bibleReferenceInput, setBibleReferenceInput)
    QM_BRIDGE_FIELD(QString, responsiveReadingInput, setResponsiveReadingInput)
    QM_BRIDGE_FIELD(QString, hymnInput, setHymnInput)
    QM_BRIDGE_FIELD(QString, sermonPreviewText, setSermonPreviewText)
    QM_BRIDGE_FIELD(std::optional<SermonMaterialKind>, sermonPreviewKind, setSermonPreviewKind)
    QM_BRIDGE_FIELD(std::vector<text::Utf16Range>, sermonPreviewBibleVerseNumberRanges, setSermonPreviewBibleVerseNumberRanges)
    QM_BRIDGE_FIELD(std::vector<BibleContentQualityNotice>, sermonPreviewBibleContentQualityNotices,
                    setSermonPreviewBibleContentQualityNotices)
    QM_BRIDGE_FIELD(QUuid, sermonPreviewScrollRequest, setSermonPreviewScrollRequest)
    QM_BRIDGE_FIELD(std::optional<HymnImageResource>, hymnImagePreview, setHymnImagePreview)
    QM_BRIDGE_FIELD(SermonLoadingState, sermonLoadingState, setSermonLoadingState)
    QM_BRIDGE_FIELD(std::optional<QUuid>, sermonInitialLoadRenderRequest, setSermonInitialLoadRenderRequest)
    QM_BRIDGE_FIELD(std::vector<BibleQuickBook>, bibleQuickBooks, setBibleQuickBooks)
    QM_BRIDGE_FIELD(BibleTestament, selectedBibleQuickTestament, setSelectedBibleQuickTestament)
    QM_BRIDGE_FIELD(std::optional<BibleQuickBookCategory>, selectedBibleQuickCategory, setSelectedBibleQuickCategory)
    QM_BRIDGE_FIELD(std::optional<QString>, selectedBibleQuickBookID, setSelectedBibleQuickBookID)
    QM_BRIDGE_FIELD(std::set<int64_t>, selectedBibleQuickChapters, setSelectedBibleQuickChapters)
    QM_BRIDGE_FIELD(SermonVerseRangeMap, selectedBibleQuickVerseRanges, setSelectedBibleQuickVerseRanges)
    QM_BRIDGE_FIELD(int64_t, selectedResponsiveReadingQuickRangeStart, setSelectedResponsiveReadingQuickRangeStart)
    QM_BRIDGE_FIELD(int64_t, selectedHymnCategoryStart, setSelectedHymnCategoryStart)
    QM_BRIDGE_FIELD(int64_t, selectedHymnTopicStart, setSelectedHymnTopicStart)
#undef QM_BRIDGE_FIELD

    const BibleTranslation& headerBibleTranslation() const override { return m.headerBibleTranslation(); }
    // The settings in this group have no setter here. The reference comes from AppModel at each
    // call, so a change made there is seen at the next read.
    const BibleReferenceDisplayStyle& bibleReferenceDisplayStyle() const override { return m.bibleReferenceDisplayStyle(); }
    const bool& bibleReferenceIncludesTranslation() const override { return m.bibleReferenceIncludesTranslation(); }
    const BibleBodyLayout& bibleBodyLayout() const override { return m.bibleBodyLayout(); }
    const bool& bibleContinuousTextShowsVerseNumbers() const override { return m.bibleContinuousTextShowsVerseNumbers(); }
    const BibleContinuousVerseNumberStyle& bibleContinuousVerseNumberStyle() const override {
        return m.bibleContinuousVerseNumberStyle();
    }
    const double& bibleContinuousVerseNumberFontSize() const override { return m.bibleContinuousVerseNumberFontSize(); }
    const HebrewVerseNumberPosition& hebrewPreviewVerseNumberPosition() const override {
        return m.hebrewPreviewVerseNumberPosition();
    }
    const QString& sermonDefaultFontName() const override { return m.sermonDefaultFontName(); }
    const SermonLineSpacingMode& sermonDefaultLineSpacingMode() const override { return m.sermonDefaultLineSpacingMode(); }
    const bool& templateRecoveryRequired() const override { return m.templateRecoveryRequired(); }

    bool hasVantorPack() const override { return m.hasVantorPack(); }
    // A const method can hand out a mutable object here because the constness of the bridge does
    // not reach through its reference member.
    UserDefaults& defaults() const override { return m.defaults(); }
    // Assigns the member itself, unlike the fields above, which go through a setter.
    void setOperationCancelled(bool cancelled) override { m.operationCancelled = cancelled; }
    void clearActiveAIRequest() override { m.activeAIRequest.reset(); }
    // The answers from here to the end of the public part are constants and never consult
    // AppModel; callers must cope with an empty optional, an empty string or a default layout.
    std::optional<SermonTemplateFormat> sermonTemplateFormat(SermonMaterialKind) const override { return std::nullopt; }
    std::optional<TextFont> configuredScrivelSermonFont() const override { return std::nullopt; }
    SermonDefaultStyleLayout sermonDefaultStyleLayout() const override { return {}; }
    std::optional<QString> scwFontName(const QString&) const override { return std::nullopt; }
    void refreshHeaderBibleVerseTranslation() override {}
    QString corwellQuotationText() const override { return {}; }
    bool isCorwellQuotationReady() const override { return false; }
    // Both arguments are ignored and nothing reaches the clipboard; false tells the caller so.
    bool writeToClipboard(const QString&, const std::vector<StoredPasteboardItem>&) override { return false; }

private:
    AppModel& m;
};

}  // namespace qm
