/*
 * Fetches the text of one material kind from the model's inputs and the data service, and reports
 * missing input or unprepared data by throwing SermonLookupError. Corwell text comes straight from
 * the model and needs no service; the other kinds need a service that is prepared for the current
 * translation. Bible input may hold several references, which are rendered one at a time and
 * merged into one result.
 */
#include "sermon-assistant/SermonMaterialLookup.h"

#include "sermon-data/SermonDataService.h"
#include <QRegularExpression>
#include <algorithm>

namespace qm {
namespace {

// An empty string counts as blank too, since the loop then finds nothing to reject.
bool isBlank(const QString& s) {
    for (QChar c : s)
        if (!c.isSpace()) return false;
    return true;
}

}  // namespace

QString SermonMaterialLookup::sermonMaterialName(SermonMaterialKind kind) const {
    switch (kind) {
    case SermonMaterialKind::bible: return rawValue(m_context.model.bibleTranslation()) + QStringLiteral(" 성경구절");
    case SermonMaterialKind::responsiveReading: return QStringLiteral("교독문");
    case SermonMaterialKind::hymn: return QStringLiteral("찬송가 가사");
    case SermonMaterialKind::corwell: return QStringLiteral("코웰 설교 인용");
    }
    return {};
}

bool SermonMaterialLookup::isSermonMaterialReady(SermonMaterialKind kind) const {
    const SermonAssistantModel& model = m_context.model;
    if (kind == SermonMaterialKind::corwell) return model.isCorwellQuotationReady();
    if (!m_context.services.dataService) return false;
    return m_context.services.dataService->isPrepared(kind, model.bibleTranslation());
}

RenderedBibleText SermonMaterialLookup::sermonMaterial(SermonMaterialKind kind) const {
    const SermonAssistantModel& model = m_context.model;
    if (kind == SermonMaterialKind::corwell) {
        const QString text = model.corwellQuotationText();
        if (text.isEmpty()) throw SermonLookupError(QStringLiteral("인용할 코웰 설교 본문을 먼저 선택해 주세요."));
        return {text, {}, {}, false};
    }
    SermonDataService& service = m_context.requireService();
    // Tested here as well as in isSermonMaterialReady, because previewSermonMaterial calls this
    // without asking first.
    if (!service.isPrepared(kind, model.bibleTranslation()))
        throw SermonLookupError(QStringLiteral("설교 자료를 준비하고 있습니다. 잠시 후 다시 시도해 주세요."));
    if (kind == SermonMaterialKind::responsiveReading) {
        if (isBlank(model.responsiveReadingInput())) throw SermonLookupError(QStringLiteral("교독문 번호를 입력하세요."));
        return {service.responsiveReadingText(model.responsiveReadingInput()), {}, {}, false};
    }
    if (kind == SermonMaterialKind::hymn) {
        if (isBlank(model.hymnInput())) throw SermonLookupError(QStringLiteral("찬송가 번호를 입력하세요."));
        return {service.hymnText(model.hymnInput()), {}, {}, false};
    }

    QStringList lines;
    // \R matches a CRLF pair as one break; blank lines are dropped below in either case.
    for (const QString& piece : model.bibleReferenceInput().split(QRegularExpression(QStringLiteral("\\R")))) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty()) lines << trimmed;
    }
    if (lines.isEmpty()) throw SermonLookupError(QStringLiteral("성경구절을 입력하세요."));
    RenderedBibleText out;
    for (const QString& line : lines) {
        if (!out.text.isEmpty()) out.text += QStringLiteral("\n\n");
        // Taken after the separator is added, because the ranges of a part count from its own
        // start. If the first part has 10 characters, the second starts at 12, and its range at 0
        // becomes 12.
        const qsizetype offset = out.text.size();
        const RenderedBibleText part = service.renderedBibleText(
            line, model.bibleTranslation(), model.bibleReferenceDisplayStyle(), model.bibleReferenceIncludesTranslation(),
            model.bibleBodyLayout(), model.bibleContinuousTextShowsVerseNumbers(), model.bibleContinuousVerseNumberStyle());
        out.text += part.text;
        for (TextRange r : part.verseNumberRanges) out.verseNumberRanges.push_back({r.location + offset, r.length});
        out.qualityNotices.insert(out.qualityNotices.end(), part.qualityNotices.begin(), part.qualityNotices.end());
        out.containsBibleBodyText = out.containsBibleBodyText || part.containsBibleBodyText;
    }
    std::vector<BibleContentQualityNotice> unique;
    for (const auto& n : out.qualityNotices)
        if (std::find(unique.begin(), unique.end(), n) == unique.end()) unique.push_back(n);
    // Sorting by id gives an order that does not depend on which reference came first; unequal
    // notices sharing an id keep the order in which they were found.
    std::stable_sort(unique.begin(), unique.end(), [](const auto& a, const auto& b) { return a.id() < b.id(); });
    out.qualityNotices = std::move(unique);
    return out;
}

}  // namespace qm
