// The stand-alone base-resource archive: arbitrary bytes as the archive file, then the
// extraction checks. An archive that passes them all is extracted into a scratch folder.
#include "suite-ui/VantorBaseResourcePack.h"
#include "foundation/Files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir scratch;
    const QString file = scratch.path() + QStringLiteral("/archive");
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        const qm::VantorBaseResourcePack pack = qm::VantorBaseResourcePack::read(file);
        const QString out = scratch.path() + QStringLiteral("/out");
        qm::files::removeRecursively(out);
        pack.write(qm::VantorBaseResourceApp::scrivel, out);
    } catch (const qm::VantorBaseResourcePack::ImportError&) {
    } catch (const qm::files::FileError&) {
    }
    return 0;
}
