#pragma once
// The file type of data packs and of the stand-alone base-resource archive: the "format"
// value both files carry. tools/vantor_pack_gen.py writes the same text.
namespace qm {

inline constexpr char kVantorPackTypeIdentifier[] = "kr.quillmere.vantorpack";
static_assert(sizeof(kVantorPackTypeIdentifier) == 24, "23 characters");

}  // namespace qm
