#pragma once
// The sermon assistant's two host operations bound to ScrivelAutomation. Every failure
// leaves as an exception whose text is the user's message, the cancellation included.
#include "sermon-assistant/SermonHostWriter.h"

namespace qm {

class ScrivelAutomation;

class ScrivelSermonHostWriter final : public SermonHostWriter {
public:
    explicit ScrivelSermonHostWriter(ScrivelAutomation& automation) : m_automation(automation) {}

    Task<ScrivelWriteResult> applyStyledText(AttributedText text, std::optional<QString> scwFontName,
                                             bool followsDocumentLineSpacing) override;
    Task<ScrivelWriteResult> applyImage(QString imagePath) override;

    // The status text of an operation stopped by the status bar's cancel.
    static QString cancelledMessage();

private:
    ScrivelAutomation& m_automation;
};

}  // namespace qm
