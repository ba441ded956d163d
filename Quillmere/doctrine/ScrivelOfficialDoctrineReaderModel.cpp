/*
 * Keeps the state of a doctrine reader and turns user actions into changes of that state, followed
 * by signals that tell views to read it again. What is displayed is either the part selected in
 * the library or a memo keyword's collection, and the collection wins while it exists. A search
 * drops the collection, finds matches through an index built on demand, then selects the match's
 * part in the library and issues a jump to its range. Memo keywords begin as the built-in list,
 * and restoreMemoKeywords has to be called before the stored one is used.
 */
#include "doctrine/ScrivelOfficialDoctrineReaderModel.h"

#include "doctrine/DoctrineTextLines.h"
#include "doctrine/ScrivelDoctrineMemoKeywords.h"
#include "doctrine/ScrivelDoctrineSearchIndex.h"
#include "doctrine/ScrivelOfficialDoctrineLibrary.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace Memo = ScrivelDoctrineMemoKeywords;

// Both references are kept, not copied, so the library and the defaults must outlive the model.
ScrivelOfficialDoctrineReaderModel::ScrivelOfficialDoctrineReaderModel(ScrivelOfficialDoctrineLibrary& library,
                                                                       UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_library(library), m_defaults(defaults), m_memoKeywords(Memo::defaults()) {
    // Style changes are announced from the defaults' own signal. That is why setFontName and
    // setTextSize emit nothing themselves, and why a write to these keys from elsewhere reaches
    // the views too.
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(fontNameKey) || key == QLatin1String(textSizeKey)) emit readingStyleChanged();
    });
    // The local name hides the signal of the same name, so the call inside needs this->.
    const auto libraryChanged = [this] { emit this->libraryChanged(); };
    connect(&m_library, &ScrivelOfficialDoctrineLibrary::sectionsChanged, this, [this] {
        m_index.reset();  // a reload may reuse the old text's address
        emit this->libraryChanged();
    });
    connect(&m_library, &ScrivelOfficialDoctrineLibrary::noticeChanged, this, libraryChanged);
    connect(&m_library, &ScrivelOfficialDoctrineLibrary::selectedArticleIDChanged, this, [this] { emit displayChanged(); });
}

// Defined here because the header only forward-declares the search index, and unique_ptr needs the
// complete type to delete it.
ScrivelOfficialDoctrineReaderModel::~ScrivelOfficialDoctrineReaderModel() = default;

const ScrivelOfficialDoctrineSection* ScrivelOfficialDoctrineReaderModel::selectedPart() const {
    const auto& sections = m_library.sections();
    if (sections.empty()) return nullptr;
    if (const auto id = m_library.selectedArticleID())
        for (const auto& s : sections)
            if (s.id == *id) return &s;
    return &sections.front();
}

// The pointer leads into the collection or the library's list, and either can be replaced, so ask
// again after a change instead of keeping it. It is null only when there is neither a collection
// nor a part.
const ScrivelOfficialDoctrineSection* ScrivelOfficialDoctrineReaderModel::displayedSection() const {
    return m_keywordCollection ? &*m_keywordCollection : selectedPart();
}

void ScrivelOfficialDoctrineReaderModel::choosePart(std::optional<int> id) {
    // The collection goes first: setting the selection announces displayChanged, and a listener
    // asking for displayedSection then must already get the part.
    m_selectedKeyword.reset();
    m_keywordCollection.reset();
    m_library.setSelectedArticleID(id);  // announces displayChanged
    emit memosChanged();
}

void ScrivelOfficialDoctrineReaderModel::leaveCollection() {
    // Stays silent when there is nothing to leave, since every search and step passes through
    // here.
    if (!m_selectedKeyword && !m_keywordCollection) return;
    m_selectedKeyword.reset();
    m_keywordCollection.reset();
    emit memosChanged();
    emit displayChanged();
}

// Search

void ScrivelOfficialDoctrineReaderModel::setShowsSearch(bool shows) {
    m_showsSearch = shows;
    emit searchChanged();
}

void ScrivelOfficialDoctrineReaderModel::setQuery(const QString& query) {
    m_query = query;
    refreshSearch();
}

const ScrivelDoctrineSearchIndex& ScrivelOfficialDoctrineReaderModel::searchIndex() {
    // Built at the first search and reused for later ones until sectionsChanged drops it.
    if (!m_index) m_index = std::make_unique<ScrivelDoctrineSearchIndex>(m_library.sections());
    return *m_index;
}

