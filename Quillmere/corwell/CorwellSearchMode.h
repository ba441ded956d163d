#pragma once
// How the Corwell sermons are searched.
namespace qm {
enum class CorwellSearchMode { number, content, meaning };
}
