/*
 * Turns loading states and Bible texts into one snapshot type that is preparing, failed,
 * unavailable or ready. make() and normalReading() share verseSnapshot() for the daily verse,
 * while lectionaryReading() takes its text from the church calendar. usesLectionary() tells
 * whether the calendar's reading is wanted; the choice between the paths is left to the caller.
 * Each path returns early for the incomplete states, so content is read only after its presence
 * has been checked. The functions keep no state between calls.
 */
#include "app/ui/shell/header/HeaderBibleTopReadingSnapshotFactory.h"

#include "church-calendar/ScrivelChurchCalendarViewModel.h"
#include "foundation/Text.h"

namespace qm::HeaderBibleTopReadingSnapshotFactory {

namespace {

// blankTest decides whether a verse of only white space counts as unavailable or is passed on as
// ready.
VantorTopReadingSnapshot verseSnapshot(const HeaderBibleLoadingState& loading,
                                       const std::optional<HeaderBibleResolvedContent>& resolved, double textSize,
                                       bool blankTest) {
    switch (loading.kind()) {
    case HeaderBibleLoadingState::Case::preparing: return VantorTopReadingSnapshot::preparing();
    case HeaderBibleLoadingState::Case::failed: return VantorTopReadingSnapshot::failed(loading.failureMessage());
    case HeaderBibleLoadingState::Case::ready: break;
    }
    // A loading state of ready does not prove that content came with it, and everything below
    // dereferences resolved.
    if (!resolved) return VantorTopReadingSnapshot::unavailable(QStringLiteral("완료된 말씀 결과를 확인할 수 없습니다."));
    if (blankTest && text::trimmedUnicode(resolved->verse.text).isEmpty())
        return VantorTopReadingSnapshot::unavailable(QStringLiteral("표시할 말씀 본문이 없습니다."));
    const QString translation = rawValue(resolved->translation);
    const QString& reference = resolved->verse.reference;
    return VantorTopReadingSnapshot::ready(VantorTopReadingContent(translation, QStringLiteral("오늘의 말씀"), reference,
                                                                   reference, false, false, resolved->verse.text, reference,
                                                                   translation, textSize));
}

}  // namespace

VantorTopReadingSnapshot make(const HeaderBibleLoadingState& loading, const std::optional<HeaderBibleResolvedContent>& resolved,
                              double textSize) {
    // Blank text is refused here.
    return verseSnapshot(loading, resolved, textSize, true);
}

VantorTopReadingSnapshot normalReading(const HeaderBibleLoadingState& loading,
                                       const std::optional<HeaderBibleResolvedContent>& resolved, double textSize) {
    // Blank text passes here, so a ready snapshot may carry an empty body.
    return verseSnapshot(loading, resolved, textSize, false);
}

bool usesLectionary(const ScrivelChurchCalendarViewModel& calendar) {
    // Both conditions count: a disabled calendar gives false even when its mode is still
    // lectionary.
    return calendar.preferences().isEnabled && calendar.preferences().bibleMode == ChurchCalendarBibleMode::lectionary;
}

VantorTopReadingSnapshot lectionaryReading(const ScrivelChurchCalendarViewModel& calendar, double textSize) {
    const auto& snapshot = calendar.snapshot();
    if (!snapshot) return VantorTopReadingSnapshot::preparing();
    const auto selection = calendar.effectiveReadingSelection(*snapshot);
    // Checked before the lookup result, so a missing selection is reported as such and not as a
    // text still loading. A year in preparation gets its own message.
    if (selection.status != CCReadingSelectionStatus::selected)
        return VantorTopReadingSnapshot::unavailable(snapshot->dataStatus == CCDataStatus::yearPreparing
                                                         ? QStringLiteral("해당 연도 교회력 준비 중")
                                                         : QStringLiteral("선택한 성서일과 본문을 사용할 수 없습니다."));
    const auto& detailed = calendar.detailedReadingResult();
    // A selection can exist before its text has been looked up; that still counts as preparing.
    if (!detailed) return VantorTopReadingSnapshot::preparing();
    using Case = ScrivelChurchCalendarViewModel::ReadingLookupResult::Case;
    switch (detailed->kind()) {
    case Case::preparing: return VantorTopReadingSnapshot::preparing();
    case Case::unavailable: return VantorTopReadingSnapshot::unavailable(detailed->message());
    case Case::failed: return VantorTopReadingSnapshot::failed(detailed->message());
    case Case::available: break;
    }
    // reading() is dereferenced only here, after the other cases have returned.
    const ChurchCalendarBiblePreviewResult& preview = detailed->reading()->preview;
    if (const auto* missing = preview.unavailableResult())
        return VantorTopReadingSnapshot::unavailable(missing->reference + QStringLiteral(" · ") + missing->translationName +
                                                     QStringLiteral(" · ") + missing->message);
    // Without an unavailable result the preview holds an available one, which is why this pointer
    // is used without a test.
    const ChurchCalendarBibleLookupResult& p = *preview.availableResult();
    const QString sunday = snapshot->sunday.description();
    const QString notation = selection.notation.value_or(QString());
    // The two joined strings differ by the reference: a Sunday S, notation N and reference R give
    // "S-N-R" and "S-N". Without a notation they are "S--R" and "S-", so both dashes stay in
    // place.
    return VantorTopReadingSnapshot::ready(VantorTopReadingContent(
        rawValue(p.translation), QStringLiteral("성서일과 · ") + calendar.previewReadingDisplayName(p.reference),
        sunday + QLatin1Char('-') + notation + QLatin1Char('-') + p.reference, sunday + QLatin1Char('-') + notation, false,
        false, p.text, p.reference, p.translationName, textSize));
}

}  // namespace qm::HeaderBibleTopReadingSnapshotFactory
