#pragma once
// The two host operations the sermon assistant awaits: styled text at the insertion point
// and a hymn score image. The application binds them to ScrivelAutomation; failures are
// thrown as exceptions whose text is the user's message.
#include "foundation/Async.h"
#include "host-automation/ScrivelWriteResult.h"
#include "host-automation/richtext/AttributedText.h"
#include <QString>
#include <optional>

namespace qm {

class SermonHostWriter {
public:
    virtual ~SermonHostWriter() = default;
    virtual Task<ScrivelWriteResult> applyStyledText(AttributedText text, std::optional<QString> scwFontName,
                                                     bool followsDocumentLineSpacing) = 0;
    virtual Task<ScrivelWriteResult> applyImage(QString imagePath) = 0;
};

}  // namespace qm
