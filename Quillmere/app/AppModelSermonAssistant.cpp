// What the sermon assistant asks of the model beyond its published fields.
#include "app/AppModel.h"

#include <algorithm>

namespace qm {

std::optional<SermonTemplateFormat> AppModel::sermonTemplateFormat(SermonMaterialKind kind) const {
    const OptionalUuid* id = nullptr;
    switch (kind) {
    case SermonMaterialKind::bible: id = &bibleSermonTemplateID(); break;
    case SermonMaterialKind::responsiveReading: id = &responsiveReadingSermonTemplateID(); break;
    case SermonMaterialKind::hymn: id = &hymnSermonTemplateID(); break;
    case SermonMaterialKind::corwell: id = &corwellSermonTemplateID(); break;
    }
    if (!id || !*id) return std::nullopt;
    for (const TemplateFolder& folder : folders())
        for (const SavedTemplate& t : folder.templates)
            if (t.id == **id) return SermonTemplateFormat{t.name, t.pasteboardItems};
    return std::nullopt;
}

std::optional<TextFont> AppModel::configuredScrivelSermonFont() const {
    const auto& catalog = m_services.fontCatalog;
    if (!catalog || !catalog->contains(sermonDefaultFontName())) return std::nullopt;
    return TextFont{sermonDefaultFontName(), std::clamp(sermonDefaultFontSize(), 8.0, 72.0)};
}

SermonDefaultStyleLayout AppModel::sermonDefaultStyleLayout() const {
    return {0, std::clamp(sermonDefaultNumberTextGap(), 2.0, 36.0), 0, sermonDefaultLineSpacingMode(),
            std::clamp(sermonDefaultLineSpacingPercent(), 50.0, 500.0)};
}

std::optional<QString> AppModel::scwFontName(const QString& familyName) const {
    if (!m_services.fontCatalog) return std::nullopt;
    for (const ScrivelFontOption& option : m_services.fontCatalog->options())
        if (option.familyName == familyName) return option.displayName;
    return std::nullopt;
}

bool AppModel::writeToClipboard(const QString& text, const std::vector<StoredPasteboardItem>& items) {
    const auto& writer = m_services.templateClipboardWriter;
    return writer.writeValue && writer.writeValue(text, items).copied;
}

}  // namespace qm
