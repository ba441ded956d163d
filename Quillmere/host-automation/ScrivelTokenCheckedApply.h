#pragma once
// Commits a prepared insertion with a reviewed formatted text: the text is carried as one
// item (plain text and RTF) only when it survives the archive and the rich payload check
// exactly; otherwise unresolvedFormatting, and neither the host nor the pasteboard is
// touched. The token, the checks, the paste and the hold are the insertion transaction's.
#include "foundation/Async.h"
#include "host-automation/ScrivelInsertionToken.h"
#include "host-automation/ScrivelWriteResult.h"
#include "host-automation/StoredPasteboardItem.h"
#include "host-automation/richtext/AttributedText.h"
#include <optional>
#include <vector>

namespace qm {

class ScrivelAutomation;

// The payload builder alone: throws ScrivelInsertionFailure(unresolvedFormatting) or the
// rich payload's DecodeError.
std::vector<StoredPasteboardItem> tokenCheckedPayload(const AttributedText& attributedText,
                                                      const std::optional<QString>& scwFontName,
                                                      bool followsDocumentLineSpacing);

// Never fails: a refusal is a failed result with its text.
Task<ScrivelWriteResult> apply(ScrivelAutomation& automation, AttributedText attributedText,
                               std::optional<QString> scwFontName, bool followsDocumentLineSpacing,
                               ScrivelInsertionToken expectedInsertionToken, CancellationToken task = {});

}  // namespace qm
