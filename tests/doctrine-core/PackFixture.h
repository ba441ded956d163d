/*
 * Copies a generated data pack into a temporary directory and lets a test alter the copy through
 * paths relative to its root. A raw write leaves the manifest alone, so the declared size and
 * digest can stop matching, while declared writes and corpus edits go on to update the manifest
 * entry. Manifest edits read the JSON from disk, let a callback change the object and write it
 * back. Nothing is cached between calls, so edits build on each other in call order. The directory
 * is removed with the object.
 */
#pragma once
// A writable copy of a generated data pack, with edits that keep (or deliberately break)
// the manifest's sizes and digests. Digests here come from Qt's hash, not the validator.
#include "doctrine-core/DataPackError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <ostream>

namespace doctrine::test {

// The macro has to expand to a string literal, because it is joined to "/" at compile time.
inline QString generatedPack(const char* version = "1.0.0") {
    return QStringLiteral(QM_DOCTRINE_GENERATED_PACKS "/") + QString::fromLatin1(version);
}

inline const QString kCorpusPath = QStringLiteral("corpus/doctrine.json");
inline const QString kAssetPath = QStringLiteral("assets/figure-1.png");

inline void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // The rest of the path keeps its leading slash, so the source must be given without a
        // trailing one; otherwise the target name and the relative path would run together.
        const QString dst = to + src.mid(from.size());
        // QFile::copy creates no folders, so each folder met on the way is made here.
        if (QFileInfo(src).isDir()) QDir().mkpath(dst);
        else QFile::copy(src, dst);
    }
}

class PackCopy {
public:
    explicit PackCopy(const QString& source = generatedPack(), const QString& name = QStringLiteral("pack"))
        : m_dir(m_tmp.path() + QLatin1Char('/') + name) {
        copyTree(source, m_dir);
    }
    const QString& dir() const { return m_dir; }
    QString path(const QString& relative) const { return m_dir + QLatin1Char('/') + relative; }
    QString scratch() const { return m_tmp.path(); }

    // A file that cannot be opened reads as empty, just like a file with no content.
    QByteArray read(const QString& relative) const {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString& relative, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile f(path(relative));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }

    // Missing or invalid JSON gives an empty object, not an error.
    QJsonObject manifest() const { return QJsonDocument::fromJson(read(QStringLiteral("manifest.json"))).object(); }
    void setManifest(const QJsonObject& m) const { write(QStringLiteral("manifest.json"), QJsonDocument(m).toJson()); }
    void editManifest(const std::function<void(QJsonObject&)>& edit) const {
        QJsonObject m = manifest();
        edit(m);
        setManifest(m);
    }
    // Edits the first file entry with that path.
    void editEntry(const QString& relative, const std::function<void(QJsonObject&)>& edit) const {
        editManifest([&](QJsonObject& m) {
            // Qt hands out copies of JSON values, so the changed entry goes back into the array
            // and the array back into the manifest. Without a matching path the list stays as it
            // was.
            QJsonArray files = m[QStringLiteral("files")].toArray();
            for (int i = 0; i < files.size(); ++i) {
                QJsonObject f = files[i].toObject();
                if (f[QStringLiteral("relativePath")].toString() != relative) continue;
                edit(f);
                files[i] = f;
                break;
            }
            m[QStringLiteral("files")] = files;
        });
    }
    static QJsonObject entry(const QString& relative, const QByteArray& bytes, const QString& role) {
        return QJsonObject{{QStringLiteral("relativePath"), relative},
                           {QStringLiteral("byteCount"), bytes.size()},
                           {QStringLiteral("sha256"), QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())},
                           {QStringLiteral("mediaType"), QStringLiteral("application/octet-stream")},
                           {QStringLiteral("role"), role}};
    }
    // Writes the file and declares it (or updates its declaration) with its true size and digest.
    void writeDeclared(const QString& relative, const QByteArray& bytes, const QString& role = QStringLiteral("asset")) const {
        write(relative, bytes);
        bool found = false;
        editManifest([&](QJsonObject& m) {
            QJsonArray files = m[QStringLiteral("files")].toArray();
            for (int i = 0; i < files.size(); ++i) {
                if (files[i].toObject()[QStringLiteral("relativePath")].toString() != relative) continue;
                QJsonObject e = entry(relative, bytes, files[i].toObject()[QStringLiteral("role")].toString());
                files[i] = e;
                found = true;
            }
            if (!found) files.append(entry(relative, bytes, role));
            m[QStringLiteral("files")] = files;
        });
    }
    QJsonObject corpus() const { return QJsonDocument::fromJson(read(kCorpusPath)).object(); }
    // Declares the new bytes as well, so a test reaches the checks on content instead of failing
    // on the digest.
    void editCorpus(const std::function<void(QJsonObject&)>& edit) const {
        QJsonObject c = corpus();
        edit(c);
        writeDeclared(kCorpusPath, QJsonDocument(c).toJson(QJsonDocument::Compact));
    }

private:
    // Must stay ahead of m_dir, whose initialiser reads the temporary path.
    QTemporaryDir m_tmp;
    QString m_dir;
};

}  // namespace doctrine::test

namespace doctrine {
// GoogleTest finds this by argument-dependent lookup, so it has to live in the namespace of
// DataPackError.
inline void PrintTo(const DataPackError& e, std::ostream* os) { *os << e.what(); }
}  // namespace doctrine
