// Looking sermon material up, the preview, styled insertion into the host and copying.
#include "sermon-assistant/SermonMaterialActions.h"

#include "sermon-assistant/SermonTextFormatter.h"
#include "sermon-data/HebrewBiblePreviewLayout.h"
#include "sermon-data/SermonDataService.h"

#include <QRegularExpression>
#include <algorithm>

namespace qm {
namespace {

bool isBlank(const QString& s) {
    for (QChar c : s)
        if (!c.isSpace()) return false;
    return true;
}

QString timingKind(SermonMaterialKind kind) {
    switch (kind) {
    case SermonMaterialKind::bible: return QStringLiteral("biblePreview");
    case SermonMaterialKind::responsiveReading: return QStringLiteral("responsiveReadingPreview");
    case SermonMaterialKind::hymn: return QStringLiteral("hymnPreview");
    case SermonMaterialKind::corwell: return QStringLiteral("corwellPreview");
    }
    return {};
}

}  // namespace

SermonMaterialActions::SermonMaterialActions(SermonAssistantModel& model, SermonAssistantServices services)
    : m_model(model),
      m_services(std::move(services)),
      m_quickPick(model, m_services.dataService, [this](SermonMaterialKind kind, std::optional<QUuid> id) {
          previewSermonMaterial(kind, id);
      }) {}

SermonMaterialActions::~SermonMaterialActions() {
    if (m_loadingTask) m_loadingTask->cancel();
}

QString SermonMaterialActions::errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const SermonLookupError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("알 수 없는 오류가 발생했습니다.");
    }
}

void SermonMaterialActions::finishTiming(const QUuid& id, const QString& outcome) {
    if (m_services.finishTiming && !id.isNull()) m_services.finishTiming(id, outcome);
}

SermonDataService& SermonMaterialActions::requireService() const {
    if (!m_services.dataService) throw SermonLookupError(m_services.creationError);
    return *m_services.dataService;
}

QString SermonMaterialActions::sermonMaterialName(SermonMaterialKind kind) const {
    switch (kind) {
    case SermonMaterialKind::bible: return rawValue(m_model.bibleTranslation()) + QStringLiteral(" 성경구절");
    case SermonMaterialKind::responsiveReading: return QStringLiteral("교독문");
    case SermonMaterialKind::hymn: return QStringLiteral("찬송가 가사");
    case SermonMaterialKind::corwell: return QStringLiteral("코웰 설교 인용");
    }
    return {};
}

bool SermonMaterialActions::isSermonMaterialReady(SermonMaterialKind kind) const {
    if (kind == SermonMaterialKind::corwell) return m_model.isCorwellQuotationReady();
    if (!m_services.dataService) return false;
    return m_services.dataService->isPrepared(kind, m_model.bibleTranslation());
}

RenderedBibleText SermonMaterialActions::sermonMaterial(SermonMaterialKind kind) const {
    if (kind == SermonMaterialKind::corwell) {
        const QString text = m_model.corwellQuotationText();
        if (text.isEmpty()) throw SermonLookupError(QStringLiteral("인용할 코웰 설교 본문을 먼저 선택해 주세요."));
        return {text, {}, {}, false};
    }
    SermonDataService& service = requireService();
    if (!service.isPrepared(kind, m_model.bibleTranslation()))
        throw SermonLookupError(QStringLiteral("설교 자료를 준비하고 있습니다. 잠시 후 다시 시도해 주세요."));
    if (kind == SermonMaterialKind::responsiveReading) {
        if (isBlank(m_model.responsiveReadingInput())) throw SermonLookupError(QStringLiteral("교독문 번호를 입력하세요."));
        return {service.responsiveReadingText(m_model.responsiveReadingInput()), {}, {}, false};
    }
    if (kind == SermonMaterialKind::hymn) {
        if (isBlank(m_model.hymnInput())) throw SermonLookupError(QStringLiteral("찬송가 번호를 입력하세요."));
        return {service.hymnText(m_model.hymnInput()), {}, {}, false};
    }

    QStringList lines;
    for (const QString& piece : m_model.bibleReferenceInput().split(QRegularExpression(QStringLiteral("\\R")))) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty()) lines << trimmed;
    }
    if (lines.isEmpty()) throw SermonLookupError(QStringLiteral("성경구절을 입력하세요."));
    RenderedBibleText out;
    for (const QString& line : lines) {
        if (!out.text.isEmpty()) out.text += QStringLiteral("\n\n");
        const qsizetype offset = out.text.size();
        const RenderedBibleText part = service.renderedBibleText(
            line, m_model.bibleTranslation(), m_model.bibleReferenceDisplayStyle(),
            m_model.bibleReferenceIncludesTranslation(), m_model.bibleBodyLayout(),
            m_model.bibleContinuousTextShowsVerseNumbers(), m_model.bibleContinuousVerseNumberStyle());
        out.text += part.text;
        for (TextRange r : part.verseNumberRanges) out.verseNumberRanges.push_back({r.location + offset, r.length});
        out.qualityNotices.insert(out.qualityNotices.end(), part.qualityNotices.begin(), part.qualityNotices.end());
        out.containsBibleBodyText = out.containsBibleBodyText || part.containsBibleBodyText;
    }
    std::vector<BibleContentQualityNotice> unique;
    for (const auto& n : out.qualityNotices)
        if (std::find(unique.begin(), unique.end(), n) == unique.end()) unique.push_back(n);
    std::stable_sort(unique.begin(), unique.end(), [](const auto& a, const auto& b) { return a.id() < b.id(); });
    out.qualityNotices = std::move(unique);
    return out;
}

