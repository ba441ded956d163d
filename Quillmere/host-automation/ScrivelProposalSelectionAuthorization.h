#pragma once
// What allows replacing a proposal just pasted: the window it went into and its text as pasted.
#include <QString>

namespace qm {

template <class Anchor> struct ScrivelProposalSelectionAuthorization {
    Anchor anchor;
    QString expected;
};

}  // namespace qm
