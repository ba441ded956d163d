// Hymn score images: the preview with its image, pasting the image into the host and
// copying it to the pasteboard.
#include "sermon-assistant/SermonMaterialActions.h"

#include "sermon-data/SermonDataService.h"

#include <QImageReader>

namespace qm {

// All fields of the preview are set on each call, so nothing of a previous Bible preview or
// another hymn's image is left. The scroll request comes last, when the content is in place.
void SermonMaterialActions::showHymnPreview(const QString& text, const std::optional<HymnImageResource>& resource,
                                            const QUuid& renderID) {
    m_model.setHymnImagePreview(resource);
    m_model.setSermonPreviewKind(SermonMaterialKind::hymn);
    m_model.setSermonPreviewText(text);
    m_model.setSermonPreviewBibleVerseNumberRanges({});
    m_model.setSermonPreviewBibleContentQualityNotices({});
    m_model.setSermonPreviewScrollRequest(renderID);
}

// Tries to find the score image for the typed hymn and shows the lyrics either way. The result
// tells the caller whether an image came with them.
bool SermonMaterialActions::showHymnPreview(const QString& text, const QUuid& renderID) {
    std::optional<HymnImageResource> resource;
    // Without a data pack no image is looked for, even in the application's own resources.
    if (m_model.hasVantorPack()) {
        // The reason for a failed lookup is dropped here. insertHymnImage, which cannot go on
        // without the image, reports it instead.
        try {
            resource = resolvedHymnImageResource();
        } catch (...) {
        }
    }
    showHymnPreview(text, resource, renderID);
    // Only the failure is timed here; when an image was found the timing stays open.
    if (m_model.hasVantorPack() && !resource) finishTiming(renderID, QStringLiteral("failed"));
    return resource.has_value();
}

// The resource returned is known to have decoded once. The decoded image itself is discarded, and
// callers work with the path.
HymnImageResource SermonMaterialActions::resolvedHymnImageResource() const {
    if (m_model.hymnInput().trimmed().isEmpty()) throw SermonLookupError(QStringLiteral("찬송가 번호를 입력하세요."));
    const HymnImageResource resource = requireService().hymnImageResource(m_model.hymnInput());
    // Decoded in full: a file with a valid header but broken data is refused too.
    QImageReader reader(resource.path);
    // QImageReader returns a null image when decoding fails, which is turned into a message naming
    // the hymn.
    if (reader.read().isNull())
        throw SermonLookupError(QStringLiteral("찬송가 ") + QString::number(resource.number) +
                                QStringLiteral("장 사진 파일을 열지 못했습니다."));
    return resource;
}

// Resolves everything that can fail before changing the preview, then hands the insertion to
// insertHymnImageResource.
Task<void> SermonMaterialActions::insertHymnImage() {
    RenderedBibleText material;
    HymnImageResource resource;
    try {
        material = sermonMaterial(SermonMaterialKind::hymn);
        resource = resolvedHymnImageResource();
    } catch (...) {
        m_model.setStatus(errorText(std::current_exception()));
        co_return;
    }
    // A new render id marks this as a fresh preview, although no timing was begun for it.
    showHymnPreview(material.text, resource, QUuid::createUuid());
    co_await insertHymnImageResource(resource);
}

// The resource is taken by value, so the coroutine keeps its own copy while it waits for the host.
Task<void> SermonMaterialActions::insertHymnImageResource(HymnImageResource resource) {
    if (m_model.isBusy()) co_return;
    // Set before the await to keep other insertions and copying out until the host has answered.
    m_model.setIsBusy(true);
    m_model.setOperationCancelled(false);
    QString status;
    try {
        // Going through the catch block gives a missing host the same ending as a failed call: a
        // status message and a cleared busy flag.
        if (!m_services.host) throw SermonLookupError(QStringLiteral("스크리벨 연결을 사용할 수 없습니다."));
        const ScrivelWriteResult result = co_await m_services.host->applyImage(resource.path);
        // A host can report failure in its result without throwing, so the state is checked as
        // well.
        status = result.state == ScrivelWriteState::failed
                     ? result.message
                     : QStringLiteral("선택한 찬송가 ") + QString::number(resource.number) +
                           QStringLiteral("장 악보 사진을 입력을 요청했습니다. ") + result.message;
    } catch (...) {
        status = errorText(std::current_exception());
    }
    // Success and failure both arrive here, so the busy flag is released in either case, after the
    // final status is set.
    m_model.setStatus(status);
    m_model.clearActiveAIRequest();
    m_model.setIsBusy(false);
}

void SermonMaterialActions::copyHymnImagePreview() {
    if (m_model.isBusy()) return;
    const auto& preview = m_model.hymnImagePreview();
    // Depends on the stored preview only. A hymn shown without an image has none, and the user is
    // asked to preview one first.
    if (!preview) {
        m_model.setStatus(QStringLiteral("먼저 찬송가 악보 사진을 미리보기 해주세요."));
        return;
    }
    const QString number = QString::number(preview->number);
    StoredPasteboardItem item;
    try {
        // The converter is an optional callback, and calling an empty std::function would throw an
        // error with no useful text for the user.
        if (!m_services.hymnImagePasteboardItem) throw SermonLookupError(QStringLiteral("이미지 변환을 사용할 수 없습니다."));
        item = m_services.hymnImagePasteboardItem(preview->path);
    } catch (...) {
        m_model.setStatus(QStringLiteral("찬송가 ") + number + QStringLiteral("장 악보 사진을 준비하지 못했습니다. ") +
                          errorText(std::current_exception()));
        return;
    }
    // A false result means the clipboard was not written, and the user is asked to check its
    // content.
    if (m_model.writeToClipboard(QString(), {item}))
        m_model.setStatus(QStringLiteral("찬송가 ") + number + QStringLiteral("장 악보 사진을 복사했습니다."));
    else
        m_model.setStatus(QStringLiteral("찬송가 ") + number +
                          QStringLiteral("장 악보 사진을 복사하지 못했습니다. 클립보드 내용을 확인해 주세요."));
}

}  // namespace qm
