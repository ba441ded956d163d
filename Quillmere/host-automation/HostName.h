#pragma once
// The host's name as the user knows it ("LibreOffice Writer"), for every message that names
// it. main() sets it once from the chosen host profile before anything else runs; until then,
// and in tests that do not set it, it is the default profile's name.
#include "foundation/KoreanParticle.h"
#include <QString>

namespace qm {

QString hostName();
// The name followed by the particle it takes ("LibreOffice Writer를").
inline QString hostName(korean::Particle p) { return korean::withParticle(hostName(), p); }
void setHostName(const QString& displayName);

}  // namespace qm
