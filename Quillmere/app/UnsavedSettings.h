#pragma once
// Settings the store could not write (a read-only or full settings folder) are lost when the
// application quits; the user is asked first, naming what would be lost and why.
#include "platform/Dialogs.h"
#include <QStringList>
#include <optional>

namespace qm {

class UserDefaults;

// The settings the keys belong to, in Korean, each once, in a fixed order.
QStringList unsavedSettingNames(const QStringList& keys);

// The question to ask before quitting: none when everything is written (the store is asked to
// write once more first, so a folder that became writable meanwhile ends it quietly).
// `folder` is where the settings are kept, named in the question.
std::optional<AlertOptions> unsavedSettingsQuestion(UserDefaults& defaults, const QString& folder);

}  // namespace qm
