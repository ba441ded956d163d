#pragma once
// Whether the host confirmed an operation's result.
#include <QString>
#include <optional>

enum class VantorHostValidation { notApplicable,
                                  confirmed,
                                  sentUnconfirmed };

QString rawValue(VantorHostValidation v);
// Exact raw values only ("notApplicable", "confirmed", "sentUnconfirmed").
std::optional<VantorHostValidation> vantorHostValidation(const QString& raw);
