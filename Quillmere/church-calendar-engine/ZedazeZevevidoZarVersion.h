#pragma once
// This build of the calendar library.
#include <cstdint>

namespace ZedazeZevevidoZarVersion {
inline constexpr const char* package = "0.1.0-dev";
// The calendar file format the engine accepts.
inline constexpr int64_t schema = 1;
// The data the library ships with. "SYN" stands where a church body's short code would:
// the built-in year is synthetic, made by tools/calendar-gen, not a published calendar.
inline constexpr const char* data = "SYN-2026.1";
}  // namespace ZedazeZevevidoZarVersion
