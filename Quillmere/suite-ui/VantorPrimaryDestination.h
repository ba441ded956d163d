#pragma once
// The suite's three primary destinations, titled in Korean; the shortcut digit is the
// position in declaration order, from 1.
#include <QString>
#include <array>
#include <optional>

enum class VantorPrimaryDestination { templates,
                                      editingTools,
                                      sermonAssistant };

namespace VantorPrimaryDestinations {
inline constexpr std::array allCases{VantorPrimaryDestination::templates, VantorPrimaryDestination::editingTools,
                                     VantorPrimaryDestination::sermonAssistant};
}

// The title: "템플릿", "수정 도구", "설교 작성 도우미". Also the destination's id.
QString rawValue(VantorPrimaryDestination d);
int digit(VantorPrimaryDestination d);
// Exact titles only; a trailing space builds nothing.
std::optional<VantorPrimaryDestination> vantorPrimaryDestination(const QString& raw);
