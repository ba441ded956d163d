// qm-corwell-gen --out FILE [--page-length N] [--seed N] [--max-pages-per-sermon N]
// Writes the synthetic Corwell collection (see CorwellSyntheticCollection.h).
#include "CorwellSyntheticCollection.h"
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

// Exits with 0 on success, 1 if the file cannot be written and 2 on bad arguments.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    qm::synthetic::CorwellCollectionOptions options;
    QString out;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option at the end of the line gets an empty value, which the check below refuses. If
        // an option is repeated, the last one wins.
        const QString value = i + 1 < args.size() ? args[i + 1] : QString();
        bool ok = true;
        if (a == QLatin1String("--out")) out = value;
        else if (a == QLatin1String("--page-length")) options.pageLength = value.toInt(&ok);
        else if (a == QLatin1String("--seed")) options.seed = value.toULongLong(&ok);
        else if (a == QLatin1String("--max-pages-per-sermon")) options.maxPagesPerSermon = value.toInt(&ok);
        else ok = false;
        if (!ok || value.isEmpty()) {
            std::fprintf(stderr, "usage: qm-corwell-gen --out FILE [--page-length N] [--seed N] [--max-pages-per-sermon N]\n");
            return 2;
        }
        ++i;
    }
    if (out.isEmpty() || options.pageLength < 1 || options.maxPagesPerSermon < 0) {
        std::fprintf(stderr, "usage: qm-corwell-gen --out FILE [--page-length N] [--seed N] [--max-pages-per-sermon N]\n");
        return 2;
    }
    QSaveFile file(out);
    // The bytes go to a temporary file that commit() renames into place, so after a failure an
    // existing file keeps its old content.
    if (!file.open(QIODevice::WriteOnly) || file.write(qm::synthetic::corwellCollectionBytes(options)) < 0 || !file.commit()) {
        std::fprintf(stderr, "qm-corwell-gen: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
