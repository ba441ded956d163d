#pragma once
#include <array>

namespace qm {

// What the sermon assistant inserts; no raw value, never stored.
enum class SermonMaterialKind { bible,
                                responsiveReading,
                                hymn,
                                corwell };

inline constexpr std::array allSermonMaterialKinds{SermonMaterialKind::bible, SermonMaterialKind::responsiveReading,
                                                   SermonMaterialKind::hymn, SermonMaterialKind::corwell};

}  // namespace qm
