#pragma once
// The model side of the button pickers: which books, chapters, readings and hymns the grids
// list, which button counts as selected, and the actions that change the selection and
// write the matching reference into the typed input. Values are computed on every read.
#include "sermon-assistant/SermonAssistantModel.h"
#include "sermon-data/HymnCategoryDefinition.h"
#include "sermon-data/ResponsiveReadingLibrary.h"
#include <QUuid>
#include <functional>
#include <memory>

namespace qm {

class SermonDataService;

class SermonQuickPick {
public:
    // preview: shows the material of a kind, with the caller's render id.
    using PreviewFunction = std::function<void(SermonMaterialKind, std::optional<QUuid>)>;

    SermonQuickPick(SermonAssistantModel& model, std::shared_ptr<SermonDataService> service, PreviewFunction preview);

    // Bible books
    std::optional<BibleQuickBook> selectedBibleQuickBook() const;
    std::optional<BibleQuickBook> selectedBibleQuickChapterBook() const;
    std::optional<BibleQuickBook> selectedBibleQuickPrologueBook() const;
    bool isBibleQuickPrologueSelected() const;
    bool isBibleQuickBookSelected(const BibleQuickBook& book) const;
    QString bibleQuickBookDisplayName(const BibleQuickBook& book) const;
    std::optional<QString> bibleQuickBookSubtitle(const BibleQuickBook& book) const;
    std::optional<QString> selectedBibleQuickBookNotice() const;
    std::vector<BibleQuickBook> visibleBibleQuickBooks() const;
    std::vector<BibleQuickBookCategory> bibleQuickCategories() const;
    std::vector<std::vector<BibleQuickBook>> bibleQuickBookRows() const;

    void selectBibleQuickTestament(BibleTestament testament);
    void selectBibleQuickCategory(BibleQuickBookCategory category);
    void selectBibleQuickBook(const BibleQuickBook& book);
    void selectBibleQuickChapter(int64_t chapter);
    void selectBibleQuickVerse(int64_t verse, int64_t chapter);
    void resetBibleQuickSelection(bool clearInput);
    void updateBibleReferenceFromQuickSelection();

    // Responsive readings
    std::vector<int64_t> responsiveReadingQuickRangeStarts() const;
    int64_t responsiveReadingQuickRangeEnd(int64_t start) const;
    std::vector<ResponsiveReadingOption> visibleResponsiveReadingQuickOptions() const;
    bool isResponsiveReadingQuickNumberSelected(int64_t number) const;
    void selectResponsiveReadingQuickNumber(int64_t number, std::optional<QUuid> measurementRenderID);

    // Hymns
    std::vector<HymnCategoryDefinition> hymnCategories() const;
    std::optional<HymnCategoryDefinition> selectedHymnCategory() const;
    std::optional<HymnTopic> selectedHymnTopic() const;
    std::vector<HymnOption> visibleHymnQuickOptions() const;
    void selectHymnCategory(const HymnCategoryDefinition& category);
    bool isHymnQuickNumberSelected(int64_t number) const;
    void selectHymnQuickNumber(int64_t number, std::optional<QUuid> measurementRenderID);

    // The testaments a translation's picker offers; the first is chosen when the current
    // one is not among them (the Old Testament when none is).
    static BibleTestament offeredTestament(BibleTranslation translation, BibleTestament current);

private:
    std::vector<ResponsiveReadingOption> loadedReadings() const;
    std::vector<HymnOption> loadedHymns() const;
    std::optional<BibleQuickBook> bookNamed(const QString& name) const;

    SermonAssistantModel& m_model;
    std::shared_ptr<SermonDataService> m_service;
    PreviewFunction m_preview;
};

}  // namespace qm
