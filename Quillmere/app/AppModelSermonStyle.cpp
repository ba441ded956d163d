// The sermon style of the model: the saved personal style, the values derived from the
// settings (the layout the formatter takes, the sermon and preview fonts), the template per
// material kind, the material kinds on offer and the preparation folders.
#include "app/AppModel.h"

#include "host-automation/HostName.h"

#include "sermon-data/SermonDefaultStyleSnapshot.h"

#include <QFont>
#include <QFontDatabase>
#include <algorithm>

namespace qm {

void AppModel::saveCurrentSermonDefaultStyle() {
    // Saved as they are; the clamps apply on restoring. Indent and spacing are always 0.
    SermonDefaultStyleSnapshot snapshot{sermonDefaultFontName(), sermonDefaultFontSize(), 0, sermonDefaultNumberTextGap(),
                                        0, sermonDefaultLineSpacingMode(), sermonDefaultLineSpacingPercent()};
    SermonDefaultStyleSnapshotStore::save(snapshot, defaults());
    setSermonDefaultStyleMessage(QStringLiteral("내 설정으로 저장했습니다."));
}

void AppModel::restoreSavedSermonDefaultStyle() {
    const auto snapshot = SermonDefaultStyleSnapshotStore::load(defaults());
    if (!snapshot) {
        setSermonDefaultStyleMessage(QStringLiteral("저장된 설정이 없습니다."));
        return;
    }
    const auto& catalog = m_services.fontCatalog;
    const bool known = catalog && catalog->contains(snapshot->fontName);
    QString family = sermonDefaultFontName();
    if (known) family = snapshot->fontName;
    else if (auto preferred = catalog ? catalog->preferredDefaultFamilyName() : std::nullopt) family = *preferred;

    setSermonDefaultFontName(family);
    setSermonDefaultFontSize(std::clamp(snapshot->fontSize, 8.0, 72.0));
    setSermonDefaultListLeadingIndent(0);
    setSermonDefaultNumberTextGap(std::clamp(snapshot->numberTextGap, 2.0, 36.0));
    setSermonDefaultReferenceBodySpacing(0);
    setSermonDefaultLineSpacingMode(snapshot->lineSpacingMode.value_or(SermonLineSpacingMode::document));
    setSermonDefaultLineSpacingPercent(std::clamp(snapshot->lineSpacingPercent.value_or(160.0), 50.0, 500.0));
    setSermonDefaultStyleMessage(
        known ? QStringLiteral("저장한 설정을 복원했습니다.")
              : QStringLiteral("저장된 글꼴은 %1 전용 글꼴이 아니어서 %1 기본 글꼴로 바꾸고 나머지 설정을 복원했습니다.").arg(hostName()));
}

void AppModel::resetSermonDefaultSpacing() {
    setSermonDefaultListLeadingIndent(0);
    setSermonDefaultNumberTextGap(8);
    setSermonDefaultReferenceBodySpacing(0);
    setSermonDefaultLineSpacingMode(SermonLineSpacingMode::document);
    setSermonDefaultLineSpacingPercent(160);
    setSermonDefaultStyleMessage(QStringLiteral("번호–본문 간격과 줄간격을 처음 값으로 초기화했습니다."));
}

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

void AppModel::selectSermonTemplate(OptionalUuid id, SermonMaterialKind kind) {
    switch (kind) {
    case SermonMaterialKind::bible: setBibleSermonTemplateID(id); break;
    case SermonMaterialKind::responsiveReading: setResponsiveReadingSermonTemplateID(id); break;
    case SermonMaterialKind::hymn: setHymnSermonTemplateID(id); break;
    case SermonMaterialKind::corwell: setCorwellSermonTemplateID(id); break;
    }
}

std::optional<SavedTemplate> AppModel::sermonTemplate(SermonMaterialKind kind) const {
    const OptionalUuid id = sermonTemplateID(kind);
    if (!id) return std::nullopt;
    for (const TemplateFolder& folder : folders())
        for (const SavedTemplate& t : folder.templates)
            if (t.id == *id) return t;
    return std::nullopt;   // deleted since: the default style applies, the choice stays
}

std::vector<SermonMaterialKind> AppModel::visibleSermonMaterialKinds() const {
    std::vector<SermonMaterialKind> kinds{SermonMaterialKind::bible, SermonMaterialKind::responsiveReading,
                                          SermonMaterialKind::hymn};
    // With the separate tab the sermons have their own main-window section instead.
    if (vantorPackSummary() && !corwellSeparateTab()) kinds.push_back(SermonMaterialKind::corwell);
    return kinds;
}

void AppModel::setEditingFolderShownInPreparation(const QUuid& id, bool shown) {
    const auto& folders = editingToolLayout().folders;
    if (std::none_of(folders.begin(), folders.end(), [&](const EditingToolFolder& f) { return f.id == id; })) return;
    UuidSet ids = preparationEditingFolderIDs();
    if (shown) ids.insert(id);
    else ids.erase(id);
    setPreparationEditingFolderIDs(ids);   // assigned also when unchanged, so it is written through
}

}  // namespace qm
