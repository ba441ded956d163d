#pragma once
// Per-tool AI preferences and the custom tool names, read from the user defaults.
#include "ai-proposals/AIProposalMode.h"
#include "editing-engine/AIToolKind.h"
#include "platform/UserDefaults.h"
#include <map>

namespace qm {

using AIToolTextMap = std::map<AIToolKind, QString>;
using AIToolModeMap = std::map<AIToolKind, AIProposalMode>;
using StringMap = std::map<QString, QString>;

class AIPreferencesStore {
public:
    static constexpr const char* promptsKey = "Quillmere.aiPrompts.v1";
    static constexpr const char* optionsKey = "Quillmere.aiOptions.v1";
    static constexpr const char* modesKey = "Quillmere.aiProposalModes.v1";
    static constexpr const char* namesKey = "Quillmere.editingToolNames.v1";
    static constexpr const char* detailsKey = "Quillmere.editingToolDetails.v1";

    explicit AIPreferencesStore(UserDefaults& defaults) : m_defaults(defaults) {}

    // Every load answers an entry for each of the 17 tools and never fails.
    AIToolTextMap loadPrompts() const;
    AIToolTextMap loadOptions() const;
    AIToolModeMap loadModes() const;
    StringMap loadNames() const;
    StringMap loadDetails() const;

    static AIProposalMode defaultMode(AIToolKind kind);

private:
    StringMap storedMap(const char* key) const;   // empty unless every key and value is text
    UserDefaults& m_defaults;
};

}  // namespace qm
