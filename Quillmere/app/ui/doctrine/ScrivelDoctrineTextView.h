#pragma once
// The reading pane's text: one part (or a memo collection) in the reader's font and size
// with numbered paragraphs laid out, read-only and selectable. It remembers what it shows,
// so a new font or size restyles in place (keeping selection and scroll), another part
// starts at the top, and each scroll request is carried out once.
#include "doctrine/ScrivelDoctrineSearchMatch.h"

#include <QTextEdit>
#include <QUuid>
#include <optional>
#include <vector>

namespace qm {

struct ScrivelOfficialDoctrineSection;

class ScrivelDoctrineTextView : public QTextEdit {
    Q_OBJECT
public:
    struct Coordinator {
        std::optional<int> documentID;
        std::optional<QString> previousFontName;
        std::optional<double> previousSize;
        int revision = 0;  // grows with every update that changed the text view
        std::optional<QUuid> lastJumpID;
    };

    static constexpr double lineSpacing = 5;
    static constexpr int horizontalInset = 18;
    static constexpr int verticalInset = 14;

    explicit ScrivelDoctrineTextView(QWidget* parent = nullptr);

    // Brings the view to this section, font family (empty: the system font) and size.
    void update(const ScrivelOfficialDoctrineSection& section, const QString& fontName, double fontSize);
    // Scrolls to and selects the request's range when it is new and fits the text shown.
    void navigate(const std::optional<ScrivelDoctrineJumpRequest>& request);

    const Coordinator& coordinator() const { return m_coordinator; }
    // The document position of a UTF-16 offset of the shown body (Qt folds CR LF into one
    // paragraph break).
    int documentPosition(qsizetype bodyOffset) const;
    const QString& shownBody() const { return m_body; }

    // The family at the size, or the system font of that size when the family is missing.
    static QFont readingFont(const QString& family, double points);

private:
    void applyBaseStyle(const QFont& font);
    QString m_body;
    std::vector<qsizetype> m_crlfLineFeeds;  // offsets of the LF of every CR LF in m_body
    Coordinator m_coordinator;
};

}  // namespace qm
