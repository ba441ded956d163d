#pragma once
// The sermon assistant's host operations over the desktop's host automation: styled text
// and hymn score pictures pasted at the host's insertion point. Every failure leaves as an
// exception whose text is the user's message, the cancellation included.
#include "host-automation/ScrivelAutomation.h"
#include "sermon-assistant/SermonHostWriter.h"
#include <memory>

namespace qm {

class ScrivelSermonHostWriter : public SermonHostWriter {
public:
    explicit ScrivelSermonHostWriter(std::shared_ptr<ScrivelAutomation> automation) : m_automation(std::move(automation)) {}
    Task<ScrivelWriteResult> applyStyledText(AttributedText text, std::optional<QString> scwFontName,
                                             bool followsDocumentLineSpacing) override;
    Task<ScrivelWriteResult> applyImage(QString imagePath) override;

    // The status text of an operation stopped by the status bar's cancel.
    static QString cancelledMessage();

private:
    std::shared_ptr<ScrivelAutomation> m_automation;
};

}  // namespace qm
