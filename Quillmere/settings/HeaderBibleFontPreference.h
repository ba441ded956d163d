#pragma once
// The font families the font pickers offer: every installed family with its name in the
// user's language (Korean when the font carries one), ordered by that label as people sort
// (case ignored, numbers by value, Korean rules). Made once per process, on first use.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace qm::HeaderBibleFontPreference {

struct Family {
    QString name;   // what is stored and asked for
    QString label;  // what is shown
    bool operator==(const Family&) const = default;
};

const std::vector<Family>& availableFamilies();
// The installed families as fontconfig lists them now, unsorted and not kept.
std::vector<Family> readInstalledFamilies();

// The order of availableFamilies(): stable, by label.
std::vector<Family> sortedByLabel(std::vector<Family> families);

}  // namespace qm::HeaderBibleFontPreference
