/*
 * Turns the chosen sermon material into styled text and asks the host to write it at the insertion
 * point. The material is first rendered and shown as a preview, then checked for verses that may
 * not be exported. Styling follows either the default sermon style or the template set for that
 * kind, with extra steps for Bible verse numbers and right-to-left text. The model's busy flag is
 * held from the start of styling until the host has answered, and each outcome ends in a status
 * message.
 */
#include "sermon-assistant/SermonInsertionActions.h"

#include "foundation/KoreanParticle.h"

#include "host-automation/HostName.h"

#include "sermon-assistant/SermonHymnImageActions.h"
#include "sermon-assistant/SermonMaterialLookup.h"
#include "sermon-assistant/SermonPreviewActions.h"
#include "sermon-assistant/SermonTextFormatter.h"
#include <algorithm>

namespace qm {

// A failed lookup ends here with its message, before the preview or the document is touched.
Task<void> SermonInsertionActions::insertSermonMaterial(SermonMaterialKind kind) {
    RenderedBibleText material;
    try {
        material = m_lookup.sermonMaterial(kind);
    } catch (...) {
        m_context.model.setStatus(SermonActionContext::errorText(std::current_exception()));
        co_return;
    }
    // Hymns take the path that also looks for a score image. Its result is ignored, as the lyrics
    // can be inserted without one.
    if (kind == SermonMaterialKind::hymn) m_hymnImages.showHymnPreview(material.text, QUuid::createUuid());
    else m_preview.publishPreview(kind, material);
    // Tested after the preview is published, because the message sends the user there to find the
    // verses. Notices that do not block export let the insertion go on.
    const bool blocked = std::any_of(material.qualityNotices.begin(), material.qualityNotices.end(),
                                     [](const BibleContentQualityNotice& n) { return n.blocksExport; });
    if (blocked) {
        m_context.model.setStatus(QStringLiteral(
                                      "본문 상태 확인이 필요한 절은 %1 문서에 입력할 수 없습니다. 미리보기에서 위치와 상태를 확인해 주세요.")
                                      .arg(hostName()));
        co_return;
    }
    co_await insertStyledTextIntoScrivel(material.text, kind, m_lookup.sermonMaterialName(kind), material.verseNumberRanges);
}

// Has a value only for Bible text in continuous layout with verse numbers shown. The setting is
// kept within 4 to 72 points: 2 becomes 4, 12 stays, 100 becomes 72.
std::optional<double> SermonInsertionActions::bibleContinuousVerseNumberPointSize(SermonMaterialKind kind) const {
    if (kind != SermonMaterialKind::bible || m_context.model.bibleBodyLayout() != BibleBodyLayout::continuous ||
        !m_context.model.bibleContinuousTextShowsVerseNumbers())
        return std::nullopt;
    return std::min(std::max(m_context.model.bibleContinuousVerseNumberFontSize(), 4.0), 72.0);
}

// Only hymns use the description, whose object particle depends on how the word ends. An absent
// format is named as the default style.
QString SermonInsertionActions::sermonInsertionRequestMessage(SermonMaterialKind kind, const QString& description,
                                                              const std::optional<SermonTemplateFormat>& format) const {
    const QString formatName =
        format ? QStringLiteral("‘") + format->name + QStringLiteral("’ 서식") : QStringLiteral("기본서식");
    switch (kind) {
    case SermonMaterialKind::bible:
        return QStringLiteral("선택한 성경구절을 ") + rawValue(m_context.model.bibleTranslation()) + QStringLiteral(" 역본으로 ") +
               formatName + QStringLiteral("으로 입력을 요청했습니다.");
    case SermonMaterialKind::responsiveReading:
        return QStringLiteral("선택한 교독문을 ") + formatName + QStringLiteral("으로 입력을 요청했습니다.");
    case SermonMaterialKind::hymn:
        return QStringLiteral("선택한 ") + korean::withParticle(description, korean::Particle::object) + QStringLiteral(" ") + formatName +
               QStringLiteral("으로 입력을 요청했습니다.");
    case SermonMaterialKind::corwell:
        return QStringLiteral("선택한 코웰 설교 인용을 ") + formatName + QStringLiteral("으로 입력을 요청했습니다.");
    }
    // Reached only for a value outside the four kinds.
    return {};
}

// The arguments are taken by value because the coroutine outlasts the caller's expressions while
// it waits for the host.
Task<void> SermonInsertionActions::insertStyledTextIntoScrivel(QString text, SermonMaterialKind kind, QString description,
                                                               std::vector<TextRange> continuousVerseNumberRanges) {
    // Empty text and a running operation both return silently, before the busy flag is taken.
    if (text.isEmpty() || m_context.model.isBusy()) co_return;
    m_context.model.setIsBusy(true);
    m_context.model.setOperationCancelled(false);
    // Every exit below clears the busy flag and the AI request handle.
    auto finish = [this](const QString& status) {
        m_context.model.setStatus(status);
        m_context.model.clearActiveAIRequest();
        m_context.model.setIsBusy(false);
    };

    // No value means the default style, and the choice made here also decides the font name and
    // line spacing sent to the host.
    const std::optional<SermonTemplateFormat> format = m_context.model.sermonTemplateFormat(kind);
    const std::optional<TextFont> font = m_context.model.configuredScrivelSermonFont();
    // The font is required even with a template, since Bible paragraphs are laid out with it there
    // too.
    if (!font) {
        finish(QStringLiteral("선택한 글꼴을 %1에서 불러오지 못했습니다. 설정에서 %2 전용 글꼴을 다시 선택해 주세요.")
                   .arg(m_context.services.hostDisplayName, m_context.services.hostDisplayName));
        co_return;
    }
    const SermonDefaultStyleLayout layout = m_context.model.sermonDefaultStyleLayout();
    const bool hebrew = m_context.model.bibleTranslation() == BibleTranslation::hebrew;
    QString source = text;
    bool paragraphNumbers = false;
    bool rightToLeft = false;
    const std::optional<double> verseNumberSize = bibleContinuousVerseNumberPointSize(kind);
    if (kind == SermonMaterialKind::bible) {
        // Continuous text and Hebrew keep their source unchanged. Only verse-per-paragraph text in
        // other translations gets tabs after its numbers.
        if (m_context.model.bibleBodyLayout() == BibleBodyLayout::continuous || hebrew) {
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
            // For Bible text the default style's layout is applied over the template, so indents
            // and number gaps follow the settings. Other kinds keep the template's layout.
            if (kind == SermonMaterialKind::bible)
                SermonTextFormatter::normalizeBibleParagraphLayout(styled, *font, layout, paragraphNumbers);
        }
    } catch (...) {
        finish(SermonActionContext::errorText(std::current_exception()));
        co_return;
    }
    // The ranges were measured on the original text. Where tabs rewrote it, the layout is not
    // continuous, so the size here is empty and the right-to-left step is skipped.
    SermonTextFormatter::applyContinuousVerseNumberFont(styled, continuousVerseNumberRanges, verseNumberSize);
    if (rightToLeft) SermonTextFormatter::applyRightToLeftBibleLayout(styled, continuousVerseNumberRanges);

    std::optional<QString> scwFontName;
    bool followsDocumentLineSpacing = false;
    // A template brings its own formatting, so it is sent without a font name and without
    // following the document's line spacing.
    if (!format) {
        scwFontName = m_context.model.scwFontName(m_context.model.sermonDefaultFontName());
        followsDocumentLineSpacing = m_context.model.sermonDefaultLineSpacingMode() == SermonLineSpacingMode::document;
    }

    QString status;
    const Lifetime::Watch alive = m_lifetime.watch();  // the host may answer after the actions are gone
    try {
        if (!m_context.services.host) throw SermonLookupError(QStringLiteral("%1 연결을 사용할 수 없습니다.").arg(hostName()));
        const ScrivelWriteResult result =
            co_await m_context.services.host->applyStyledText(std::move(styled), scwFontName, followsDocumentLineSpacing);
        // Must come before building the message and before finish, as both go through this object.
        if (!alive) co_return;
        status = result.state == ScrivelWriteState::failed
                     ? result.message
                     : sermonInsertionRequestMessage(kind, description, format) + QStringLiteral(" ") + result.message;
    } catch (...) {
        if (!alive) co_return;
        status = SermonActionContext::errorText(std::current_exception());
    }
    // Called after the try block, so a normal answer and an exception release the busy flag in the
    // same way.
    finish(status);
}

}  // namespace qm
