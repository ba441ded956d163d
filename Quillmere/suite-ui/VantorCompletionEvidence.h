#pragma once
// How a finished operation was completed: locally only, or confirmed by the host.
#include <QString>
#include <optional>

enum class VantorCompletionEvidence { localCompleted,
                                      hostConfirmed };

QString rawValue(VantorCompletionEvidence e);
// Exact raw values only ("localCompleted", "hostConfirmed").
std::optional<VantorCompletionEvidence> vantorCompletionEvidence(const QString& raw);
