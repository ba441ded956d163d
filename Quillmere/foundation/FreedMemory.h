#pragma once
// After a large piece of work whose intermediate data has been freed (a file read and
// decoded on a worker thread), the allocator may keep the freed pages for reuse. Handing
// them back keeps an idle process small.
namespace qm {

// Returns the free pages of every allocator arena to the system (a no-op where the C
// library offers no way to do so).
void returnFreedMemoryToSystem();

}  // namespace qm
