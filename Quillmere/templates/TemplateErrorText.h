#pragma once
// The user-facing Korean description of whatever a template store, planner or file step
// threw; the actions put their own sentence in front of it.
#include <QString>
#include <exception>

namespace qm {

QString templateErrorDescription(const std::exception_ptr& error);

}  // namespace qm