void ScrivelOfficialDoctrineReaderModel::refreshSearch() {
    // Only the search term is trimmed; m_query keeps the text as typed.
    const QString term = doctrine_text::trimWhitespaceAndNewlines(m_query);
    if (term.isEmpty()) {
        // Only the matches go: the part, a memo collection and the last jump stay.
        m_matches.clear();
        m_matchIndex = 0;
        emit searchChanged();
        return;
    }
    // A collection left in place would still be the displayed section, while the jump below names
    // a part of the library.
    leaveCollection();
    m_matches = searchIndex().search(term);
    m_matchIndex = 0;
    // Start at the first match inside the selected part so that typing does not pull the reader
    // elsewhere. With matches in parts 1, 1, 3, 3 and part 3 selected, the index becomes 2 and the
    // counter reads "3 / 4". Without a match there, index 0 stays.
    if (const auto selected = m_library.selectedArticleID())
        for (size_t i = 0; i < m_matches.size(); ++i)
            if (m_matches[i].sectionID == *selected) {
                m_matchIndex = int(i);
                break;
            }
    emit searchChanged();
    showCurrentMatch();
}

void ScrivelOfficialDoctrineReaderModel::moveSearch(int step) {
    if (m_matches.empty()) return;
    const int count = int(m_matches.size());
    leaveCollection();
    // Wraps both ways. The remainder of a negative number is negative in C++, hence the added
    // count: index 0, step -1 and count 5 give -1, then 4, the last match.
    m_matchIndex = ((m_matchIndex + step) % count + count) % count;
    emit searchChanged();
    showCurrentMatch();
}

void ScrivelOfficialDoctrineReaderModel::showCurrentMatch() {
    // Also covers a search that found nothing, where index 0 is already past the end.
    if (m_matchIndex < 0 || size_t(m_matchIndex) >= m_matches.size()) return;
    const auto& match = m_matches[size_t(m_matchIndex)];
    // Select the part before asking for the jump, so that the range refers to the text on display
    // when jumpChanged arrives.
    m_library.setSelectedArticleID(match.sectionID);
    setJump(ScrivelDoctrineJumpRequest::make(match.sectionID, match.range));
}

QString ScrivelOfficialDoctrineReaderModel::counterText() const {
    if (m_matches.empty()) return QStringLiteral(u"0개");
    return QStringLiteral("%1 / %2").arg(m_matchIndex + 1).arg(m_matches.size());
}

void ScrivelOfficialDoctrineReaderModel::setJump(std::optional<ScrivelDoctrineJumpRequest> jump) {
    m_jump = std::move(jump);
    emit jumpChanged();
}

void ScrivelOfficialDoctrineReaderModel::navigate(const ScrivelDoctrineHeading& heading) {
    const auto* shown = displayedSection();
    if (!shown) return;
    // Taking the id from the displayed section lets headings inside a keyword collection work as
    // well as those of a part.
    setJump(ScrivelDoctrineJumpRequest::make(shown->id, heading.range));
}

// Reading style

QString ScrivelOfficialDoctrineReaderModel::fontName() const {
    return m_defaults.stringValue(QLatin1String(fontNameKey)).value_or(QString());
}

void ScrivelOfficialDoctrineReaderModel::setFontName(const QString& name) {
    m_defaults.set(QLatin1String(fontNameKey), PlistValue(name));
}

std::optional<double> ScrivelOfficialDoctrineReaderModel::storedTextSize() const {
    return m_defaults.realValue(QLatin1String(textSizeKey));
}

void ScrivelOfficialDoctrineReaderModel::setTextSize(double size) {
    m_defaults.set(QLatin1String(textSizeKey), PlistValue(size));
}

double ScrivelOfficialDoctrineReaderModel::effectiveTextSize() const {
    const double stored = storedTextSize().value_or(defaultTextSize);
    // clamp would pass NaN through unchanged and turn infinity into the maximum; both become the
    // default size instead.
    if (!std::isfinite(stored)) return defaultTextSize;
    return std::clamp(stored, minimumTextSize, maximumTextSize);
}

QString ScrivelOfficialDoctrineReaderModel::textSizeLabel() const {
    // Fractions are cut, not rounded: 17.9 reads "17pt".
    return QString::number(int(std::trunc(effectiveTextSize()))) + QStringLiteral("pt");
}

// Memo keywords

void ScrivelOfficialDoctrineReaderModel::setShowsMemos(bool shows) {
    m_showsMemos = shows;
    emit memosChanged();
}

void ScrivelOfficialDoctrineReaderModel::showKeyword(const QString& keyword) {
    // Search and collection exclude each other, so the search is emptied here just as a search
    // drops the collection. The library's selection is untouched and shows again once the
    // collection is left.
    m_query.clear();
    m_matches.clear();
    m_matchIndex = 0;
    m_selectedKeyword = keyword;
    m_keywordCollection = Memo::collection(m_library.sections(), keyword, m_nextCollectionID--);
    // The old jump holds a range in the previous text. This is also the first signal sent, so the
    // new state has to be complete by now.
    setJump(std::nullopt);
    emit searchChanged();
    emit memosChanged();
    emit displayChanged();
}

