#include "ai/AIPreferencesStore.h"

namespace qm {

StringMap AIPreferencesStore::storedMap(const char* key) const {
    StringMap out;
    const auto value = m_defaults.value(QLatin1String(key));
    if (!value || value->type() != plist::PlistType::Dictionary) return {};
    for (const auto& [k, v] : value->entries()) {
        if (v.type() != plist::PlistType::String) return {};   // one odd entry discards the map
        out[k] = v.toString();
    }
    return out;
}

// Default prompts come with the AI prompt catalogue; until then a tool without a
// stored prompt has an empty one.
AIToolTextMap AIPreferencesStore::loadPrompts() const {
    const StringMap stored = storedMap(promptsKey);
    AIToolTextMap out;
    for (AIToolKind kind : allAIToolKinds()) {
        const auto it = stored.find(rawValue(kind));
        out[kind] = it != stored.end() ? it->second : QString();
    }
    return out;
}

AIToolTextMap AIPreferencesStore::loadOptions() const {
    const StringMap stored = storedMap(optionsKey);
    AIToolTextMap out;
    for (AIToolKind kind : allAIToolKinds()) {
        const auto it = stored.find(rawValue(kind));
        const QStringList choices = optionChoices(kind);
        if (it == stored.end() || (!choices.isEmpty() && !choices.contains(it->second)))
            out[kind] = defaultOption(kind);
        else
            out[kind] = it->second;
    }
    return out;
}

AIProposalMode AIPreferencesStore::defaultMode(AIToolKind kind) {
    switch (kind) {
    case AIToolKind::polish:
    case AIToolKind::shorten:
    case AIToolKind::expand:
    case AIToolKind::summarize:
    case AIToolKind::deliveryFeedback:
    case AIToolKind::discussionQuestions:
        return AIProposalMode::whole;
    default:
        return AIProposalMode::inline_;
    }
}

AIToolModeMap AIPreferencesStore::loadModes() const {
    const StringMap stored = storedMap(modesKey);
    AIToolModeMap out;
    for (AIToolKind kind : allAIToolKinds()) {
        const auto it = stored.find(rawValue(kind));
        const auto mode = it != stored.end() ? aiProposalModeFromRawValue(it->second) : std::nullopt;
        out[kind] = mode.value_or(defaultMode(kind));
    }
    return out;
}

StringMap AIPreferencesStore::loadNames() const { return storedMap(namesKey); }
StringMap AIPreferencesStore::loadDetails() const { return storedMap(detailsKey); }

}  // namespace qm
