/*
 * Looks material up and writes the outcome into the model as preview text, kind, verse number
 * ranges, quality notices and a status line. Hymns go through the hymn image actions, the other
 * kinds through publishPreview. A failed lookup clears the preview, so old text does not stay
 * beside an error. Display and copying then work from what the model holds, without a new lookup.
 */
#include "sermon-assistant/SermonPreviewActions.h"

#include "sermon-assistant/SermonHymnImageActions.h"
#include "sermon-assistant/SermonMaterialLookup.h"
#include "sermon-data/HebrewBiblePreviewLayout.h"
#include <algorithm>

namespace qm {
namespace {

QString timingKind(SermonMaterialKind kind) {
    switch (kind) {
    case SermonMaterialKind::bible: return QStringLiteral("biblePreview");
    case SermonMaterialKind::responsiveReading: return QStringLiteral("responsiveReadingPreview");
    case SermonMaterialKind::hymn: return QStringLiteral("hymnPreview");
    case SermonMaterialKind::corwell: return QStringLiteral("corwellPreview");
    }
    return {};
}

}  // namespace

// Leaves the scroll request and the status alone; callers set their own status afterwards.
void SermonPreviewActions::clearPreview() {
    m_context.model.setSermonPreviewText(QString());
    m_context.model.setSermonPreviewKind(std::nullopt);
    m_context.model.setSermonPreviewBibleVerseNumberRanges({});
    m_context.model.setSermonPreviewBibleContentQualityNotices({});
    m_context.model.setHymnImagePreview(std::nullopt);
}

void SermonPreviewActions::publishPreview(SermonMaterialKind kind, const RenderedBibleText& material) {
    // A score image from an earlier hymn must go, or it would remain beside the new text.
    m_context.model.setHymnImagePreview(std::nullopt);
    m_context.model.setSermonPreviewKind(kind);
    m_context.model.setSermonPreviewText(material.text);
    m_context.model.setSermonPreviewBibleVerseNumberRanges(material.verseNumberRanges);
    m_context.model.setSermonPreviewBibleContentQualityNotices(material.qualityNotices);
}

void SermonPreviewActions::previewSermonMaterial(SermonMaterialKind kind, std::optional<QUuid> measurementRenderID) {
    const QUuid renderID = measurementRenderID.value_or(QUuid::createUuid());
    // A caller that passes an id has already begun the timing, so beginning it again here would
    // count the same render twice.
    if (!measurementRenderID && m_context.services.beginTiming) m_context.services.beginTiming(timingKind(kind), renderID);
    RenderedBibleText material;
    try {
        material = m_lookup.sermonMaterial(kind);
    } catch (...) {
        const QString message = SermonActionContext::errorText(std::current_exception());
        // The timing is closed here on failure; on success the id is passed on, as the scroll
        // request or to the hymn preview.
        m_context.finishTiming(renderID, QStringLiteral("failed"));
        clearPreview();
        m_context.model.setStatus(message);
        return;
    }
    if (kind == SermonMaterialKind::hymn) {
        // This branch returns early, so neither publishPreview nor the scroll request below runs
        // for hymns; the render id goes to showHymnPreview instead.
        const bool image = m_hymnImages.showHymnPreview(material.text, renderID);
        if (image) m_context.model.setStatus(QStringLiteral("찬송가 가사와 사진 자료를 찾았습니다."));
        else if (m_context.model.hasVantorPack()) m_context.model.setStatus(QStringLiteral("찬송가 가사는 찾았지만 사진을 불러오지 못했습니다."));
        else m_context.model.setStatus(QStringLiteral("찬송가 가사를 찾았습니다."));
        return;
    }
    publishPreview(kind, material);
    m_context.model.setSermonPreviewScrollRequest(renderID);
    m_context.model.setStatus(m_lookup.sermonMaterialName(kind) + QStringLiteral(" 자료를 찾았습니다."));
}

QString SermonPreviewActions::sermonPreviewDisplayText() const {
    // The Hebrew layout is applied to the returned text and not stored, so copySermonPreview
    // copies the stored text and not this arrangement.
    if (m_context.model.sermonPreviewKind() == SermonMaterialKind::bible && m_context.model.bibleTranslation() == BibleTranslation::hebrew)
        return HebrewBiblePreviewLayout::text(m_context.model.sermonPreviewText(), m_context.model.sermonPreviewBibleVerseNumberRanges(),
                                              m_context.model.hebrewPreviewVerseNumberPosition());
    return m_context.model.sermonPreviewText();
}

void SermonPreviewActions::dismissSermonPreview() {
    m_context.finishTiming(m_context.model.sermonPreviewScrollRequest(), QStringLiteral("cancelled"));
    clearPreview();
    m_context.model.setStatus(QStringLiteral("미리보기를 닫았습니다."));
}

void SermonPreviewActions::refreshVisibleBiblePreviewAfterDisplaySettingChange() {
    // With no preview open the kind is empty and differs from bible, so a settings change does not
    // open one.
    if (m_context.model.sermonPreviewKind() != SermonMaterialKind::bible) return;
    try {
        // Looks up the reference now in the input, which may have been edited since the preview
        // was made. No scroll request or timing is set here.
        const RenderedBibleText material = m_lookup.sermonMaterial(SermonMaterialKind::bible);
        m_context.model.setSermonPreviewText(material.text);
        m_context.model.setSermonPreviewBibleVerseNumberRanges(material.verseNumberRanges);
        m_context.model.setSermonPreviewBibleContentQualityNotices(material.qualityNotices);
        m_context.model.setStatus(QStringLiteral("변경한 성경 본문 배치를 미리보기에 반영했습니다."));
    } catch (...) {
        // The old text no longer matches the settings, so it is removed. The status reports the
        // clearing, not the lookup error.
        m_context.model.setSermonPreviewKind(std::nullopt);
        m_context.model.setSermonPreviewText(QString());
        m_context.model.setSermonPreviewBibleVerseNumberRanges({});
        m_context.model.setSermonPreviewBibleContentQualityNotices({});
        m_context.model.setStatus(QStringLiteral("성경 본문 배치가 바뀌어 기존 미리보기를 비웠습니다."));
    }
}

void SermonPreviewActions::copySermonPreview() {
    if (m_context.model.isBusy() || m_context.model.sermonPreviewText().isEmpty()) return;
    const auto& notices = m_context.model.sermonPreviewBibleContentQualityNotices();
    // A single blocking notice refuses the copy of the whole preview.
    if (std::any_of(notices.begin(), notices.end(), [](const auto& n) { return n.blocksExport; })) {
        m_context.model.setStatus(QStringLiteral("본문 상태 확인이 필요한 미리보기는 복사할 수 없습니다."));
        return;
    }
    // Both phrases end in a vowel, which the particle 를 appended below requires; a new phrase must
    // do the same.
    const QString word = m_context.model.sermonPreviewKind() == SermonMaterialKind::corwell
                             ? QStringLiteral("코웰 설교 인용문과 출처")
                             : QStringLiteral("설교작성 도우미의 미리보기");
    if (m_context.model.writeToClipboard(m_context.model.sermonPreviewText(), {}))
        m_context.model.setStatus(word + QStringLiteral("를 복사했습니다."));
    else
        m_context.model.setStatus(word + QStringLiteral("를 복사하지 못했습니다. 클립보드 내용을 확인해 주세요."));
}

}  // namespace qm