void SermonMaterialActions::clearPreview() {
    m_model.setSermonPreviewText(QString());
    m_model.setSermonPreviewKind(std::nullopt);
    m_model.setSermonPreviewBibleVerseNumberRanges({});
    m_model.setSermonPreviewBibleContentQualityNotices({});
    m_model.setHymnImagePreview(std::nullopt);
}

void SermonMaterialActions::publishPreview(SermonMaterialKind kind, const RenderedBibleText& material) {
    m_model.setHymnImagePreview(std::nullopt);
    m_model.setSermonPreviewKind(kind);
    m_model.setSermonPreviewText(material.text);
    m_model.setSermonPreviewBibleVerseNumberRanges(material.verseNumberRanges);
    m_model.setSermonPreviewBibleContentQualityNotices(material.qualityNotices);
}

void SermonMaterialActions::previewSermonMaterial(SermonMaterialKind kind, std::optional<QUuid> measurementRenderID) {
    const QUuid renderID = measurementRenderID.value_or(QUuid::createUuid());
    if (!measurementRenderID && m_services.beginTiming) m_services.beginTiming(timingKind(kind), renderID);
    RenderedBibleText material;
    try {
        material = sermonMaterial(kind);
    } catch (...) {
        const QString message = errorText(std::current_exception());
        finishTiming(renderID, QStringLiteral("failed"));
        clearPreview();
        m_model.setStatus(message);
        return;
    }
    if (kind == SermonMaterialKind::hymn) {
        const bool image = showHymnPreview(material.text, renderID);
        if (image) m_model.setStatus(QStringLiteral("찬송가 가사와 사진 자료를 찾았습니다."));
        else if (m_model.hasVantorPack()) m_model.setStatus(QStringLiteral("찬송가 가사는 찾았지만 사진을 불러오지 못했습니다."));
        else m_model.setStatus(QStringLiteral("찬송가 가사를 찾았습니다."));
        return;
    }
    publishPreview(kind, material);
    m_model.setSermonPreviewScrollRequest(renderID);
    m_model.setStatus(sermonMaterialName(kind) + QStringLiteral(" 자료를 찾았습니다."));
}

QString SermonMaterialActions::sermonPreviewDisplayText() const {
    if (m_model.sermonPreviewKind() == SermonMaterialKind::bible && m_model.bibleTranslation() == BibleTranslation::hebrew)
        return HebrewBiblePreviewLayout::text(m_model.sermonPreviewText(), m_model.sermonPreviewBibleVerseNumberRanges(),
                                              m_model.hebrewPreviewVerseNumberPosition());
    return m_model.sermonPreviewText();
}

Task<void> SermonMaterialActions::insertSermonMaterial(SermonMaterialKind kind) {
    RenderedBibleText material;
    try {
        material = sermonMaterial(kind);
    } catch (...) {
        m_model.setStatus(errorText(std::current_exception()));
        co_return;
    }
    if (kind == SermonMaterialKind::hymn) showHymnPreview(material.text, QUuid::createUuid());
    else publishPreview(kind, material);
    const bool blocked = std::any_of(material.qualityNotices.begin(), material.qualityNotices.end(),
                                     [](const BibleContentQualityNotice& n) { return n.blocksExport; });
    if (blocked) {
        m_model.setStatus(QStringLiteral(
            "본문 상태 확인이 필요한 절은 스크리벨 문서에 입력할 수 없습니다. 미리보기에서 위치와 상태를 확인해 주세요."));
        co_return;
    }
    co_await insertStyledTextIntoScrivel(material.text, kind, sermonMaterialName(kind), material.verseNumberRanges);
}

std::optional<double> SermonMaterialActions::bibleContinuousVerseNumberPointSize(SermonMaterialKind kind) const {
    if (kind != SermonMaterialKind::bible || m_model.bibleBodyLayout() != BibleBodyLayout::continuous ||
        !m_model.bibleContinuousTextShowsVerseNumbers())
        return std::nullopt;
    return std::min(std::max(m_model.bibleContinuousVerseNumberFontSize(), 4.0), 72.0);
}