void ScrivelOfficialDoctrineReaderModel::setMemoDraft(const QString& draft) {
    m_memoDraft = draft;
    emit memosChanged();
}

bool ScrivelOfficialDoctrineReaderModel::canAddMemo() const {
    return !doctrine_text::trimWhitespaceAndNewlines(m_memoDraft).isEmpty();
}

void ScrivelOfficialDoctrineReaderModel::toggleAddingMemo() {
    m_isAddingMemo = !m_isAddingMemo;
    if (!m_isAddingMemo) m_memoDraft.clear();
    emit memosChanged();
}

void ScrivelOfficialDoctrineReaderModel::cancelAddingMemo() {
    m_memoDraft.clear();
    m_isAddingMemo = false;
    emit memosChanged();
}

void ScrivelOfficialDoctrineReaderModel::addMemo() {
    const QString keyword = doctrine_text::trimWhitespaceAndNewlines(m_memoDraft);
    // A blank or duplicate keyword changes nothing: the draft and the adding mode stay, so the
    // user can correct the text.
    if (keyword.isEmpty() || Memo::contains(m_memoKeywords, keyword)) return;
    m_memoKeywords << keyword;
    saveMemoKeywords();
    m_memoDraft.clear();
    m_isAddingMemo = false;
    emit memosChanged();
}

void ScrivelOfficialDoctrineReaderModel::removeMemo(const QString& keyword) {
    // Runs backwards because removeAt shifts the later entries, which have been checked by then.
    for (qsizetype i = m_memoKeywords.size() - 1; i >= 0; --i)
        if (Memo::equal(m_memoKeywords[i], keyword)) m_memoKeywords.removeAt(i);
    const bool wasShown = m_selectedKeyword && Memo::equal(*m_selectedKeyword, keyword);
    if (wasShown) {
        m_selectedKeyword.reset();
        m_keywordCollection.reset();
    }
    saveMemoKeywords();
    emit memosChanged();
    if (wasShown) emit displayChanged();
}

void ScrivelOfficialDoctrineReaderModel::toggleEditingMemos() {
    m_isEditingMemos = !m_isEditingMemos;
    emit memosChanged();
}

bool ScrivelOfficialDoctrineReaderModel::beginMemoDrag(const QString& keyword) {
    if (!m_isEditingMemos) return false;
    m_draggedMemo = keyword;
    return true;
}

void ScrivelOfficialDoctrineReaderModel::memoDragEntered(const QString& target) {
    if (!m_isEditingMemos || !m_draggedMemo || Memo::equal(*m_draggedMemo, target)) return;
    // Positions are looked up anew on each entry, as earlier moves in the same drag have changed
    // the order.
    const qsizetype from = Memo::indexOf(m_memoKeywords, *m_draggedMemo);
    const qsizetype to = Memo::indexOf(m_memoKeywords, target);
    if (from < 0 || to < 0) return;
    // The dragged keyword ends up at the target's index: in A, B, C, D, dragging A onto C gives B,
    // C, A, D.
    m_memoKeywords.move(from, to);
    saveMemoKeywords();
    emit memosChanged();
}

bool ScrivelOfficialDoctrineReaderModel::performMemoDrop() {
    // The order was already saved on each entry, so a drop only ends the drag.
    m_draggedMemo.reset();
    return m_isEditingMemos;
}

void ScrivelOfficialDoctrineReaderModel::saveMemoKeywords() {
    // The normalized list replaces the one in memory too, so both hold the same entries. If
    // encoding fails, the stored value is left as it was.
    m_memoKeywords = Memo::normalized(m_memoKeywords);
    if (const auto stored = Memo::encode(m_memoKeywords)) m_defaults.set(QLatin1String(memoKeywordsKey), PlistValue(*stored));
}

void ScrivelOfficialDoctrineReaderModel::restoreMemoKeywords() {
    const QString stored = m_defaults.stringValue(QLatin1String(memoKeywordsKey)).value_or(QString());
    const auto decoded = Memo::decode(stored);
    // An undecodable or empty list leaves the current keywords in place.
    if (!decoded) return;
    const QStringList list = Memo::normalized(*decoded);
    if (list.isEmpty()) return;
    m_memoKeywords = list;
    emit memosChanged();
}

void ScrivelOfficialDoctrineReaderModel::reload() { m_library.reload(); }

}  // namespace qm
