#pragma once
// The hymnal's fixed categories and topics, by which the hymn picker groups hymns.
#include <QString>
#include <cstdint>
#include <vector>

namespace qm {

struct HymnTopic {
    QString title;
    int64_t start = 0;  // inclusive hymn-number range inside its category
    int64_t end = 0;
    bool operator==(const HymnTopic&) const = default;
};

struct HymnCategoryDefinition {
    QString title;
    int64_t start = 0;
    int64_t end = 0;
    std::vector<HymnTopic> topics;
    bool operator==(const HymnCategoryDefinition&) const = default;

    // 15 categories covering 1 to 645 without gap; built once.
    static const std::vector<HymnCategoryDefinition>& catalog();
};

}  // namespace qm