QString SermonMaterialActions::sermonInsertionRequestMessage(SermonMaterialKind kind, const QString& description,
                                                             const std::optional<SermonTemplateFormat>& format) const {
    const QString formatName =
        format ? QStringLiteral("‘") + format->name + QStringLiteral("’ 서식") : QStringLiteral("기본서식");
    switch (kind) {
    case SermonMaterialKind::bible:
        return QStringLiteral("선택한 성경구절을 ") + rawValue(m_model.bibleTranslation()) + QStringLiteral(" 역본으로 ") +
               formatName + QStringLiteral("으로 입력을 요청했습니다.");
    case SermonMaterialKind::responsiveReading:
        return QStringLiteral("선택한 교독문을 ") + formatName + QStringLiteral("으로 입력을 요청했습니다.");
    case SermonMaterialKind::hymn:
        return QStringLiteral("선택한 ") + description + QStringLiteral("을 ") + formatName +
               QStringLiteral("으로 입력을 요청했습니다.");
    case SermonMaterialKind::corwell:
        return QStringLiteral("선택한 코웰 설교 인용을 ") + formatName + QStringLiteral("으로 입력을 요청했습니다.");
    }
    return {};
}

Task<void> SermonMaterialActions::insertStyledTextIntoScrivel(QString text, SermonMaterialKind kind, QString description,
                                                              std::vector<TextRange> continuousVerseNumberRanges) {
    if (text.isEmpty() || m_model.isBusy()) co_return;
    m_model.setIsBusy(true);
    m_model.setOperationCancelled(false);
    // Every exit below clears the busy flag and the AI request handle.
    auto finish = [this](const QString& status) {
        m_model.setStatus(status);
        m_model.clearActiveAIRequest();
        m_model.setIsBusy(false);
    };

    const std::optional<SermonTemplateFormat> format = m_model.sermonTemplateFormat(kind);
    const std::optional<TextFont> font = m_model.configuredScrivelSermonFont();
    if (!font) {
        finish(QStringLiteral("선택한 글꼴을 Orvane Office SCW에서 불러오지 못했습니다. 설정에서 스크리벨 전용 글꼴을 다시 "
                              "선택해 주세요."));
        co_return;
    }
    const SermonDefaultStyleLayout layout = m_model.sermonDefaultStyleLayout();
    const bool hebrew = m_model.bibleTranslation() == BibleTranslation::hebrew;
    QString source = text;
    bool paragraphNumbers = false;
    bool rightToLeft = false;
    const std::optional<double> verseNumberSize = bibleContinuousVerseNumberPointSize(kind);
    if (kind == SermonMaterialKind::bible) {
        if (m_model.bibleBodyLayout() == BibleBodyLayout::continuous || hebrew) {
            rightToLeft = hebrew;
        } else {
            source = SermonTextFormatter::bibleTextWithNumberTabs(text);
            paragraphNumbers = true;
        }
    }

    AttributedText styled;
    try {
        if (!format) {
            styled = SermonTextFormatter::defaultStyledText(source, kind, *font, layout, paragraphNumbers);
        } else {
            styled = SermonTextFormatter::templateStyledText(source, format->name, format->pasteboardItems);
            if (kind == SermonMaterialKind::bible)
                SermonTextFormatter::normalizeBibleParagraphLayout(styled, *font, layout, paragraphNumbers);
        }
    } catch (...) {
        finish(errorText(std::current_exception()));
        co_return;
    }
    SermonTextFormatter::applyContinuousVerseNumberFont(styled, continuousVerseNumberRanges, verseNumberSize);
    if (rightToLeft) SermonTextFormatter::applyRightToLeftBibleLayout(styled, continuousVerseNumberRanges);

    std::optional<QString> scwFontName;
    bool followsDocumentLineSpacing = false;
    if (!format) {
        scwFontName = m_model.scwFontName(m_model.sermonDefaultFontName());
        followsDocumentLineSpacing = m_model.sermonDefaultLineSpacingMode() == SermonLineSpacingMode::document;
    }

    QString status;
    try {
        if (!m_services.host) throw SermonLookupError(QStringLiteral("스크리벨 연결을 사용할 수 없습니다."));
        const ScrivelWriteResult result =
            co_await m_services.host->applyStyledText(std::move(styled), scwFontName, followsDocumentLineSpacing);
        status = result.state == ScrivelWriteState::failed
                     ? result.message
                     : sermonInsertionRequestMessage(kind, description, format) + QStringLiteral(" ") + result.message;
    } catch (...) {
        status = errorText(std::current_exception());
    }
    finish(status);
}

void SermonMaterialActions::copySermonPreview() {
    if (m_model.isBusy() || m_model.sermonPreviewText().isEmpty()) return;
    const auto& notices = m_model.sermonPreviewBibleContentQualityNotices();
    if (std::any_of(notices.begin(), notices.end(), [](const auto& n) { return n.blocksExport; })) {
        m_model.setStatus(QStringLiteral("본문 상태 확인이 필요한 미리보기는 복사할 수 없습니다."));
        return;
    }
    const QString word = m_model.sermonPreviewKind() == SermonMaterialKind::corwell
                             ? QStringLiteral("코웰 설교 인용문과 출처")
                             : QStringLiteral("설교작성 도우미의 미리보기");
    if (m_model.writeToClipboard(m_model.sermonPreviewText(), {}))
        m_model.setStatus(word + QStringLiteral("를 복사했습니다."));
    else
        m_model.setStatus(word + QStringLiteral("를 복사하지 못했습니다. 클립보드 내용을 확인해 주세요."));
}

}  // namespace qm
