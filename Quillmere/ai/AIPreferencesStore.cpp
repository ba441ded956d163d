/*
 * Reads and writes the per-tool AI settings as dictionaries of texts keyed by each tool's raw
 * value. Loads go through storedMap, which drops entries that are not text, and then fill gaps
 * with the tool's defaults; saves turn their map into texts and end in writeMap, which replaces
 * the dictionary and flushes. Since a save replaces everything under its key, a change to one tool
 * has to start from the loaded map. loadOptions is the one load that may also write, when it moves
 * an old translation language.
 */
#include "ai/AIPreferencesStore.h"

#include "foundation/Text.h"

namespace qm {

namespace {

// Option values of earlier versions and what they are called now.
struct OptionMigration {
    AIToolKind tool;
    const char* stored;
    const char* now;
};
// Each row applies to its own tool only and is looked up once, so a new name must not itself be
// listed as an old one for the same tool. Two old values may share a new one, as the summary rows
// do.
const OptionMigration kOptionMigrations[] = {
    {AIToolKind::shorten, "약간 줄이기", "약간"},
    {AIToolKind::shorten, "30% 줄이기", "30%"},
    {AIToolKind::shorten, "절반으로", "절반"},
    {AIToolKind::summarize, "한 문단", "짧은 문단"},
    {AIToolKind::summarize, "3줄 요약", "짧은 문단"},
};

// For the shortening tool "30% 줄이기" becomes "30%"; a value without a row passes through for the
// caller to check against the current choices.
QString migrated(AIToolKind tool, const QString& stored) {
    for (const auto& m : kOptionMigrations)
        if (m.tool == tool && stored == QString::fromUtf8(m.stored)) return QString::fromUtf8(m.now);
    return stored;
}

// The text function turns a value into its stored form, which lets prompts, options and modes
// share this one conversion to raw-value keys.
template <class Map, class Text> StringMap byRawValue(const Map& map, Text text) {
    StringMap out;
    for (const auto& [kind, value] : map) out[rawValue(kind)] = text(value);
    return out;
}

}  // namespace

StringMap AIPreferencesStore::storedMap(const char* key) const {
    StringMap out;
    const auto value = m_defaults.dictionaryValue(QLatin1String(key));
    // A missing dictionary counts as an empty one, which makes the loads fall back to defaults.
    if (!value) return out;
    // One odd entry costs only itself: dropping the whole map would hand every tool its
    // defaults, and the next save would write those over the user's texts.
    for (const auto& [k, v] : *value)
        if (v.type() == plist::PlistType::String) out[k] = v.toString();
    return out;
}

bool AIPreferencesStore::writeMap(const char* key, const StringMap& map) {
    std::map<QString, PlistValue> entries;
    for (const auto& [k, v] : map) entries.emplace(k, PlistValue(v));
    m_defaults.set(QLatin1String(key), PlistValue::dictionary(std::move(entries)));
    // The value is set before the flush, and only the flush decides the result.
    return m_defaults.flush();
}

QString AIPreferencesStore::saveFailureStatus() {
    return QStringLiteral("설정을 저장하지 못했습니다. 이번 실행에서만 적용됩니다. 저장 위치의 접근 권한을 확인해 주세요.");
}

AIToolTextMap AIPreferencesStore::loadPrompts() const {
    const StringMap stored = storedMap(promptsKey);
    AIToolTextMap out;
    for (AIToolKind kind : allAIToolKinds()) {
        const auto it = stored.find(rawValue(kind));
        // Presence decides, not content: a prompt the user emptied stays empty and does not turn
        // back into the default.
        out[kind] = it != stored.end() ? it->second : defaultPrompt(kind);
    }
    return out;
}

AIToolTextMap AIPreferencesStore::loadOptions() {
    const StringMap stored = storedMap(optionsKey);
    AIToolTextMap out;
    std::optional<QString> movedLanguage;
    for (AIToolKind kind : allAIToolKinds()) {
        const auto it = stored.find(rawValue(kind));
        if (it == stored.end()) {
            out[kind] = defaultOption(kind);
            continue;
        }
        // Migration comes before the check against the choices; the other way round, an old name
        // would count as unknown and be replaced by the default.
        const QString text = migrated(kind, it->second);
        const QStringList choices = optionChoices(kind);
        // For translation, a text outside the choices is taken for a language and kept. This needs
        // the custom choice to be listed in optionChoices; otherwise the next load would treat "직접
        // 입력" itself as a language.
        if (kind == AIToolKind::translate && !choices.contains(text)) {
            movedLanguage = text;
            out[kind] = customTranslationChoice();
        } else {
            // A tool without choices keeps any stored text. With choices, an unknown text gives
            // way to the default in the result only.
            out[kind] = choices.isEmpty() || choices.contains(text) ? text : defaultOption(kind);
        }
    }
    if (movedLanguage) {
        // The language first: should the options be written and the language not, the
        // language would be lost.
        const QString key = QLatin1String(customTranslationLanguageKey);
        // A language the user has already typed wins, and the one found in the old option is then
        // not stored.
        if (m_defaults.stringValue(key).value_or(QString()).isEmpty()) m_defaults.set(key, PlistValue(*movedLanguage));
        // Then the options with their migrated values, so that no later load moves an old
        // option over the language the user types from now on. Only the stored entries are
        // rewritten; entries that are no tool's, or no text, stay as they were.
        auto raw = m_defaults.dictionaryValue(QLatin1String(optionsKey)).value_or(UserDefaults::Domain{});
        // A tool without a stored entry gets none here, so its default is not frozen into the
        // stored map.
        for (AIToolKind kind : allAIToolKinds()) {
            const auto entry = raw.find(rawValue(kind));
            if (entry != raw.end() && entry->second.type() == plist::PlistType::String)
                entry->second = PlistValue(out[kind]);
        }
        m_defaults.set(QLatin1String(optionsKey), PlistValue::dictionary(std::move(raw)));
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
    // A tool not listed above, a newly added one included, gets the inline mode.
    default:
        return AIProposalMode::inline_;
    }
}

AIToolModeMap AIPreferencesStore::loadModes() const {
    const StringMap stored = storedMap(modesKey);
    AIToolModeMap out;
    for (AIToolKind kind : allAIToolKinds()) {
        const auto it = stored.find(rawValue(kind));
        // A stored mode that cannot be read counts like a missing one, so both end in the tool's
        // default.
        const auto mode = it != stored.end() ? aiProposalModeFromRawValue(it->second) : std::nullopt;
        out[kind] = mode.value_or(defaultMode(kind));
    }
    return out;
}

StringMap AIPreferencesStore::loadNames() const { return storedMap(namesKey); }
StringMap AIPreferencesStore::loadDetails() const { return storedMap(detailsKey); }

bool AIPreferencesStore::saveModes(const AIToolModeMap& modes) {
    return writeMap(modesKey, byRawValue(modes, [](AIProposalMode m) { return rawValue(m); }));
}

bool AIPreferencesStore::save(const AIToolTextMap& map, const char* key) {
    // The caller's key decides which dictionary is replaced; passing the options key with a map of
    // prompts would overwrite the options.
    return writeMap(key, byRawValue(map, [](const QString& text) { return text; }));
}

bool AIPreferencesStore::saveNames(const StringMap& names) { return writeMap(namesKey, names); }
bool AIPreferencesStore::saveDetails(const StringMap& details) { return writeMap(detailsKey, details); }

bool AIPreferencesStore::saveUserDefaults(const QString& prompt, const QString& option, AIToolKind tool) {
    // Both maps are read back first, so the other tools' own defaults survive the replacement.
    StringMap prompts = storedMap(userPromptsKey);
    StringMap options = storedMap(userOptionsKey);
    prompts[rawValue(tool)] = prompt;
    options[rawValue(tool)] = option;
    const bool promptsWritten = writeMap(userPromptsKey, prompts);
    // The write stands left of the && so that it runs even if the prompts failed; userDefaults
    // needs the tool in both maps.
    return writeMap(userOptionsKey, options) && promptsWritten;
}

AIPreferencesStore::DraftSave AIPreferencesStore::saveDraft(const AIPromptDraft& draft, bool asUserDefault) {
    // Only the check trims; the prompt is stored below with its surrounding white space. This
    // return leaves both accepted and written false.
    if (text::trimmedWhitespaceAndNewlines(draft.prompt).isEmpty()) return {};
    // All three maps are loaded complete, defaults included, and saved whole. After the first
    // accepted draft, the defaults of tools never edited are therefore stored values too.
    AIToolTextMap prompts = loadPrompts();
    // Must come before the draft's option is put in: this load can move an old translation
    // language and rewrite the stored options.
    AIToolTextMap options = loadOptions();
    AIToolModeMap modes = loadModes();
    prompts[draft.tool] = draft.prompt;
    options[draft.tool] = draft.option;
    modes[draft.tool] = draft.mode;
    // Every map is written even after one failed: each write that lands is one less lost.
    bool written = save(prompts, promptsKey);
    // The call comes before the && on purpose: with the operands swapped, one failed write would
    // skip the ones after it.
    written = save(options, optionsKey) && written;
    written = saveModes(modes) && written;
    if (asUserDefault) written = saveUserDefaults(draft.prompt, draft.option, draft.tool) && written;
    return {true, written};
}

std::optional<std::pair<QString, QString>> AIPreferencesStore::userDefaults(AIToolKind tool) const {
    const StringMap prompts = storedMap(userPromptsKey);
    const StringMap options = storedMap(userOptionsKey);
    const auto prompt = prompts.find(rawValue(tool));
    const auto option = options.find(rawValue(tool));
    // Half a pair counts as no default, so a prompt is not combined with an option it was not
    // saved with.
    if (prompt == prompts.end() || option == options.end()) return std::nullopt;
    return std::make_pair(prompt->second, option->second);
}

}  // namespace qm
