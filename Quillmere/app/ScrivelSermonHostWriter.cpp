#include "app/ScrivelSermonHostWriter.h"

#include "foundation/Files.h"
#include "host-automation/HymnImagePasteboardPayload.h"
#include "host-automation/ScrivelImageInsertion.h"
#include "host-automation/ScrivelStyledTextInsertion.h"
#include "sermon-data/SermonLookupError.h"

namespace qm {

QString ScrivelSermonHostWriter::cancelledMessage() { return QStringLiteral("작업을 취소했습니다."); }

// Host and pasteboard failures already carry their Korean text; the cancellation and a
// score file that cannot be read do not, so they get one here.
Task<ScrivelWriteResult> ScrivelSermonHostWriter::applyStyledText(AttributedText text, std::optional<QString> scwFontName,
                                                                  bool followsDocumentLineSpacing) {
    try {
        co_return co_await applyThrowing(*m_automation, std::move(text), std::move(scwFontName),
                                         followsDocumentLineSpacing);
    } catch (const OperationCancelled&) {
        throw SermonLookupError(cancelledMessage());
    }
}

Task<ScrivelWriteResult> ScrivelSermonHostWriter::applyImage(QString imagePath) {
    try {
        co_return co_await applyImageThrowing(*m_automation, std::move(imagePath));
    } catch (const OperationCancelled&) {
        throw SermonLookupError(cancelledMessage());
    } catch (const files::FileError&) {
        using PayloadError = HymnImagePasteboardPayload::PayloadError;
        throw SermonLookupError(PayloadError(PayloadError::Kind::unreadableImage).message());
    }
}

}  // namespace qm
