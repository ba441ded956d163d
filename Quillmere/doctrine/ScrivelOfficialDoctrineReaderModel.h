#pragma once
// The state and operations of the doctrine reader screen without its widgets: the part shown,
// the search with its matches and stepping, memo keywords and their collections, the reading
// font and size, and the scroll requests for the text view.
#include "doctrine/ScrivelDoctrineSearchMatch.h"
#include "doctrine/ScrivelOfficialDoctrineSection.h"

#include <QObject>
#include <QStringList>
#include <optional>
#include <vector>

namespace qm {

class ScrivelOfficialDoctrineLibrary;
class ScrivelDoctrineSearchIndex;
class UserDefaults;

class ScrivelOfficialDoctrineReaderModel : public QObject {
    Q_OBJECT
public:
    static constexpr const char* fontNameKey = "doctrine.reading.fontName";
    static constexpr const char* textSizeKey = "doctrine.reading.textSize";
    static constexpr const char* memoKeywordsKey = "doctrine.reading.memoKeywords";
    static constexpr double defaultTextSize = 17;
    static constexpr double minimumTextSize = 14;
    static constexpr double maximumTextSize = 32;

    ScrivelOfficialDoctrineReaderModel(ScrivelOfficialDoctrineLibrary& library, UserDefaults& defaults,
                                       QObject* parent = nullptr);
    ~ScrivelOfficialDoctrineReaderModel() override;

    ScrivelOfficialDoctrineLibrary& library() const { return m_library; }

    // The part selected in the list (the first part when nothing or an unknown id is selected).
    const ScrivelOfficialDoctrineSection* selectedPart() const;
    // A memo keyword's collection when one is shown, else the selected part.
    const ScrivelOfficialDoctrineSection* displayedSection() const;
    // The list's choice: shows that part and leaves any memo collection.
    void choosePart(std::optional<int> id);

    // Search.
    const QString& query() const { return m_query; }
    void setQuery(const QString& query);  // searches at once
    bool showsSearch() const { return m_showsSearch; }
    void setShowsSearch(bool shows);
    const std::vector<ScrivelDoctrineSearchMatch>& searchMatches() const { return m_matches; }
    int matchIndex() const { return m_matchIndex; }
    void moveSearch(int step);
    // "3 / 12", or "0개" without matches.
    QString counterText() const;

    // Scroll requests: a heading of the displayed section, or the current match.
    const std::optional<ScrivelDoctrineJumpRequest>& jump() const { return m_jump; }
    void navigate(const ScrivelDoctrineHeading& heading);

    // Reading font and size, kept in the user defaults (the settings window writes the same keys).
    QString fontName() const;
    void setFontName(const QString& name);
    std::optional<double> storedTextSize() const;
    void setTextSize(double size);
    // 17 when the stored size is not a number, else clamped to 14...32; never written back.
    double effectiveTextSize() const;
    QString textSizeLabel() const;  // "17pt"

    // Memo keywords.
    bool showsMemos() const { return m_showsMemos; }
    void setShowsMemos(bool shows);
    const QStringList& memoKeywords() const { return m_memoKeywords; }
    const std::optional<QString>& selectedKeyword() const { return m_selectedKeyword; }
    const std::optional<ScrivelOfficialDoctrineSection>& keywordCollection() const { return m_keywordCollection; }
    void showKeyword(const QString& keyword);
    const QString& memoDraft() const { return m_memoDraft; }
    void setMemoDraft(const QString& draft);
    bool canAddMemo() const;
    bool isAddingMemo() const { return m_isAddingMemo; }
    void toggleAddingMemo();
    void cancelAddingMemo();
    void addMemo();
    void removeMemo(const QString& keyword);
    bool isEditingMemos() const { return m_isEditingMemos; }
    void toggleEditingMemos();
    // Dragging: only in edit mode a drag records its keyword; entering another button moves
    // the dragged keyword to that button's place and saves at once.
    const std::optional<QString>& draggedMemo() const { return m_draggedMemo; }
    bool beginMemoDrag(const QString& keyword);
    void memoDragEntered(const QString& target);
    bool performMemoDrop();
    void saveMemoKeywords();
    // Reads the stored list back (the screen calls it each time it is shown).
    void restoreMemoKeywords();

    void reload();

signals:
    // The part list, the displayed section or the keyword state changed.
    void displayChanged();
    void searchChanged();
    void jumpChanged();
    void readingStyleChanged();
    void memosChanged();
    void libraryChanged();

private:
    void refreshSearch();
    void showCurrentMatch();
    void leaveCollection();
    void setJump(std::optional<ScrivelDoctrineJumpRequest> jump);
    const ScrivelDoctrineSearchIndex& searchIndex();

    ScrivelOfficialDoctrineLibrary& m_library;
    UserDefaults& m_defaults;
    QString m_query;
    bool m_showsSearch = false;
    bool m_showsMemos = false;
    std::optional<QString> m_selectedKeyword;
    std::optional<ScrivelOfficialDoctrineSection> m_keywordCollection;
    std::vector<ScrivelDoctrineSearchMatch> m_matches;
    int m_matchIndex = 0;
    std::optional<ScrivelDoctrineJumpRequest> m_jump;
    QStringList m_memoKeywords;
    QString m_memoDraft;
    bool m_isAddingMemo = false;
    bool m_isEditingMemos = false;
    std::optional<QString> m_draggedMemo;
    // Every collection gets an id of its own, so the text view never keeps an older
    // collection's text under a new title.
    int m_nextCollectionID = -1;
    std::unique_ptr<ScrivelDoctrineSearchIndex> m_index;
};

}  // namespace qm
