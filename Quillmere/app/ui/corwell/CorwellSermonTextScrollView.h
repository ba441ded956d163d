#pragma once
// The read-only sermon text of the preview window. display() replaces the text only when
// it differs from the text last set, returns to the top when another document is shown,
// and selects and reveals a reading focus once per focus id.
#include "corwell/CorwellReadingFocus.h"
#include <QTextEdit>
#include <QUuid>
#include <optional>

namespace qm {

class CorwellSermonTextScrollView : public QTextEdit {
    Q_OBJECT
public:
    explicit CorwellSermonTextScrollView(QWidget* parent = nullptr);

    void display(const QString& text, const QString& selectionID, const std::optional<CorwellReadingFocus>& readingFocus);
    // Forgets what was shown, as a reader made anew: the next display is a new document.
    void forget();

    // The document position of a UTF-16 offset of `text`: the document holds each "\r\n"
    // as one paragraph separator, so every pair before the offset counts one less.
    static int documentPosition(const QString& text, qsizetype offset);

private:
    QString m_shownText;  // the text last set, compared instead of the document's own text
    std::optional<QString> m_displayedSelectionID;
    std::optional<QUuid> m_displayedFocusID;
};

}  // namespace qm
