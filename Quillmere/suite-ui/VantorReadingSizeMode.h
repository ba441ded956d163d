#pragma once
// A reading text size: a fixed size in points, or the system's text size.
#include <optional>

class VantorReadingSizeMode {
public:
    static VantorReadingSizeMode points(double size) { return VantorReadingSizeMode(size); }
    static VantorReadingSizeMode system() { return VantorReadingSizeMode(std::nullopt); }

    bool isSystem() const { return !m_points; }
    std::optional<double> pointSize() const { return m_points; }
    // Two point sizes are equal when numerically equal.
    bool operator==(const VantorReadingSizeMode& o) const { return m_points == o.m_points; }

private:
    explicit VantorReadingSizeMode(std::optional<double> p) : m_points(p) {}
    std::optional<double> m_points;
};
