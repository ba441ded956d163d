/*
 * Supplies one complete citation payload and, as a separate literal, the text that payload should
 * render to. bridgePayload lets a test swap the body text and keeps the rest fixed, so
 * bridgeRenderedText matches only the default body. A change to the edition, regulation, hierarchy
 * or source has to be made in both functions.
 */
#pragma once
// Canonical payloads for the citation bridge's tests, every value spelled out.
#include "doctrine-core/CitationPayload.h"

namespace qm::test {

inline doctrine::CitationPayload bridgePayload(const QString& text = QStringLiteral("제1조 교회는 예배한다.")) {
    using namespace doctrine;
    return CitationPayload{1,
                           ContentUnitID(QStringLiteral("u1")),
                           text,
                           Edition{EditionID(QStringLiteral("e2025")), QStringLiteral("2025판"), 2025,
                                   QStringLiteral("2026-04-30"), QStringLiteral("r7"), QStringLiteral("1.0.0")},
                           Regulation{RegulationID(QStringLiteral("reg")), EditionID(QStringLiteral("e2025")), QStringLiteral("교리"), {QStringLiteral("교리")}},
                           {HierarchyComponent{QStringLiteral("c1"), HierarchyKind::chapter, QStringLiteral("제1장")},
                            HierarchyComponent{QStringLiteral("a1"), HierarchyKind::article, QStringLiteral("제1조")}},
                           OfficialSource{QStringLiteral("교리와 장정"), QStringLiteral("https://example.org/doctrine/2025")},
                           {}};
}

// Its rendered text, written out.
inline QString bridgeRenderedText() {
    // Spelled out rather than built from bridgePayload, so a change in rendering shows as a
    // mismatch instead of moving both sides together.
    return QStringLiteral("제1조 교회는 예배한다.\n판본: 2025판\n규정: 교리\n위치: 제1장 \u203A 제1조\n"
                          "공식 출처: 교리와 장정 \u2014 https://example.org/doctrine/2025");
}

}  // namespace qm::test
