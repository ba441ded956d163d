/*
 * Maps the destinations to titles, shortcut digits and back. The title doubles as the id, so
 * rewording one also changes what the lookup accepts.
 */
#include "suite-ui/VantorPrimaryDestination.h"

QString rawValue(VantorPrimaryDestination d) {
    switch (d) {
    case VantorPrimaryDestination::templates: return QStringLiteral("템플릿");
    case VantorPrimaryDestination::editingTools: return QStringLiteral("수정 도구");
    case VantorPrimaryDestination::sermonAssistant: return QStringLiteral("설교 작성 도우미");
    }
    return {};
}

// Gives 1, 2 and 3 in the order of allCases, and 0 for a value not listed there.
int digit(VantorPrimaryDestination d) {
    for (size_t i = 0; i < VantorPrimaryDestinations::allCases.size(); ++i)
        if (VantorPrimaryDestinations::allCases[i] == d) return int(i) + 1;
    return 0;
}

std::optional<VantorPrimaryDestination> vantorPrimaryDestination(const QString& raw) {
    for (VantorPrimaryDestination d : VantorPrimaryDestinations::allCases)
        if (rawValue(d) == raw) return d;
    return std::nullopt;
}
