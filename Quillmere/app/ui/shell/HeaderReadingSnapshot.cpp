/*
 * Reduces the loading state, the optional verse and the text size to one value that can be drawn
 * without further checks. The loading state is tested before the content, and the first obstacle
 * found decides the result.
 */
#include "app/ui/shell/HeaderReadingSnapshot.h"

namespace qm {

HeaderReadingSnapshot HeaderReadingSnapshot::make(const HeaderBibleLoadingState& loading,
                                                  const std::optional<HeaderBibleResolvedContent>& resolved,
                                                  double textSize) {
    HeaderReadingSnapshot s;
    // Set before the early returns, so a snapshot of any state carries the size.
    s.readingSize = textSize;
    switch (loading.kind()) {
    case HeaderBibleLoadingState::Case::preparing:
        s.state = State::preparing;
        return s;
    case HeaderBibleLoadingState::Case::failed:
        s.state = State::failed;
        s.message = loading.failureMessage();
        return s;
    case HeaderBibleLoadingState::Case::ready:
        break;
    }
    if (!resolved) {
        s.state = State::unavailable;
        s.message = QStringLiteral("완료된 말씀 결과를 확인할 수 없습니다.");
        return s;
    }
    // Trimmed for this test only: a text of nothing but spaces counts as empty.
    if (resolved->verse.text.trimmed().isEmpty()) {
        s.state = State::unavailable;
        s.message = QStringLiteral("표시할 말씀 본문이 없습니다.");
        return s;
    }
    s.state = State::ready;
    s.title = QStringLiteral("오늘의 말씀");
    s.reference = resolved->verse.reference;
    s.translationName = rawValue(resolved->translation);
    s.previewText = resolved->verse.text;
    return s;
}

}  // namespace qm
