#pragma once
// libplist 2.2 parses and frees containers recursively, so a deeply nested input
// overflows the stack inside the library. These scans measure the nesting first,
// without building anything.
#include <QByteArray>
#include <cstdint>

namespace qm::plist::detail {

// Nesting of arrays and dictionaries in a binary property list; false when deeper
// than maxDepth, when references loop, when the object table is malformed, or when
// the tree would hold more than maxNodes values once shared references are copied
// out (the library copies each repeated reference, so a few hundred bytes can
// otherwise expand into gigabytes), or when a dictionary key holds a NUL (the library
// stops the program on reading such a key).
bool binaryNestingWithin(const QByteArray& bytes, int maxDepth, uint64_t maxNodes);
// The same for XML, by counting open <array>/<dict> elements outside comments and CDATA;
// false as well when it holds more than maxNodes values.
bool xmlNestingWithin(const QByteArray& bytes, int maxDepth, uint64_t maxNodes);

}  // namespace qm::plist::detail
