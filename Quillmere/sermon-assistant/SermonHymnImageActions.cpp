/*
 * Shows a hymn's lyrics with its score image, sends the image to the host document and copies it
 * to the clipboard. Showing and inserting start from the typed hymn number, which is resolved to
 * an image file and decoded as a check. Copying starts from the image stored in the model by the
 * last preview. Inserting holds the model's busy flag while the host answers, and copying is
 * refused during that time.
 */
#include "sermon-assistant/SermonHymnImageActions.h"

#include "host-automation/HostName.h"

#include "sermon-assistant/SermonMaterialLookup.h"
#include "sermon-data/SermonDataService.h"
#include <QImageReader>

namespace qm {

// An empty resource is stored as well, so the image of an earlier hymn does not stay beside new
// lyrics. Verse ranges and quality notices belong to Bible text and are emptied.
void SermonHymnImageActions::showHymnPreview(const QString& text, const std::optional<HymnImageResource>& resource,
                                             const QUuid& renderID) {
    m_context.model.setHymnImagePreview(resource);
    m_context.model.setSermonPreviewKind(SermonMaterialKind::hymn);
    m_context.model.setSermonPreviewText(text);
    m_context.model.setSermonPreviewBibleVerseNumberRanges({});
    m_context.model.setSermonPreviewBibleContentQualityNotices({});
    m_context.model.setSermonPreviewScrollRequest(renderID);
}

bool SermonHymnImageActions::showHymnPreview(const QString& text, const QUuid& renderID) {
    std::optional<HymnImageResource> resource;
    // Without a data pack no image is looked for, even in the application's own resources.
    if (m_context.model.hasVantorPack()) {
        // A missing or broken image is not an error for the preview: the lyrics appear without it
        // and the result is false.
        try {
            resource = resolvedHymnImageResource();
        } catch (...) {
        }
    }
    showHymnPreview(text, resource, renderID);
    // Without a data pack no image was expected, so its absence does not count as a failed timing.
    if (m_context.model.hasVantorPack() && !resource) m_context.finishTiming(renderID, QStringLiteral("failed"));
    return resource.has_value();
}

// Checks run from cheap to costly: empty input, then the lookup, then decoding the file.
HymnImageResource SermonHymnImageActions::resolvedHymnImageResource() const {
    if (m_context.model.hymnInput().trimmed().isEmpty()) throw SermonLookupError(QStringLiteral("찬송가 번호를 입력하세요."));
    const HymnImageResource resource = m_context.requireService().hymnImageResource(m_context.model.hymnInput());
    // Decoded in full: a file with a valid header but broken data is refused too.
    QImageReader reader(resource.path);
    if (reader.read().isNull())
        throw SermonLookupError(QStringLiteral("찬송가 ") + QString::number(resource.number) +
                                QStringLiteral("장 사진 파일을 열지 못했습니다."));
    return resource;
}

// Lyrics and image must both be available before the preview is replaced. If either fails, only
// the status changes and nothing is sent.
Task<void> SermonHymnImageActions::insertHymnImage() {
    RenderedBibleText material;
    HymnImageResource resource;
    try {
        material = m_lookup.sermonMaterial(SermonMaterialKind::hymn);
        resource = resolvedHymnImageResource();
    } catch (...) {
        m_context.model.setStatus(SermonActionContext::errorText(std::current_exception()));
        co_return;
    }
    // Shown before the insertion, so the preview changes even if the host then fails or another
    // operation is busy.
    showHymnPreview(material.text, resource, QUuid::createUuid());
    co_await insertHymnImageResource(resource);
}

Task<void> SermonHymnImageActions::insertHymnImageResource(HymnImageResource resource) {
    // Nothing suspends between this test and setting the flag, so a second call on the same thread
    // cannot slip in between.
    if (m_context.model.isBusy()) co_return;
    m_context.model.setIsBusy(true);
    m_context.model.setOperationCancelled(false);
    QString status;
    const Lifetime::Watch alive = m_lifetime.watch();  // the host may answer after the actions are gone
    try {
        // Thrown rather than returned, so that a missing host also reaches the lines below that
        // clear the busy flag.
        if (!m_context.services.host) throw SermonLookupError(QStringLiteral("%1 연결을 사용할 수 없습니다.").arg(hostName()));
        const ScrivelWriteResult result = co_await m_context.services.host->applyImage(resource.path);
        // Nothing of this object, the context included, may be used once it is gone.
        if (!alive) co_return;
        // On failure the host's message stands alone. Otherwise it follows a sentence with the
        // number, so hymn 23 gives "찬송가 23장".
        status = result.state == ScrivelWriteState::failed
                     ? result.message
                     : QStringLiteral("선택한 찬송가 ") + QString::number(resource.number) +
                           QStringLiteral("장 악보 사진을 입력을 요청했습니다. ") + result.message;
    } catch (...) {
        if (!alive) co_return;
        status = SermonActionContext::errorText(std::current_exception());
    }
    m_context.model.setStatus(status);
    m_context.model.clearActiveAIRequest();
    m_context.model.setIsBusy(false);
}

// Copies the image on show, even if another number has been typed since.
void SermonHymnImageActions::copyHymnImagePreview() {
    if (m_context.model.isBusy()) return;
    const auto& preview = m_context.model.hymnImagePreview();
    if (!preview) {
        m_context.model.setStatus(QStringLiteral("먼저 찬송가 악보 사진을 미리보기 해주세요."));
        return;
    }
    const QString number = QString::number(preview->number);
    StoredPasteboardItem item;
    try {
        if (!m_context.services.hymnImagePasteboardItem) throw SermonLookupError(QStringLiteral("이미지 변환을 사용할 수 없습니다."));
        // The conversion comes before the clipboard write, so a failed one leaves the clipboard as
        // it was.
        item = m_context.services.hymnImagePasteboardItem(preview->path);
    } catch (...) {
        m_context.model.setStatus(QStringLiteral("찬송가 ") + number + QStringLiteral("장 악보 사진을 준비하지 못했습니다. ") +
                                  SermonActionContext::errorText(std::current_exception()));
        return;
    }
    // Only the image item is written; the text argument is empty.
    if (m_context.model.writeToClipboard(QString(), {item}))
        m_context.model.setStatus(QStringLiteral("찬송가 ") + number + QStringLiteral("장 악보 사진을 복사했습니다."));
    else
        m_context.model.setStatus(QStringLiteral("찬송가 ") + number +
                                  QStringLiteral("장 악보 사진을 복사하지 못했습니다. 클립보드 내용을 확인해 주세요."));
}

}  // namespace qm
