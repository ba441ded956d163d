/*
 * Turns reviewed formatted text into stored clipboard items and hands them to the insertion
 * transaction under the caller's token. tokenCheckedPayload does the conversion and refuses text
 * that does not come through archiving with the same string. apply wraps it in a callback, so the
 * transaction decides when the payload is built, and a refusal is thrown inside the transaction.
 */
#include "host-automation/ScrivelTokenCheckedApply.h"

#include "host-automation/ScrivelNativeInsertionDriver.h"
#include "host-automation/ScrivelStyledPasteboardItem.h"
#include "host-automation/richtext/AttributedTextArchive.h"
#include "host-automation/richtext/RichPasteboardPayload.h"

namespace qm {

namespace {

[[noreturn]] void unresolved() { throw ScrivelInsertionFailure(ScrivelInsertionError::unresolvedFormatting); }

}  // namespace

std::vector<StoredPasteboardItem> tokenCheckedPayload(const AttributedText& attributedText,
                                                      const std::optional<QString>& scwFontName,
                                                      bool followsDocumentLineSpacing) {
    // The reviewed text goes in as it was reviewed: no host font, no line spacing taken later.
    if (scwFontName || followsDocumentLineSpacing) unresolved();
    // The string of the reviewed text is the reference for both later checks: the unarchived copy
    // and the finished payload must each match it.
    const QString expected = attributedText.string();
    if (!AttributedTextArchive::isSecurelyEncodable(attributedText)) unresolved();
    const std::optional<QByteArray> archive = AttributedTextArchive::archived(attributedText);
    if (!archive) unresolved();
    const std::optional<AttributedText> restored = AttributedTextArchive::unarchived(*archive);
    if (!restored || restored->string() != expected) unresolved();

    // Built from the restored copy, so what was checked is what gets pasted. With no font name and
    // the office document left off, the item holds plain text and RTF only, and the empty XHTML
    // type is never used.
    const PasteboardItem item = attributedPasteboardItem(*restored, std::nullopt, QString());
    if (!item.contains(pasteboard_types::rtf)) unresolved();
    const RichPasteboardPayload payload = RichPasteboardPayload::of(std::vector<PasteboardItem>{item});
    payload.validateExactText(expected);
    return RichPasteboardPayload::storedItems(payload.items);
}

Task<ScrivelWriteResult> apply(ScrivelAutomation& automation, AttributedText attributedText,
                               std::optional<QString> scwFontName, bool followsDocumentLineSpacing,
                               ScrivelInsertionToken expectedInsertionToken, CancellationToken task) {
    // The callback owns its text and options, because commit is a coroutine and may call it after
    // this function's arguments have been moved from.
    auto build = [text = std::move(attributedText), scwFontName, followsDocumentLineSpacing] {
        return tokenCheckedPayload(text, scwFontName, followsDocumentLineSpacing);
    };
    ScrivelWriteResult result =
        co_await automation.insertions().transaction.commit(expectedInsertionToken, std::move(build), std::move(task));
    co_return result;
}

}  // namespace qm
