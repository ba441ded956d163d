#pragma once
// Which action the last-proposal button offers.
namespace qm {
enum class AIApplicationHistoryMode { undo,
                                      redo };
}
