#pragma once
// SHA-256 by QtCore's own code, which opens no library: for the few small texts hashed at
// every start (the built-in calendar's check, the header verse's setting keys), so libcrypto
// stays out of most runs. Several times slower than qm::sha256 (Ids.h) on large data, which
// stays the digest of data files. Same lower-case hex text as qm::sha256Hex.
#include <QByteArrayView>
#include <QString>

namespace qm {

QString sha256HexInQtCore(QByteArrayView bytes);

}  // namespace qm
