#pragma once
// The integrity check every corpus passes before anything trusts it. Reports every
// finding in checking order and never stops early; an empty list means sound.
#include "doctrine-core/CorpusValidationIssue.h"
#include "doctrine-core/DoctrineCorpus.h"

#include <vector>

namespace doctrine {

class CorpusValidator {
public:
    CorpusValidator() = delete;
    static std::vector<CorpusValidationIssue> issues(const DoctrineCorpus& corpus);
};

}  // namespace doctrine
