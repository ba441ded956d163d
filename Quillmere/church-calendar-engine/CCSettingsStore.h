#pragma once
// A place to keep calendar settings. The library itself neither implements nor calls it;
// the application keeps its calendar preferences in a store of its own.
#include "CCSettings.h"
#include <optional>

class CCSettingsStore {
public:
    virtual ~CCSettingsStore() = default;
    // Nothing when no settings were saved yet.
    virtual std::optional<CCSettings> load() const = 0;
    virtual void save(const CCSettings& settings) = 0;
};
