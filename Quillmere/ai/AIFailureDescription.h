#pragma once
// The Korean text of any failure on the AI path (connection, API key requests, the key's
// store, the Codex folders), for the connection line and the status line.
#include <QString>
#include <exception>

namespace qm {

QString aiFailureDescription(const std::exception_ptr& error);

}  // namespace qm
