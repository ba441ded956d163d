#pragma once
// The local tools on plain text. Pure functions without side effects: their results
// depend only on the arguments and, for the number and date tools, the current locale and
// time zone (and the clock, for fullAge). The runner captures the host selection, calls
// these and writes the result back.
//
// A character here is a grapheme cluster (CR LF is one); regular expressions keep ICU's
// syntax. No function fails: a tool with nothing to do returns its input, and callers find
// out whether anything changed by comparing texts.
#include "editing-engine/LocalEditingTool.h"
#include "editing-engine/NumericDateFormat.h"
#include <QDateTime>
#include <QString>
#include <optional>

namespace qm {

class Clock;

class LocalEditingEngine {
public:
    LocalEditingEngine() = delete;

    // The rewritten text; the insertion and report tools return the text unchanged.
    // fullAge reads the time from the clock (the system clock when none is given).
    static QString transform(const QString& text, LocalEditingTool tool, const Clock* clock = nullptr);
    // The report of estimateSermonTime and auditBibleReferences; none for every other tool.
    static std::optional<QString> report(LocalEditingTool tool, const QString& text);
    // The text the seven date-insertion tools put at the cursor for this moment and format;
    // none for every other tool and when a calendar step yields no date.
    static std::optional<QString> insertionText(LocalEditingTool tool, const QDateTime& now, NumericDateFormat format);
};

}  // namespace qm
