#pragma once
// Korean wording of doctrine data-pack failures for the user: one sentence per case of
// DataPackError, naming what was wrong, with the path or version where there is one.
#include <QString>
#include <exception>

namespace doctrine {
class DataPackError;
}

namespace qm {

QString doctrinePackErrorSentence(const doctrine::DataPackError& error);
// The text shown when an import failed: an operation sentence, then the reason.
QString doctrinePackImportFailureMessage(const std::exception_ptr& error);
QString doctrinePackInstalledMessage(const QString& packVersion);
QString doctrinePackImportBusyMessage();

}  // namespace qm
