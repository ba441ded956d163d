#pragma once
// The per-tool AI settings in the run's user defaults: prompt, option and proposal mode of
// each of the 17 AI tools, the user's own default prompt and option, and the custom names
// and descriptions of the editing tools. Each map is one stored dictionary of texts; every
// save replaces the whole map. Used on the main thread only.
#include "ai-values/AIPromptDraft.h"
#include "ai-values/AIProposalMode.h"
#include "editing-engine/AIToolKind.h"
#include "platform/UserDefaults.h"
#include <map>
#include <optional>
#include <utility>

namespace qm {

using AIToolTextMap = std::map<AIToolKind, QString>;
using AIToolModeMap = std::map<AIToolKind, AIProposalMode>;
using StringMap = std::map<QString, QString>;

class AIPreferencesStore {
public:
    static constexpr const char* promptsKey = "Quillmere.aiPrompts.v1";
    static constexpr const char* optionsKey = "Quillmere.aiOptions.v1";
    static constexpr const char* modesKey = "Quillmere.aiProposalModes.v1";
    static constexpr const char* userPromptsKey = "Quillmere.aiUserPrompts.v1";
    static constexpr const char* userOptionsKey = "Quillmere.aiUserOptions.v1";
    static constexpr const char* namesKey = "Quillmere.editingToolNames.v1";
    static constexpr const char* detailsKey = "Quillmere.editingToolDetails.v1";
    // One text, not a map: the target language the user typed for the translation tool.
    static constexpr const char* customTranslationLanguageKey = "aiCustomTranslationLanguage";
    // The translation tool's choice that stands for the typed language.
    static QString customTranslationChoice() { return QStringLiteral("직접 입력"); }

    explicit AIPreferencesStore(UserDefaults& defaults) : m_defaults(defaults) {}

    // Every load answers an entry for each of the 17 tools and never fails. A stored entry
    // that is not text is passed over; the rest of its map still counts.
    AIToolTextMap loadPrompts() const;  // stored prompt (also an empty one), else the default
    // Stored option with the old values migrated, else the default option. A translation
    // language stored as the option moves to the custom language (unless the user already
    // typed one there) and the option becomes "직접 입력"; the migrated options are then
    // written back, so the move happens once.
    AIToolTextMap loadOptions();
    AIToolModeMap loadModes() const;  // stored mode, else the tool's default mode
    StringMap loadNames() const;      // custom names, keyed "local." / "ai." + raw value
    StringMap loadDetails() const;    // custom descriptions, keyed the same way

    // Every save answers false when the defaults could not write it to disk (the value still
    // holds for this run).
    bool saveModes(const AIToolModeMap& modes);
    bool save(const AIToolTextMap& map, const char* key);
    bool saveNames(const StringMap& names);
    bool saveDetails(const StringMap& details);
    // Sets the tool's entry in both user maps (prompts first).
    bool saveUserDefaults(const QString& prompt, const QString& option, AIToolKind tool);
    // Refused (false), writing nothing, when the prompt is blank after trimming white space
    // and line breaks. Otherwise stores the prompt as typed, the option and the mode of the
    // tool (and with asUserDefault also as the user's own default) and answers true, with
    // `written` false when some write did not reach the disk.
    struct DraftSave {
        bool accepted = false;
        bool written = false;
        explicit operator bool() const { return accepted; }
    };
    DraftSave saveDraft(const AIPromptDraft& draft, bool asUserDefault);
    // The user's own default (prompt, option), only when both user maps hold the tool.
    std::optional<std::pair<QString, QString>> userDefaults(AIToolKind tool) const;

    static AIProposalMode defaultMode(AIToolKind kind);
    // The status line after a failed save.
    static QString saveFailureStatus();

private:
    StringMap storedMap(const char* key) const;
    bool writeMap(const char* key, const StringMap& map);
    UserDefaults& m_defaults;
};

}  // namespace qm
