/*
 * Carries the sermon default style between the model and a stored snapshot, resets its spacing,
 * and passes on template and folder choices. The object holds nothing but the model reference, so
 * state is read from the model and set back on it. Save and restore use the same defaults store,
 * and each style action ends by setting the message that tells its outcome.
 */
#include "app/SermonSettingsActions.h"

#include "app/AppModel.h"
#include "host-automation/HostName.h"
#include "sermon-data/SermonDefaultStyleSnapshot.h"

#include <algorithm>

namespace qm {

void SermonSettingsActions::saveCurrentSermonDefaultStyle() {
    // Saved as they are; the clamps apply on restoring. Indent and spacing are always 0.
    SermonDefaultStyleSnapshot snapshot{m_model.sermonDefaultFontName(), m_model.sermonDefaultFontSize(), 0, m_model.sermonDefaultNumberTextGap(),
                                        0, m_model.sermonDefaultLineSpacingMode(), m_model.sermonDefaultLineSpacingPercent()};
    SermonDefaultStyleSnapshotStore::save(snapshot, m_model.defaults());
    m_model.setSermonDefaultStyleMessage(QStringLiteral("내 설정으로 저장했습니다."));
}

void SermonSettingsActions::restoreSavedSermonDefaultStyle() {
    const auto snapshot = SermonDefaultStyleSnapshotStore::load(m_model.defaults());
    // Without a snapshot only the message changes; the current style stays as it is.
    if (!snapshot) {
        m_model.setSermonDefaultStyleMessage(QStringLiteral("저장된 설정이 없습니다."));
        return;
    }
    const auto& catalog = m_model.services().fontCatalog;
    // Also false when there is no catalog. The family is then the catalog's preferred one, or the
    // current font if there is no catalog or it prefers none.
    const bool known = catalog && catalog->contains(snapshot->fontName);
    QString family = m_model.sermonDefaultFontName();
    if (known) family = snapshot->fontName;
    else if (auto preferred = catalog ? catalog->preferredDefaultFamilyName() : std::nullopt) family = *preferred;

    m_model.setSermonDefaultFontName(family);
    // A stored size of 100 comes back as 72, and one of 6 as 8.
    m_model.setSermonDefaultFontSize(std::clamp(snapshot->fontSize, 8.0, 72.0));
    m_model.setSermonDefaultListLeadingIndent(0);
    m_model.setSermonDefaultNumberTextGap(std::clamp(snapshot->numberTextGap, 2.0, 36.0));
    m_model.setSermonDefaultReferenceBodySpacing(0);
    m_model.setSermonDefaultLineSpacingMode(snapshot->lineSpacingMode.value_or(SermonLineSpacingMode::document));
    // Mode and percent may be missing from a snapshot: the mode then becomes document and the
    // percent 160. A stored 600 is cut to 500.
    m_model.setSermonDefaultLineSpacingPercent(std::clamp(snapshot->lineSpacingPercent.value_or(160.0), 50.0, 500.0));
    // One arg call fills both %1 places, since it replaces every occurrence of the lowest marker.
    m_model.setSermonDefaultStyleMessage(
        known ? QStringLiteral("저장한 설정을 복원했습니다.")
              : QStringLiteral("저장된 글꼴은 %1 전용 글꼴이 아니어서 %1 기본 글꼴로 바꾸고 나머지 설정을 복원했습니다.").arg(hostName()));
}

void SermonSettingsActions::resetSermonDefaultSpacing() {
    m_model.setSermonDefaultListLeadingIndent(0);
    m_model.setSermonDefaultNumberTextGap(8);
    m_model.setSermonDefaultReferenceBodySpacing(0);
    m_model.setSermonDefaultLineSpacingMode(SermonLineSpacingMode::document);
    m_model.setSermonDefaultLineSpacingPercent(160);
    m_model.setSermonDefaultStyleMessage(QStringLiteral("번호–본문 간격과 줄간격을 처음 값으로 초기화했습니다."));
}

void SermonSettingsActions::selectSermonTemplate(OptionalUuid id, SermonMaterialKind kind) {
    switch (kind) {
    case SermonMaterialKind::bible: m_model.setBibleSermonTemplateID(id); break;
    case SermonMaterialKind::responsiveReading: m_model.setResponsiveReadingSermonTemplateID(id); break;
    case SermonMaterialKind::hymn: m_model.setHymnSermonTemplateID(id); break;
    case SermonMaterialKind::corwell: m_model.setCorwellSermonTemplateID(id); break;
    }
}

void SermonSettingsActions::setEditingFolderShownInPreparation(const QUuid& id, bool shown) {
    const auto& folders = m_model.editingToolLayout().folders;
    // Checked before both branches, so hiding a folder that has left the layout does not take its
    // id out of the set either.
    if (std::none_of(folders.begin(), folders.end(), [&](const EditingToolFolder& f) { return f.id == id; })) return;
    // A copy is edited and assigned whole: with A and B shown, hiding B assigns a set of A alone.
    UuidSet ids = m_model.preparationEditingFolderIDs();
    if (shown) ids.insert(id);
    else ids.erase(id);
    m_model.setPreparationEditingFolderIDs(ids);  // assigned also when unchanged, so it is written through
}

}  // namespace qm
