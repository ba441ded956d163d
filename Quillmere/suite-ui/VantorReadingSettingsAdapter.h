#pragma once
// A reading text size setting with its bounds. Nothing checks that the bounds are ordered or
// that the size lies between them.
#include "suite-ui/VantorReadingSizeMode.h"

class VantorReadingSettingsAdapter {
public:
    VantorReadingSettingsAdapter(VantorReadingSizeMode mode, double minimum, double maximum)
        : m_mode(mode), m_minimum(minimum), m_maximum(maximum) {}

    // What a fresh installation starts from: 18 points within 12…40.
    static VantorReadingSettingsAdapter newInstallation() {
        return VantorReadingSettingsAdapter(VantorReadingSizeMode::points(18.0), 12.0, 40.0);
    }

    const VantorReadingSizeMode& mode() const { return m_mode; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    // The stored mode unchanged, also outside the bounds.
    VantorReadingSizeMode resolvedDisplaySize() const { return m_mode; }

    bool operator==(const VantorReadingSettingsAdapter&) const = default;

private:
    VantorReadingSizeMode m_mode;
    double m_minimum;
    double m_maximum;
};
