#pragma once
// Styled text pasted at the host's insertion point the way a user's paste would put it:
// one rich item (the host's XHTML when the layout allows, HTML, plain text, RTF) under
// pasteboard custody, then the paste key. Optionally the text first takes the line spacing
// the host's toolbar shows. The document is not read back: the result is sent, unconfirmed.
#include "foundation/Async.h"
#include "host-automation/ScrivelWriteResult.h"
#include "host-automation/richtext/AttributedText.h"

#include <QString>
#include <chrono>
#include <optional>

namespace qm {

class ScrivelAutomation;

namespace scrivel_insertion {
inline constexpr std::chrono::milliseconds kStyledTextHold{450};
inline constexpr std::chrono::milliseconds kImageHold{500};
// The result of every paste that is not read back.
ScrivelWriteResult sentUnconfirmedResult();
}  // namespace scrivel_insertion

// Throws AutomationFailure (lineSpacingUnavailable when the toolbar shows no percent),
// ScrivelInsertionFailure (clipboardFailed), OperationCancelled, or the item builder's error.
Task<ScrivelWriteResult> applyThrowing(ScrivelAutomation& automation, AttributedText attributedText,
                                       std::optional<QString> scwFontName, bool followsDocumentLineSpacing,
                                       CancellationToken task = {});

}  // namespace qm
