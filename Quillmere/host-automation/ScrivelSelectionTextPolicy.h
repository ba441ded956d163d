#pragma once
// How a copied selection is compared with the text expected there.
#include <QString>

namespace qm {

enum class ScrivelSelectionTextPolicy {
    exact,  // equal UTF-16 unit for unit
    // The same words in the same order: whitespace runs (spaces, tabs, line breaks) split the
    // texts and are not compared. A text of whitespace only never matches.
    whitespaceInsensitive,
};

bool matches(ScrivelSelectionTextPolicy policy, const QString& copied, const QString& expected);

}  // namespace qm
