// The sermon style values the model derives from the settings: the layout the formatter takes,
// the sermon and preview fonts, the template per material kind and the material kinds on offer.
#include "app/AppModel.h"

#include <QFont>
#include <QFontDatabase>
#include <algorithm>

namespace qm {

SermonDefaultStyleLayout AppModel::sermonDefaultStyleLayout() const {
    return {0, std::clamp(sermonDefaultNumberTextGap(), 2.0, 36.0), 0, sermonDefaultLineSpacingMode(),
            std::clamp(sermonDefaultLineSpacingPercent(), 50.0, 500.0)};
}

std::optional<TextFont> AppModel::configuredScrivelSermonFont() const {
    const auto& catalog = m_services.fontCatalog;
    if (!catalog) return std::nullopt;
    const auto& options = catalog->options();
    const auto option = std::find_if(options.begin(), options.end(),
                                     [&](const ScrivelFontOption& o) { return o.familyName == sermonDefaultFontName(); });
    if (option == options.end()) return std::nullopt;
    // The host's own family, when the system really has it; a missing font is not written back.
    if (m_services.systemFonts && !m_services.systemFonts->hasFamily(option->familyName)) return std::nullopt;
    return TextFont{option->familyName, std::clamp(sermonDefaultFontSize(), 8.0, 72.0)};
}

QFont AppModel::biblePreviewFont(BibleTranslation translation) const {
    const QFont base = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QString chosen;
    if (translation == BibleTranslation::hebrew) chosen = hebrewBiblePreviewFontName();
    else if (translation == BibleTranslation::greek || translation == BibleTranslation::lxx) chosen = greekBiblePreviewFontName();
    if (chosen.isEmpty()) return base;
    const auto exists = [&](const QString& family) {
        return !family.isEmpty() && (!m_services.systemFonts || m_services.systemFonts->hasFamily(family));
    };
    // The host catalogue's family first, then a family of that name on the system.
    QString family;
    if (m_services.fontCatalog)
        for (const ScrivelFontOption& o : m_services.fontCatalog->options())
            if (o.familyName == chosen && exists(o.familyName)) {
                family = o.familyName;
                break;
            }
    if (family.isEmpty() && exists(chosen)) family = chosen;
    if (family.isEmpty()) return base;
    QFont font = base;
    font.setFamilies({family});
    return font;
}

OptionalUuid AppModel::sermonTemplateID(SermonMaterialKind kind) const {
    switch (kind) {
    case SermonMaterialKind::bible: return bibleSermonTemplateID();
    case SermonMaterialKind::responsiveReading: return responsiveReadingSermonTemplateID();
    case SermonMaterialKind::hymn: return hymnSermonTemplateID();
    case SermonMaterialKind::corwell: return corwellSermonTemplateID();
    }
    return std::nullopt;
}

std::optional<SavedTemplate> AppModel::sermonTemplate(SermonMaterialKind kind) const {
    const OptionalUuid id = sermonTemplateID(kind);
    if (!id) return std::nullopt;
    for (const TemplateFolder& folder : folders())
        for (const SavedTemplate& t : folder.templates)
            if (t.id == *id) return t;
    return std::nullopt;  // deleted since: the default style applies, the choice stays
}

std::vector<SermonMaterialKind> AppModel::visibleSermonMaterialKinds() const {
    std::vector<SermonMaterialKind> kinds{SermonMaterialKind::bible, SermonMaterialKind::responsiveReading,
                                          SermonMaterialKind::hymn};
    // With the separate tab the sermons have their own main-window section instead.
    if (vantorPackSummary() && !corwellSeparateTab()) kinds.push_back(SermonMaterialKind::corwell);
    return kinds;
}

}  // namespace qm
