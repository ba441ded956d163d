#pragma once
// The one colour vocabulary of AI proposals, shared by what is written into the host and by the
// screens that show a proposal: new whole text and supplements purple, translations and titles
// blue, inline marks red. Fixed RGB values, so the host receives the same colour whatever the
// desktop theme.
#include "host-automation/richtext/TextAttributes.h"

namespace qm::AIProposalPalette {

inline constexpr int purpleRed = 175, purpleGreen = 82, purpleBlue = 222;
inline constexpr int blueRed = 0, blueGreen = 122, blueBlue = 255;
inline constexpr int redRed = 255, redGreen = 59, redBlue = 48;

inline TextColor purple() { return {purpleRed, purpleGreen, purpleBlue, 255}; }
inline TextColor blue() { return {blueRed, blueGreen, blueBlue, 255}; }
inline TextColor red() { return {redRed, redGreen, redBlue, 255}; }

}  // namespace qm::AIProposalPalette
