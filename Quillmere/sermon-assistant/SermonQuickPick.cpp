/*
 * Turns picks of books, chapters, verses, readings and hymns into the same text inputs that typing
 * fills, and works out what the pickers list. The selection is kept in the model, and the lists
 * are computed afresh from it and from the loaded data on request. Bible picks rewrite the
 * reference input without showing a preview, while picking a reading or hymn number writes the
 * input and then calls the preview function. Changing the testament, category or book clears the
 * chapters and verses chosen under the old one.
 */
#include "sermon-assistant/SermonQuickPick.h"

#include "sermon-data/SermonDataService.h"

#include <algorithm>

namespace qm {
namespace {

// These names serve as keys: they are compared exactly with the loaded book names and with the
// selected book id.
const QString kSirach = QStringLiteral("집회서");
const QString kSirachPrologue = QStringLiteral("집회서 서문");

// Decides both the book label and the English form of the reference text, so the two change
// together.
bool usesShortNames(BibleTranslation t) {
    return t == BibleTranslation::niv || t == BibleTranslation::kjv || t == BibleTranslation::nlt;
}

// Used for testaments other than the apocrypha, whose rows have a fixed width in
// bibleQuickBookRows.
int rowCount(std::optional<BibleQuickBookCategory> category) {
    if (!category) return 1;
    switch (*category) {
    case BibleQuickBookCategory::oldHistory:
    case BibleQuickBookCategory::minorProphets:
    case BibleQuickBookCategory::paulineLetters:
    case BibleQuickBookCategory::generalLetters: return 2;
    default: return 1;
    }
}

// Digits of an input read as one decimal number ("12-3" reads as 123).
std::optional<int64_t> inputNumber(const QString& input) {
    QString digits;
    for (QChar c : input)
        if (c.isNumber()) digits += c;
    if (digits.isEmpty()) return std::nullopt;
    bool ok = false;
    const qlonglong n = digits.toLongLong(&ok);
    // A digit run too long for 64 bits gives no number, so it matches no button.
    if (!ok) return std::nullopt;
    return n;
}

// Shown for the plain book and the TH book alike, since the text explains how the two differ.
QString belNotice() {
    return QStringLiteral(
        "벨과 용은 수산나서와 함께 그리스어 다니엘서에 추가되어 전해진 본문입니다. 개신교에서는 외경으로 분류하고, "
        "가톨릭과 정교회에서는 정경으로 받아들입니다. 개신교 성경의 다니엘서는 12장까지이지만, 가톨릭 성경에서는 "
        "수산나 이야기를 다니엘서 13장으로, 벨과 용 이야기를 14장으로 수록하고 있습니다. "
        "이 자료의 벨과 용은 고대 그리스어 역본(OG)의 본문이고, 벨과 용(TH)은 테오도티온 계열의 본문입니다.");
}

QString susannaNotice() {
    return QStringLiteral(
        "수산나서는 히브리어 다니엘서에는 없으며, 그리스어 다니엘서에 추가되어 전해진 본문입니다. 개신교에서는 "
        "외경으로 분류하고, 가톨릭과 정교회에서는 정경으로 받아들입니다. 개신교 성경의 다니엘서는 12장까지이지만, "
        "가톨릭 성경에서는 수산나 이야기를 다니엘서 13장으로 수록하고 있습니다. 이어지는 14장에는 벨과 용 이야기가 "
        "수록되어 있습니다. 이 자료의 수산나는 고대 그리스어 역본(OG)의 본문이고, 수산나(TH)는 테오도티온 계열의 "
        "본문입니다.");
}

// Belongs to the TH book; plain Daniel gets no notice.
QString danielTheodotionNotice() {
    return QStringLiteral(
        "다니엘(TH)은 다니엘서의 첫 그리스어 번역 이후에 전해진 테오도티온 계열의 그리스어 본문입니다. "
        "이 자료의 다니엘과 다니엘(TH)은 모두 12장 424절 체계를 사용하며, 같은 장·절에서 본문이 완전히 일치하는 것은 "
        "30절입니다.");
}

}  // namespace

// The service and the preview function may both be null: the list methods then return nothing, and
// a pick just fills the input.
SermonQuickPick::SermonQuickPick(SermonAssistantModel& model, std::shared_ptr<SermonDataService> service,
                                 PreviewFunction preview)
    : m_model(model), m_service(std::move(service)), m_preview(std::move(preview)) {}

// Keeps the current testament if the translation offers it; otherwise takes the first one offered,
// or the Old Testament when the list is empty.
BibleTestament SermonQuickPick::offeredTestament(BibleTranslation translation, BibleTestament current) {
    const auto offered = quickPickerTestaments(translation);
    if (std::find(offered.begin(), offered.end(), current) != offered.end()) return current;
    return offered.empty() ? BibleTestament::oldTestament : offered.front();
}

// --- Bible books -------------------------------------------------------------------------

std::optional<BibleQuickBook> SermonQuickPick::bookNamed(const QString& name) const {
    for (const BibleQuickBook& b : m_model.bibleQuickBooks())
        if (b.name == name) return b;
    return std::nullopt;
}

// The stored id is a book name. If no loaded book has that name, the result is the same as having
// no selection.
std::optional<BibleQuickBook> SermonQuickPick::selectedBibleQuickBook() const {
    const auto& id = m_model.selectedBibleQuickBookID();
    return id ? bookNamed(*id) : std::nullopt;
}

// Gives the book whose chapters are to be listed. For the prologue that is the main book, so both
// share one chapter list.
std::optional<BibleQuickBook> SermonQuickPick::selectedBibleQuickChapterBook() const {
    auto book = selectedBibleQuickBook();
    // The prologue counts as such only while the main book is loaded too.
    if (book && book->name == kSirachPrologue)
        if (auto main = bookNamed(kSirach)) return main;
    return book;
}

// Found whether the main book or its prologue is selected, because both lead to the main book
// above. If the prologue is loaded alone, it stands as its own chapter book and the result is
// none.
std::optional<BibleQuickBook> SermonQuickPick::selectedBibleQuickPrologueBook() const {
    const auto chapterBook = selectedBibleQuickChapterBook();
    if (!chapterBook || chapterBook->name != kSirach) return std::nullopt;
    return bookNamed(kSirachPrologue);
}

bool SermonQuickPick::isBibleQuickPrologueSelected() const {
    const auto prologue = selectedBibleQuickPrologueBook();
    return prologue && m_model.selectedBibleQuickBookID() == prologue->name;
}

bool SermonQuickPick::isBibleQuickBookSelected(const BibleQuickBook& book) const {
    const auto selected = selectedBibleQuickBook();
    if (!selected) return false;
    // visibleBibleQuickBooks hides the prologue while the main book is loaded, so the main book is
    // marked as selected in its place.
    if (isBibleQuickPrologueSelected()) return book.name == kSirach;
    return book.name == selected->name;
}

QString SermonQuickPick::bibleQuickBookDisplayName(const BibleQuickBook& book) const {
    const BibleTranslation t = m_model.bibleTranslation();
    // Changes the label but not the key: selection still goes by book.name. This label also ends
    // up in the reference input for translations without short names.
    if (t == BibleTranslation::lxx && book.name == QStringLiteral("에스드라1서")) return QStringLiteral("제3에스드라");
    if (usesShortNames(t)) return book.shortName;
    return book.name;
}

// Shows the book's usual name under the replaced label, so its condition must stay the same as in
// bibleQuickBookDisplayName.
std::optional<QString> SermonQuickPick::bibleQuickBookSubtitle(const BibleQuickBook& book) const {
    if (m_model.bibleTranslation() == BibleTranslation::lxx && book.name == QStringLiteral("에스드라1서"))
        return QStringLiteral("(에스드라1서)");
    return std::nullopt;
}

std::optional<QString> SermonQuickPick::selectedBibleQuickBookNotice() const {
    const auto book = selectedBibleQuickBook();
    if (!book) return std::nullopt;
    QString name = book->name;
    // Spaces are removed so that a name matches with or without them; the names compared below
    // must therefore be written without spaces.
    name.remove(u' ');
    if (name == u"벨과용" || name == u"벨과용TH") return belNotice();
    if (name == u"솔로몬의시편")
        return QStringLiteral(
            "솔로몬의 시편은 정경 성경에 포함되지 않으며, 기원전 1세기경 유대교에서 쓰인 18편의 시 모음집인 외경·위경입니다. "
            "주로 바리사이파와 관련된 문헌으로 여겨집니다. 구약 시편 72편이나 127편의 표제에 나오는 ‘솔로몬의 시’와는 다른 "
            "문헌입니다.");
    if (name == u"수산나" || name == u"수산나TH") return susannaNotice();
    if (name == u"다니엘TH") return danielTheodotionNotice();
    if (name == u"토빗" || name == u"토빗S") {
        // The notice compares Greek texts of the book, so it is limited to the Septuagint.
        if (m_model.bibleTranslation() != BibleTranslation::lxx) return std::nullopt;
        return QStringLiteral(
            "토빗서는 바티칸 사본과 알렉산드리아 사본 등에 보존된 비교적 짧은 그리스어 본문입니다. 토빗(S)는 시나이 "
            "사본(Codex Sinaiticus)의 본문으로 비교적 길고 내용이 자세합니다. 쿰란에서 발견된 아람어·히브리어 단편은 "
            "대체로 긴 토빗(S) 본문과 가까운 것으로 평가됩니다.");
    }
    if (name == u"예레미야의편지" || name == u"예레미아의편지")
        return QStringLiteral(
            "예레미아의 편지는 히브리 성경 전통에서는 외경으로 분류됩니다. 가톨릭 성경에는 바룩서의 부록으로 수록되어 "
            "있으며, 정교회 성경에서는 바룩서와 독립된 문헌으로 수록됩니다.");
    // Several naming styles for the same books are listed because the match is exact.
    static const QStringList maccabees{
        "마카베오1서", "마카베오2서", "마카베오3서", "마카베오4서", "마카베오기1서", "마카베오기2서",
        "마카베오기3서", "마카베오기4서", "마카베오상", "마카베오하"};
    if (maccabees.contains(name))
        return QStringLiteral(
            "마카베오기 1~4서는 기원전 2세기부터 기원후 2세기 사이에 기록된 문헌입니다. 가톨릭에서는 1~2서를 "
            "제2경전(정경)으로 인정하며, 3~4서는 정경에 포함하지 않습니다.");
    return std::nullopt;
}

std::vector<BibleQuickBook> SermonQuickPick::visibleBibleQuickBooks() const {
    // The prologue is left out only while the main book is loaded; without it, hiding the prologue
    // would leave no way to pick it.
    const bool prologueCounts = bookNamed(kSirach).has_value();
    const auto category = m_model.selectedBibleQuickCategory();
    std::vector<BibleQuickBook> out;
    for (const BibleQuickBook& b : m_model.bibleQuickBooks()) {
        if (b.testament != m_model.selectedBibleQuickTestament()) continue;
        if (category && !containsOrder(*category, b.order)) continue;
        if (prologueCounts && b.name == kSirachPrologue) continue;
        out.push_back(b);
    }
    return out;
}

// A category is listed only if a loaded book falls into it, so picking one does not lead to an
// empty list. The order follows the enum.
std::vector<BibleQuickBookCategory> SermonQuickPick::bibleQuickCategories() const {
    std::vector<BibleQuickBookCategory> out;
    for (BibleQuickBookCategory c : EnumCases<BibleQuickBookCategory>::all) {
        if (testament(c) != m_model.selectedBibleQuickTestament()) continue;
        const auto& books = m_model.bibleQuickBooks();
        if (std::any_of(books.begin(), books.end(), [&](const BibleQuickBook& b) { return containsOrder(c, b.order); }))
            out.push_back(c);
    }
    return out;
}

std::vector<std::vector<BibleQuickBook>> SermonQuickPick::bibleQuickBookRows() const {
    const auto books = visibleBibleQuickBooks();
    if (books.empty()) return {};
    size_t perRow = 6;
    if (m_model.selectedBibleQuickTestament() != BibleTestament::apocrypha) {
        const size_t rows = size_t(rowCount(m_model.selectedBibleQuickCategory()));
        // Rounds up so that the books fit the wanted number of rows: 17 books in 2 rows give 9,
        // then 8. As the list is not empty, the result is at least 1 and the loop below advances.
        perRow = (books.size() + rows - 1) / rows;
    }
    std::vector<std::vector<BibleQuickBook>> out;
    for (size_t i = 0; i < books.size(); i += perRow)
        out.emplace_back(books.begin() + i, books.begin() + std::min(books.size(), i + perRow));
    return out;
}

// With clearInput false the reference text stays, and just the picked book, chapters and verses
// are dropped.
void SermonQuickPick::resetBibleQuickSelection(bool clearInput) {
    m_model.setSelectedBibleQuickBookID(std::nullopt);
    m_model.setSelectedBibleQuickChapters({});
    m_model.setSelectedBibleQuickVerseRanges({});
    if (clearInput) m_model.setBibleReferenceInput(QString());
}

void SermonQuickPick::selectBibleQuickTestament(BibleTestament t) {
    // Picking the current testament again must not wipe the selection and the input.
    if (m_model.selectedBibleQuickTestament() == t) return;
    m_model.setSelectedBibleQuickTestament(t);
    m_model.setSelectedBibleQuickCategory(firstCategory(t));
    resetBibleQuickSelection(true);
}

void SermonQuickPick::selectBibleQuickCategory(BibleQuickBookCategory c) {
    if (m_model.selectedBibleQuickCategory() == c) return;
    m_model.setSelectedBibleQuickCategory(c);
    resetBibleQuickSelection(true);
}

void SermonQuickPick::selectBibleQuickBook(const BibleQuickBook& book) {
    // The input stays empty until a chapter is picked, as a book alone makes no reference here.
    m_model.setSelectedBibleQuickBookID(book.name);
    m_model.setSelectedBibleQuickChapters({});
    m_model.setSelectedBibleQuickVerseRanges({});
    m_model.setBibleReferenceInput(QString());
}

void SermonQuickPick::selectBibleQuickChapter(int64_t c) {
    // Chapters belong to the main book, so a chapter picked from the prologue switches books
    // first. This must come before the chapters are read below, because selectBibleQuickBook
    // clears them.
    if (isBibleQuickPrologueSelected())
        if (auto main = bookNamed(kSirach)) selectBibleQuickBook(*main);
    std::set<int64_t> chapters = m_model.selectedBibleQuickChapters();
    // The chapters stay one unbroken run. A pick outside extends it, a pick at either end trims
    // it, and a pick inside reduces it to that chapter. Picking 3 then 6 gives 3 to 6, 6 again
    // leaves 3 to 5, and 4 then leaves 4 alone; 4 once more empties the selection.
    if (chapters.count(c)) {
        if (chapters.size() == 1 || c == *chapters.begin() || c == *chapters.rbegin()) chapters.erase(c);
        else chapters = {c};
    } else if (chapters.empty()) {
        chapters = {c};
    } else {
        const int64_t low = std::min(c, *chapters.begin());
        const int64_t high = std::max(c, *chapters.rbegin());
        chapters.clear();
        for (int64_t i = low; i <= high; ++i) chapters.insert(i);
    }
    // Verse ranges survive only while at most one chapter is selected, since a reference over
    // several chapters has no verse part. Extending chapter 3 to 4 drops its verses, and trimming
    // back to 3 does not restore them.
    SermonVerseRangeMap ranges;
    if (chapters.size() < 2)
        for (const auto& [chapter, range] : m_model.selectedBibleQuickVerseRanges())
            if (chapters.count(chapter)) ranges[chapter] = range;
    m_model.setSelectedBibleQuickChapters(chapters);
    m_model.setSelectedBibleQuickVerseRanges(ranges);
    updateBibleReferenceFromQuickSelection();
}

// Keeps one closed range per chapter. Picking 5, 9 and 3 gives 5 to 5, 5 to 9 and 3 to 9; 7 then
// reduces it to 7 alone, and 7 again removes it. Unlike with chapters, picking an end such as 3
// collapses the range to that verse instead of trimming it.
void SermonQuickPick::selectBibleQuickVerse(int64_t v, int64_t chapter) {
    SermonVerseRangeMap ranges = m_model.selectedBibleQuickVerseRanges();
    auto it = ranges.find(chapter);
    if (it == ranges.end()) {
        ranges[chapter] = {v, v};
    } else {
        ClosedVerseRange& r = it->second;
        // Erasing leaves r dangling, so nothing after this branch may use it.
        if (r.lower == v && r.upper == v) ranges.erase(it);
        else if (v < r.lower) r.lower = v;
        else if (v > r.upper) r.upper = v;
        else r = {v, v};
    }
    m_model.setSelectedBibleQuickVerseRanges(ranges);
    updateBibleReferenceFromQuickSelection();
}

void SermonQuickPick::updateBibleReferenceFromQuickSelection() {
    const auto book = selectedBibleQuickBook();
    // Without a known book the input is left as it is, so typed text is not overwritten.
    if (!book) return;
    const std::set<int64_t>& chapters = m_model.selectedBibleQuickChapters();
    const bool english = usesShortNames(m_model.bibleTranslation());
    const QString name = english ? book->shortName : bibleQuickBookDisplayName(*book);
    const auto n = [](int64_t v) { return QString::number(v); };
    QString text;
    // One chapter may carry verses: 3 with verses 16 to 18 becomes "3:16-18" after an English name
    // and "3장 16절 ~ 18절" after a Korean one. With no chapters the text stays empty, so unpicking
    // the last one clears the input.
    if (chapters.size() == 1) {
        const int64_t c = *chapters.begin();
        const auto& ranges = m_model.selectedBibleQuickVerseRanges();
        const auto r = ranges.find(c);
        if (r == ranges.end()) {
            text = english ? name + " " + n(c) : name + " " + n(c) + "장";
        } else if (english) {
            text = name + " " + n(c) + ":" + n(r->second.lower);
            if (r->second.upper != r->second.lower) text += "-" + n(r->second.upper);
        } else if (r->second.upper == r->second.lower) {
            text = name + " " + n(c) + "장 " + n(r->second.lower) + "절";
        } else {
            text = name + " " + n(c) + "장 " + n(r->second.lower) + "절 ~ " + n(r->second.upper) + "절";
        }
    } else if (chapters.size() > 1) {
        // Naming just the first and last chapter is enough because selectBibleQuickChapter keeps
        // the run unbroken.
        const int64_t a = *chapters.begin(), b = *chapters.rbegin();
        text = english ? name + " " + n(a) + "-" + n(b) : name + " " + n(a) + "장 ~ " + n(b) + "장";
    }
    m_model.setBibleReferenceInput(text);
}

// --- Responsive readings -------------------------------------------------------------------

std::vector<ResponsiveReadingOption> SermonQuickPick::loadedReadings() const {
    // Data that is not ready gives an empty list and no error, so the picker can ask at any time
    // during loading.
    if (!m_service || !m_service->isPrepared(SermonMaterialKind::responsiveReading, m_model.bibleTranslation()))
        return {};
    auto options = m_service->responsiveReadingOptions();
    // responsiveReadingQuickRangeEnd relies on this order when it takes the last entry as the
    // highest number.
    std::stable_sort(options.begin(), options.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    return options;
}

std::vector<int64_t> SermonQuickPick::responsiveReadingQuickRangeStarts() const {
    // A start is offered if some reading has that number or a higher one. With 95 as the highest,
    // the starts are 1, 31, 61 and 88.
    const auto readings = loadedReadings();
    std::vector<int64_t> out;
    for (int64_t start : {1, 31, 61, 88, 121})
        if (std::any_of(readings.begin(), readings.end(), [&](const auto& r) { return r.number >= start; }))
            out.push_back(start);
    return out;
}

// The fixed ends lie one below the next start. The range from 121 is open and runs to the highest
// loaded number; with nothing loaded it ends at its own start.
int64_t SermonQuickPick::responsiveReadingQuickRangeEnd(int64_t start) const {
    switch (start) {
    case 1: return 30;
    case 31: return 60;
    case 61: return 87;
    case 88: return 120;
    default: {
        const auto readings = loadedReadings();
        return readings.empty() ? start : readings.back().number;
    }
    }
}

std::vector<ResponsiveReadingOption> SermonQuickPick::visibleResponsiveReadingQuickOptions() const {
    const int64_t start = m_model.selectedResponsiveReadingQuickRangeStart();
    const int64_t end = responsiveReadingQuickRangeEnd(start);
    std::vector<ResponsiveReadingOption> out;
    for (const auto& r : loadedReadings())
        if (r.number >= start && r.number <= end) out.push_back(r);
    return out;
}

bool SermonQuickPick::isResponsiveReadingQuickNumberSelected(int64_t number) const {
    // Compares the number found in the input, so typing 7 marks the same button as picking it. An
    // input without digits matches nothing.
    return inputNumber(m_model.responsiveReadingInput()) == number;
}

void SermonQuickPick::selectResponsiveReadingQuickNumber(int64_t number, std::optional<QUuid> measurementRenderID) {
    // The input must be set before the preview is called, because the lookup behind it reads the
    // number from the model.
    m_model.setResponsiveReadingInput(QStringLiteral("교독문 ") + QString::number(number) + QStringLiteral("번"));
    if (m_preview) m_preview(SermonMaterialKind::responsiveReading, measurementRenderID);
}

// --- Hymns ---------------------------------------------------------------------------------

std::vector<HymnOption> SermonQuickPick::loadedHymns() const {
    if (!m_service || !m_service->isPrepared(SermonMaterialKind::hymn, m_model.bibleTranslation())) return {};
    auto options = m_service->hymnOptions();
    std::stable_sort(options.begin(), options.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    return options;
}

// A category appears once at least one loaded hymn lies within its bounds, both ends included.
std::vector<HymnCategoryDefinition> SermonQuickPick::hymnCategories() const {
    const auto hymns = loadedHymns();
    std::vector<HymnCategoryDefinition> out;
    for (const auto& c : HymnCategoryDefinition::catalog())
        if (std::any_of(hymns.begin(), hymns.end(), [&](const HymnOption& h) { return h.number >= c.start && h.number <= c.end; }))
            out.push_back(c);
    return out;
}

// A stored start that matches no listed category falls back to the first one, so there is a
// selection whenever the list is not empty.
std::optional<HymnCategoryDefinition> SermonQuickPick::selectedHymnCategory() const {
    const auto categories = hymnCategories();
    for (const auto& c : categories)
        if (c.start == m_model.selectedHymnCategoryStart()) return c;
    if (categories.empty()) return std::nullopt;
    return categories.front();
}

// A topic start left from another category falls back in the same way, to the first topic of the
// current one. A category without topics gives none.
std::optional<HymnTopic> SermonQuickPick::selectedHymnTopic() const {
    const auto category = selectedHymnCategory();
    if (!category || category->topics.empty()) return std::nullopt;
    for (const auto& t : category->topics)
        if (t.start == m_model.selectedHymnTopicStart()) return t;
    return category->topics.front();
}

std::vector<HymnOption> SermonQuickPick::visibleHymnQuickOptions() const {
    const auto category = selectedHymnCategory();
    if (!category) return {};
    const auto topic = selectedHymnTopic();
    // The topic's bounds replace those of the category when there is one; otherwise the whole
    // category is shown.
    const int64_t start = topic ? topic->start : category->start;
    const int64_t end = topic ? topic->end : category->end;
    std::vector<HymnOption> out;
    for (const auto& h : loadedHymns())
        if (h.number >= start && h.number <= end) out.push_back(h);
    return out;
}

void SermonQuickPick::selectHymnCategory(const HymnCategoryDefinition& category) {
    m_model.setSelectedHymnCategoryStart(category.start);
    // Set together with the category, so the new category opens at its first topic. Without topics
    // its own start is stored, and selectedHymnTopic ignores it.
    m_model.setSelectedHymnTopicStart(category.topics.empty() ? category.start : category.topics.front().start);
}

bool SermonQuickPick::isHymnQuickNumberSelected(int64_t number) const {
    return inputNumber(m_model.hymnInput()) == number;
}

void SermonQuickPick::selectHymnQuickNumber(int64_t number, std::optional<QUuid> measurementRenderID) {
    // Written before the preview call for the same reason as with readings. The surrounding words
    // do no harm to isHymnQuickNumberSelected, which reads just the digits.
    m_model.setHymnInput(QStringLiteral("찬송가 ") + QString::number(number) + QStringLiteral("장"));
    if (m_preview) m_preview(SermonMaterialKind::hymn, measurementRenderID);
}

}  // namespace qm
