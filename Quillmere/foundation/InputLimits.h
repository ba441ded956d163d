#pragma once
// How much a reader of outside input (files, packs, backups, peers' messages) builds in memory
// at most, in one place. A tree node costs about 100 to 250 bytes, so a file of many tiny
// values ("[[],[],…]", "<array/><array/>…") would otherwise take 70 times its size in memory
// within the byte caps (templates import 128 MiB, restore 1 GiB); these keep any such tree to
// a few hundred MB. Real documents hold far fewer values: a whole Bible translation about
// 200,000, a full template library about as many.
#include <cstdint>

namespace qm::limits {

inline constexpr int64_t kJsonValues = 2'000'000;    // values of one JSON document read as a tree
inline constexpr uint64_t kPlistValues = 1'000'000;  // values of one property list read as a tree

}  // namespace qm::limits
