#pragma once
// An AI request or connection step stopped because its caller cancelled it (or the server
// reported the response as cancelled). Callers show their own cancellation text; never logged.
#include <exception>

namespace qm {

class AIRequestCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "AI request cancelled"; }
};

}  // namespace qm
