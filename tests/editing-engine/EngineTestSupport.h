/*
 * Runs tables of tool, input and expected text through LocalEditingEngine::transform.
 * expectTransforms checks each row under a trace from describe, which prints the input through the
 * same PrintTo that gtest uses for mismatching values.
 */
#pragma once
// Rows of text in, text out, and a readable failure for strings with invisible characters.
#include "editing-engine/LocalEditingEngine.h"
#include <gtest/gtest.h>
#include <QString>
#include <QTimeZone>
#include <ostream>
#include <string>

// It sits in the global namespace beside QString because gtest finds PrintTo by argument-dependent
// lookup.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"';
    // Going through UCS-4 keeps a surrogate pair together, so an emoji prints as one character.
    for (const char32_t c : s.toUcs4()) {
        if (c == '\n') *os << "\\n";
        else if (c == '\r') *os << "\\r";
        else if (c == '\t') *os << "\\t";
        else if (c < 0x20 || (c >= 0x2000 && c <= 0x200F) || c == 0x3000 || c == 0xA0 || c == 0xFEFF || c == 0x2028)
            *os << "\\u{" << std::hex << uint32_t(c) << std::dec << '}';
        else *os << QString::fromUcs4(&c, 1).toStdString();
    }
    *os << '"';
}

namespace qm::test {

struct TransformRow {
    LocalEditingTool tool;
    QString input;
    QString expected;
};

inline std::string describe(const TransformRow& row) {
    std::ostringstream os;
    os << rawValue(row.tool).toStdString() << " on ";
    PrintTo(row.input, &os);
    return os.str();
}

inline void expectTransforms(const std::vector<TransformRow>& rows) {
    for (const TransformRow& row : rows) {
        SCOPED_TRACE(describe(row));
        EXPECT_EQ(LocalEditingEngine::transform(row.input, row.tool), row.expected);
    }
}

inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace qm::test
