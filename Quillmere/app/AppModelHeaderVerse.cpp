// The header verse: its translation and its text in that translation.
#include "app/AppModel.h"
#include "app/SettingsKeys.h"

#include "sermon-data/SermonDataService.h"
#include <QPointer>

namespace qm {

std::vector<BibleTranslation> AppModel::headerBibleTranslationsOffered() const {
    if (!hasVantorPack()) return {BibleTranslation::revisedKoreanClassic};
    return {EnumCases<BibleTranslation>::all.begin(), EnumCases<BibleTranslation>::all.end()};
}

void AppModel::selectHeaderBibleTranslation(BibleTranslation translation) {
    const auto offered = headerBibleTranslationsOffered();
    if (std::find(offered.begin(), offered.end(), translation) == offered.end()) return;
    setHeaderBibleLoadingState(HeaderBibleLoadingState::preparing());
    setHeaderBibleTranslation(translation);
    defaults().set(QLatin1String(keys::headerBibleTranslation), PlistValue(rawValue(translation)));
    refreshHeaderBibleVerseTranslation();
}

void AppModel::refreshHeaderBibleVerseTranslation() {
    setHeaderBibleLoadingState(HeaderBibleLoadingState::preparing());
    const std::shared_ptr<SermonDataService> service = m_services.sermonDataService;
    if (!service) {
        setHeaderBibleLoadingState(HeaderBibleLoadingState::failed(QStringLiteral("설교 자료를 준비하지 못했습니다.")));
        return;
    }
    const BibleTranslation translation = headerBibleTranslation();
    if (!service->isPrepared(SermonMaterialKind::bible, translation)) {
        // The load calls this again when it ends, so the verse is filled in then.
        [](QPointer<AppModel> model) -> Task<void> {
            if (model) co_await model->beginInitialSermonDataLoad();
        }(QPointer<AppModel>(this));
        return;
    }
    try {
        const HeaderBibleVerse verse{headerBibleVerse().reference, service->bibleVerseText(headerBibleVerse().reference, translation)};
        setHeaderBibleVerse(verse);
        setHeaderBibleResolvedContent(HeaderBibleResolvedContent{verse, translation});
        setHeaderBibleLoadingState(HeaderBibleLoadingState::ready());
    } catch (...) {
        setHeaderBibleLoadingState(HeaderBibleLoadingState::failed(SermonMaterialActions::errorText(std::current_exception())));
    }
}

}  // namespace qm
