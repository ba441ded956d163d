// The stored tool layout and the AI preferences, read from arbitrary bytes. The bytes are
// read as a stored layout (JSON) and as a defaults domain (a property list whose entries go
// into the store under their own keys). Besides not crashing: a repaired layout holds every
// tool once and keeps the stored folders, and reads back equal from its own bytes; every
// preference load answers all 17 tools with options among the choices, a second load
// answers the same and moves no language, and a saved draft reads back.
#include "ai/AIPreferencesStore.h"
#include "editing-engine/EditingToolLayout.h"
#include "platform/testing/MemoryUserDefaults.h"

#include <cstdint>
#include <cstdlib>
#include <set>

namespace {

void checkLayout(const QByteArray& bytes) {
    qm::EditingToolLayout layout;
    try {
        layout = qm::decodeEditingToolLayout(bytes);
    } catch (const qm::json::JsonDecodeError&) {
        return;
    }
    qm::EditingToolLayout repaired = layout;
    repaired.repair();
    if (repaired.folders.size() < layout.folders.size()) std::abort();
    std::set<qm::LocalEditingTool> local;
    std::set<qm::AIToolKind> ai;
    size_t localCount = 0, aiCount = 0;
    for (size_t i = 0; i < repaired.folders.size(); ++i) {
        const auto& f = repaired.folders[i];
        if (i < layout.folders.size() && (f.id != layout.folders[i].id || f.name != layout.folders[i].name ||
                                          f.icon != layout.folders[i].icon))
            std::abort();
        local.insert(f.tools.begin(), f.tools.end());
        ai.insert(f.aiTools.begin(), f.aiTools.end());
        localCount += f.tools.size();
        aiCount += f.aiTools.size();
    }
    if (localCount != 57 || local.size() != 57 || aiCount != 17 || ai.size() != 17) std::abort();
    if (qm::decodeEditingToolLayout(qm::encodeEditingToolLayout(repaired)) != repaired) std::abort();
}

void checkPreferences(const QByteArray& bytes) {
    qm::PlistValue root;
    try {
        root = qm::plist::deserialize(bytes);
    } catch (const std::exception&) {
        return;
    }
    if (root.type() != qm::plist::PlistType::Dictionary) return;
    auto defaults = qm::makeMemoryUserDefaults();
    for (const auto& [key, value] : root.entries()) defaults->set(key, value);
    qm::AIPreferencesStore store(*defaults);
    const auto prompts = store.loadPrompts();
    const auto options = store.loadOptions();
    const auto modes = store.loadModes();
    if (prompts.size() != 17 || options.size() != 17 || modes.size() != 17) std::abort();
    for (const auto& [kind, option] : options) {
        const QStringList choices = qm::optionChoices(kind);
        if (!choices.isEmpty() && !choices.contains(option)) std::abort();
    }
    const auto language = defaults->value(QLatin1String(qm::AIPreferencesStore::customTranslationLanguageKey));
    if (store.loadOptions() != options) std::abort();
    if (defaults->value(QLatin1String(qm::AIPreferencesStore::customTranslationLanguageKey)) != language) std::abort();
    store.loadNames();
    store.loadDetails();
    const qm::AIToolKind tool = qm::allAIToolKinds()[size_t(bytes.size()) % 17];
    const qm::AIPromptDraft draft{tool, QStringLiteral("프롬프트 {option}"), options.at(tool), modes.at(tool)};
    if (!store.saveDraft(draft, bytes.size() % 2 == 0)) std::abort();
    if (store.loadPrompts().at(tool) != draft.prompt) std::abort();
    if (bytes.size() % 2 == 0 && !store.userDefaults(tool)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkLayout(bytes);
    checkPreferences(bytes);
    return 0;
}
