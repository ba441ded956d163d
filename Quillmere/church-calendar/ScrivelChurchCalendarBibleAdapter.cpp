/*
 * Answers the header's questions about scripture through the sermon data service: whether a
 * translation is readable, what a whole reading says and what its first verse says. The lookups do
 * not consult readiness themselves, so a caller that wants that check makes it beforehand. A first
 * verse that cannot be shown alone comes back as an unavailable preview whose message points to
 * the full range.
 */
#include "church-calendar/ScrivelChurchCalendarBibleAdapter.h"

#include "foundation/FallbackText.h"
#include "foundation/Text.h"
#include "sermon-data/SermonDataService.h"

namespace qm {

// A range without a start verse counts from verse 1, so chapter 3 of book B gives "B 3:1".
QString firstVerseReference(const BibleStructuredRange& range) {
    return range.bookName + QLatin1Char(' ') + QString::number(range.startChapter) + QLatin1Char(':') +
           QString::number(range.startVerse.value_or(1));
}

// `error` must not be null, since rethrowing a null exception_ptr is undefined. The lookup error
// is caught first so that its own message is used.
QString ScrivelChurchCalendarBibleAdapter::describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const SermonLookupError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return unknownErrorText();
    }
}

ChurchCalendarBibleReadiness ScrivelChurchCalendarBibleAdapter::readiness(BibleTranslation translation,
                                                                          const SermonLoadingState& loading) const {
    const auto preparation = m_service->biblePreparationResult(translation);
    // Success is tested before the loading state, so a translation that is prepared can be read
    // while loading still goes on.
    if (preparation && preparation->succeeded()) return ChurchCalendarBibleReadiness::ready();
    // A failed preparation is reported as still preparing until loading ends; only then does its
    // error show.
    if (loading.is<SermonLoadingState::Loading>()) return ChurchCalendarBibleReadiness::preparing();
    if (preparation) return ChurchCalendarBibleReadiness::unavailable(describe(preparation->error));
    const QString title = rawValue(translation);
    if (const auto* ready = loading.as<SermonLoadingState::Ready>()) {
        // The unavailable resources are matched by the translation's raw value, the same string
        // that opens the messages.
        if (ready->unavailableResources.contains(title))
            return ChurchCalendarBibleReadiness::unavailable(title + QStringLiteral(" 번역 자료를 준비하지 못했습니다."));
        return ChurchCalendarBibleReadiness::unavailable(title + QStringLiteral(" 번역 자료가 준비되지 않았습니다."));
    }
    if (const auto* failed = loading.as<SermonLoadingState::Failed>())
        return ChurchCalendarBibleReadiness::unavailable(failed->message);
    return ChurchCalendarBibleReadiness::unavailable(title + QStringLiteral(" 번역 자료가 준비되지 않았습니다."));
}

ChurchCalendarBibleLookupResult ScrivelChurchCalendarBibleAdapter::lookupFullRange(const std::vector<BibleStructuredRange>& ranges,
                                                                                   BibleTranslation translation) const {
    const RenderedBibleText rendered = m_service->renderedBibleText(ranges, translation, true, BibleBodyLayout::paragraphs,
                                                                    true, BibleContinuousVerseNumberStyle::verseSuffix);
    // Quality notices travel with the full text, whereas lookupFirstVerse refuses the preview on
    // any notice.
    return {QStringLiteral("성서일과"), translation, rawValue(translation), rendered.text,
            ChurchCalendarBiblePresentation::full, rendered.qualityNotices, rendered.containsBibleBodyText};
}

ChurchCalendarBiblePreviewResult ScrivelChurchCalendarBibleAdapter::lookupFirstVerse(const BibleStructuredRange& range,
                                                                                     BibleTranslation translation) const {
    const QString reference = firstVerseReference(range);
    const QString title = rawValue(translation);
    const RenderedBibleText rendered =
        m_service->renderedBibleText(reference, translation, BibleReferenceDisplayStyle::full, false, BibleBodyLayout::continuous,
                                     true, BibleContinuousVerseNumberStyle::numberOnly);
    if (!rendered.qualityNotices.empty())
        return ChurchCalendarBiblePreviewResult::unavailable(
            reference, translation, title,
            QStringLiteral("첫 절은 현재 번역 자료에서 확인이 필요합니다. 전체 범위는 읽을 수 있습니다."));
    // One unmerged verse carries exactly one number mark as long as its decimal number.
    const QString verseDigits = QString::number(range.startVerse.value_or(1));
    // For verse 16 a single mark of length 2 passes; a mark such as "16-17", of length 5, fails
    // and leads to the combined-verse message at the end. The digits use the same fallback to
    // verse 1 as the reference, so both speak of one verse.
    if (rendered.verseNumberRanges.size() == 1 && rendered.verseNumberRanges.front().length == verseDigits.size()) {
        // The rendering above serves only for the checks; the text shown is fetched separately.
        // Trimming decides only whether it is blank, and the text is passed on untrimmed.
        const QString text = m_service->bibleVerseText(reference, translation);
        if (!text::trimmedUnicode(text).isEmpty())
            return ChurchCalendarBiblePreviewResult::available(
                {reference, translation, title, text, ChurchCalendarBiblePresentation::preview, {}, true});
        return ChurchCalendarBiblePreviewResult::unavailable(reference, translation, title,
                                                             QStringLiteral("첫 절 본문이 비어 있습니다. 전체 범위는 읽을 수 있습니다."));
    }
    return ChurchCalendarBiblePreviewResult::unavailable(
        reference, translation, title, QStringLiteral("첫 절은 결합된 절이라 나누어 표시하지 않습니다. 전체 범위는 읽을 수 있습니다."));
}

}  // namespace qm
