/*
 * Turns assignments to the model's persisted settings into a stored member, a change signal and a
 * write to the user defaults, and derives a few values from that state. The write-through setters
 * are generated by one macro: overload resolution picks the encode function for the member's type,
 * and writeSetting hands the result to the defaults store. The material kind has a hand-written
 * setter that persists nothing, while the custom translation language lives only in the store,
 * with no member and no signal.
 */
#include "app/AppModel.h"

#include "foundation/FileErrorText.h"

#include "app/SettingsKeys.h"
#include "app/SettingsReader.h"
#include <algorithm>

namespace qm {

namespace {

// The overload is chosen by the member's declared type. An int setting would be ambiguous between
// bool and double and would not compile without an overload of its own.
PlistValue encode(bool v) { return PlistValue(v); }
PlistValue encode(double v) { return PlistValue(v); }
PlistValue encode(const QString& v) { return PlistValue(v); }
// The saved form is whatever rawValue returns, so changing a raw value leaves settings already
// saved under the old one unmatched.
template <class E>
requires std::is_enum_v<E> PlistValue encode(E v) { return PlistValue(rawValue(v)); }
// None is stored as the empty string; the key is never removed.
PlistValue encode(const OptionalUuid& v) { return PlistValue(v ? settings::uuidText(*v) : QString()); }
// Sorted ascending as strings.
PlistValue encode(const UuidSet& ids) {
    // Sorting the texts makes equal sets give equal arrays, whatever order the set iterates in:
    // ids whose texts start with "b" and "a" are stored as "a", "b".
    QStringList texts;
    for (const QUuid& id : ids) texts << settings::uuidText(id);
    texts.sort();
    std::vector<PlistValue> items;
    for (const QString& t : texts) items.emplace_back(t);
    return PlistValue::array(std::move(items));
}

}  // namespace

void AppModel::writeSetting(const char* key, const PlistValue& value) {
    m_services.defaults->set(QLatin1String(key), value);
}

// Store, notify, then write the stored value through; on every assignment, never clamped.
#define QM_WRITE_THROUGH(Type, name, setter)        \
    void AppModel::setter(const Type& value) {      \
        m_##name = value;                           \
        Q_EMIT name##Changed();                     \
        writeSetting(keys::name, encode(m_##name)); \
    }

// The name must match in three places: the m_ member and the Changed signal the header declares,
// and the constant in keys. Slots run before the write, so one that reads the store still finds
// the old value. The member is encoded rather than the argument: if a slot answers 12 by assigning
// 14, the inner call writes 14 and the outer one writes 14 again, not 12.
QM_WRITE_THROUGH(bool, corwellSeparateTab, setCorwellSeparateTab)
QM_WRITE_THROUGH(ImportConflictPolicy, importPolicy, setImportPolicy)
QM_WRITE_THROUGH(NumericDateFormat, numericDateFormat, setNumericDateFormat)
QM_WRITE_THROUGH(UuidSet, preparationEditingFolderIDs, setPreparationEditingFolderIDs)
QM_WRITE_THROUGH(BibleReferenceDisplayStyle, bibleReferenceDisplayStyle, setBibleReferenceDisplayStyle)
QM_WRITE_THROUGH(bool, bibleReferenceIncludesTranslation, setBibleReferenceIncludesTranslation)
QM_WRITE_THROUGH(BibleBodyLayout, bibleBodyLayout, setBibleBodyLayout)
QM_WRITE_THROUGH(bool, bibleContinuousTextShowsVerseNumbers, setBibleContinuousTextShowsVerseNumbers)
QM_WRITE_THROUGH(BibleContinuousVerseNumberStyle, bibleContinuousVerseNumberStyle, setBibleContinuousVerseNumberStyle)
QM_WRITE_THROUGH(double, bibleContinuousVerseNumberFontSize, setBibleContinuousVerseNumberFontSize)
QM_WRITE_THROUGH(bool, corwellCitationIncludesTitle, setCorwellCitationIncludesTitle)
QM_WRITE_THROUGH(CorwellTitleLanguage, corwellCitationTitleLanguage, setCorwellCitationTitleLanguage)
QM_WRITE_THROUGH(bool, corwellCitationIncludesScripture, setCorwellCitationIncludesScripture)
QM_WRITE_THROUGH(bool, corwellCitationIncludesPage, setCorwellCitationIncludesPage)
QM_WRITE_THROUGH(QString, hebrewBiblePreviewFontName, setHebrewBiblePreviewFontName)
QM_WRITE_THROUGH(HebrewVerseNumberPosition, hebrewPreviewVerseNumberPosition, setHebrewPreviewVerseNumberPosition)
QM_WRITE_THROUGH(HebrewPreviewAlignment, hebrewPreviewAlignment, setHebrewPreviewAlignment)
QM_WRITE_THROUGH(QString, greekBiblePreviewFontName, setGreekBiblePreviewFontName)
QM_WRITE_THROUGH(QString, sermonDefaultFontName, setSermonDefaultFontName)
QM_WRITE_THROUGH(double, sermonDefaultFontSize, setSermonDefaultFontSize)
QM_WRITE_THROUGH(double, sermonDefaultListLeadingIndent, setSermonDefaultListLeadingIndent)
QM_WRITE_THROUGH(double, sermonDefaultNumberTextGap, setSermonDefaultNumberTextGap)
QM_WRITE_THROUGH(double, sermonDefaultReferenceBodySpacing, setSermonDefaultReferenceBodySpacing)
QM_WRITE_THROUGH(SermonLineSpacingMode, sermonDefaultLineSpacingMode, setSermonDefaultLineSpacingMode)
QM_WRITE_THROUGH(double, sermonDefaultLineSpacingPercent, setSermonDefaultLineSpacingPercent)
QM_WRITE_THROUGH(OptionalUuid, bibleSermonTemplateID, setBibleSermonTemplateID)
QM_WRITE_THROUGH(OptionalUuid, responsiveReadingSermonTemplateID, setResponsiveReadingSermonTemplateID)
QM_WRITE_THROUGH(OptionalUuid, hymnSermonTemplateID, setHymnSermonTemplateID)
QM_WRITE_THROUGH(OptionalUuid, corwellSermonTemplateID, setCorwellSermonTemplateID)
QM_WRITE_THROUGH(QString, model, setModel)
QM_WRITE_THROUGH(QString, aiProviderRawValue, setAiProviderRawValue)
QM_WRITE_THROUGH(QString, apiReasoningEffort, setApiReasoningEffort)
QM_WRITE_THROUGH(QString, chatGPTModel, setChatGPTModel)
QM_WRITE_THROUGH(QString, chatGPTReasoningEffort, setChatGPTReasoningEffort)
QM_WRITE_THROUGH(QString, chatGPTExecutablePath, setChatGPTExecutablePath)

#undef QM_WRITE_THROUGH

void AppModel::setSermonMaterialKind(const SermonMaterialKind& kind) {
    // Slots of this signal still see the previous lastPreparationMaterialKind, which is updated
    // after it. Going from bible to corwell leaves bible remembered.
    m_sermonMaterialKind = kind;
    Q_EMIT sermonMaterialKindChanged();
    // The main window returns to the last preparation kind when it leaves the Corwell section.
    if (m_sermonMaterialKind != SermonMaterialKind::corwell) lastPreparationMaterialKind = m_sermonMaterialKind;
}

QString AppModel::aiCustomTranslationLanguage() const {
    return settings::readString(*m_services.defaults, keys::aiCustomTranslationLanguage, QString());
}

void AppModel::setAiCustomTranslationLanguage(const QString& language) {
    // No signal goes out, so a view showing this value has to read it again.
    writeSetting(keys::aiCustomTranslationLanguage, PlistValue(language));
}

std::vector<EditingToolFolder> AppModel::preparationEditingFolders() const {
    // The result follows the layout's folder order, not the set's. A chosen id whose folder no
    // longer exists is skipped here but stays in the setting.
    std::vector<EditingToolFolder> out;
    for (const auto& folder : m_editingToolLayout.folders)
        if (m_preparationEditingFolderIDs.count(folder.id)) out.push_back(folder);
    return out;
}

bool AppModel::sermonPreviewAllowsExport() const {
    // An empty notice list allows the export; a single blocking notice among several is enough to
    // refuse it.
    return std::none_of(m_sermonPreviewBibleContentQualityNotices.begin(),
                        m_sermonPreviewBibleContentQualityNotices.end(),
                        [](const BibleContentQualityNotice& n) { return n.blocksExport; });
}

CorwellCitationPreferences AppModel::corwellCitationPreferences() const {
    // Filled by position, and three of the four values are bool: swapping two of them would still
    // compile and mix up the citation parts.
    return {m_corwellCitationIncludesTitle, m_corwellCitationTitleLanguage, m_corwellCitationIncludesScripture,
            m_corwellCitationIncludesPage};
}

QString AppModel::templateLibraryUnreadableMessage() {
    return QStringLiteral("템플릿을 읽지 못했습니다. 원본 파일을 보존했으며 저장을 덮어쓰지 않습니다. 백업 파일을 확인해 주세요.");
}

QString AppModel::templateWritesRefusedText(int errnoValue) {
    // Pass errno as saved right after the failed call, since later library calls may overwrite it.
    return QStringLiteral("템플릿을 저장할 수 없습니다. ") + files::koreanStorageReason(errnoValue);
}

// Members are destroyed in reverse order of declaration, so the action objects go before
// m_services, and the local editing actions before m_toolClock. Keep that order in the header when
// adding a member that uses another.
AppModel::~AppModel() = default;

}  // namespace qm
