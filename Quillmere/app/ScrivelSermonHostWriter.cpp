#include "app/ScrivelSermonHostWriter.h"

#include "host-automation/ScrivelImageInsertion.h"
#include "host-automation/ScrivelStyledTextInsertion.h"

namespace qm {

// Not coroutines: the returned task owns the moved arguments; the automation outlives it.
Task<ScrivelWriteResult> ScrivelSermonHostWriter::applyStyledText(AttributedText text, std::optional<QString> scwFontName,
                                                                  bool followsDocumentLineSpacing) {
    return applyThrowing(*m_automation, std::move(text), std::move(scwFontName), followsDocumentLineSpacing);
}

Task<ScrivelWriteResult> ScrivelSermonHostWriter::applyImage(QString imagePath) {
    return applyImageThrowing(*m_automation, std::move(imagePath));
}

}  // namespace qm
