#pragma once
// What the data-pack import asks of the Corwell corpus for a pack's copy of the collection:
// decode it and run the collection's checks, before anything of the pack is written. It
// joins the two areas here, where the program wires its services: the corpus reads packs
// through the store, so the store cannot depend on the corpus.
#include <QByteArray>
#include <QString>

namespace qm {

// Throws VantorPackImportError: a file that does not decode with its format text (naming
// the path inside the pack), a failed check with the collection's own Korean text.
void checkPackSermonCollection(const QString& packPath, const QByteArray& utf8);

}  // namespace qm
