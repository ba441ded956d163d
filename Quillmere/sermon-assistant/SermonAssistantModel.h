#pragma once
// What the sermon assistant's actions read and write of the application model. The
// accessors carry the model's own names and signatures, so the model implements this by
// deriving from it; tests implement it with plain fields.
#include "foundation/Text.h"
#include "host-automation/StoredPasteboardItem.h"
#include "host-automation/richtext/TextAttributes.h"
#include "sermon-assistant/ClosedVerseRange.h"
#include "sermon-assistant/SermonDefaultStyleLayout.h"
#include "sermon-assistant/SermonLoadingState.h"
#include "sermon-data/BibleContentQualityNotice.h"
#include "sermon-data/BibleDisplayOptions.h"
#include "sermon-data/BibleQuickBook.h"
#include "sermon-data/BibleQuickBookCategory.h"
#include "sermon-data/BibleTranslation.h"
#include "sermon-data/HymnLibrary.h"
#include "sermon-data/SermonMaterialKind.h"
#include <QString>
#include <QUuid>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace qm {

class UserDefaults;

// The formatting source of a template: its name (quoted in messages) and its items.
struct SermonTemplateFormat {
    QString name;
    std::vector<StoredPasteboardItem> pasteboardItems;
};

using SermonVerseRangeMap = std::map<int64_t, ClosedVerseRange>;

class SermonAssistantModel {
public:
    virtual ~SermonAssistantModel() = default;

#define QM_SERMON_FIELD(Type, name, setter) \
    virtual const Type& name() const = 0;   \
    virtual void setter(const Type& value) = 0;

    // Status and activity
    QM_SERMON_FIELD(QString, status, setStatus)
    QM_SERMON_FIELD(bool, isBusy, setIsBusy)
    // Bible translation and display settings
    QM_SERMON_FIELD(BibleTranslation, bibleTranslation, setBibleTranslation)
    virtual const BibleTranslation& headerBibleTranslation() const = 0;
    virtual const BibleReferenceDisplayStyle& bibleReferenceDisplayStyle() const = 0;
    virtual const bool& bibleReferenceIncludesTranslation() const = 0;
    virtual const BibleBodyLayout& bibleBodyLayout() const = 0;
    virtual const bool& bibleContinuousTextShowsVerseNumbers() const = 0;
    virtual const BibleContinuousVerseNumberStyle& bibleContinuousVerseNumberStyle() const = 0;
    virtual const double& bibleContinuousVerseNumberFontSize() const = 0;
    virtual const HebrewVerseNumberPosition& hebrewPreviewVerseNumberPosition() const = 0;
    virtual const QString& sermonDefaultFontName() const = 0;
    virtual const SermonLineSpacingMode& sermonDefaultLineSpacingMode() const = 0;
    virtual const bool& templateRecoveryRequired() const = 0;
    // Inputs
    QM_SERMON_FIELD(QString, bibleReferenceInput, setBibleReferenceInput)
    QM_SERMON_FIELD(QString, responsiveReadingInput, setResponsiveReadingInput)
    QM_SERMON_FIELD(QString, hymnInput, setHymnInput)
    // Preview
    QM_SERMON_FIELD(QString, sermonPreviewText, setSermonPreviewText)
    QM_SERMON_FIELD(std::optional<SermonMaterialKind>, sermonPreviewKind, setSermonPreviewKind)
    QM_SERMON_FIELD(std::vector<text::Utf16Range>, sermonPreviewBibleVerseNumberRanges,
                    setSermonPreviewBibleVerseNumberRanges)
    QM_SERMON_FIELD(std::vector<BibleContentQualityNotice>, sermonPreviewBibleContentQualityNotices,
                    setSermonPreviewBibleContentQualityNotices)
    QM_SERMON_FIELD(QUuid, sermonPreviewScrollRequest, setSermonPreviewScrollRequest)
    QM_SERMON_FIELD(std::optional<HymnImageResource>, hymnImagePreview, setHymnImagePreview)
    // Loading
    QM_SERMON_FIELD(SermonLoadingState, sermonLoadingState, setSermonLoadingState)
    QM_SERMON_FIELD(std::optional<QUuid>, sermonInitialLoadRenderRequest, setSermonInitialLoadRenderRequest)
    // Quick pickers
    QM_SERMON_FIELD(std::vector<BibleQuickBook>, bibleQuickBooks, setBibleQuickBooks)
    QM_SERMON_FIELD(BibleTestament, selectedBibleQuickTestament, setSelectedBibleQuickTestament)
    QM_SERMON_FIELD(std::optional<BibleQuickBookCategory>, selectedBibleQuickCategory, setSelectedBibleQuickCategory)
    QM_SERMON_FIELD(std::optional<QString>, selectedBibleQuickBookID, setSelectedBibleQuickBookID)
    QM_SERMON_FIELD(std::set<int64_t>, selectedBibleQuickChapters, setSelectedBibleQuickChapters)
    QM_SERMON_FIELD(SermonVerseRangeMap, selectedBibleQuickVerseRanges, setSelectedBibleQuickVerseRanges)
    QM_SERMON_FIELD(int64_t, selectedResponsiveReadingQuickRangeStart, setSelectedResponsiveReadingQuickRangeStart)
    QM_SERMON_FIELD(int64_t, selectedHymnCategoryStart, setSelectedHymnCategoryStart)
    QM_SERMON_FIELD(int64_t, selectedHymnTopicStart, setSelectedHymnTopicStart)

#undef QM_SERMON_FIELD

    // Derived values and plain fields of the model.
    virtual bool hasVantorPack() const = 0;
    virtual UserDefaults& defaults() const = 0;
    virtual void setOperationCancelled(bool cancelled) = 0;
    virtual void clearActiveAIRequest() = 0;  // releases the handle without cancelling
    virtual std::optional<SermonTemplateFormat> sermonTemplateFormat(SermonMaterialKind kind) const = 0;
    // The sermon font when the host offers its family; none otherwise.
    virtual std::optional<TextFont> configuredScrivelSermonFont() const = 0;
    virtual SermonDefaultStyleLayout sermonDefaultStyleLayout() const = 0;
    // The host's own name of a font family, written into its rich renditions.
    virtual std::optional<QString> scwFontName(const QString& familyName) const = 0;
    virtual void refreshHeaderBibleVerseTranslation() = 0;
    // Corwell quotation (empty when nothing is selected) and whether one can be inserted.
    virtual QString corwellQuotationText() const = 0;
    virtual bool isCorwellQuotationReady() const = 0;
    // Writes through the model's clipboard writer; true when copied.
    virtual bool writeToClipboard(const QString& text, const std::vector<StoredPasteboardItem>& items) = 0;
};

}  // namespace qm
