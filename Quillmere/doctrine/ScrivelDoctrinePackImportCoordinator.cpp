/*
 * Runs a pack installation as a coroutine and publishes its state through notifying properties.
 * importPack() raises the busy flag before its first wait, clears the old messages, awaits the
 * hook and then the installer, and settles messages, generation and flag in that order. The
 * coordinator may be destroyed during either wait, so it is used again only after a check.
 */
#include "doctrine/ScrivelDoctrinePackImportCoordinator.h"

#include "doctrine-core/DataPackStore.h"
#include "doctrine/DoctrinePackImportMessages.h"

#include <QPointer>

namespace qm {

ScrivelDoctrinePackImportCoordinator::ScrivelDoctrinePackImportCoordinator(
    std::shared_ptr<doctrine::DataPackStore> packStore, QObject* parent)
    : ScrivelDoctrinePackImportCoordinator(
          Installer([store = std::move(packStore)](const QString& location) {
              return doctrinePackInstalledMessage(store->installValidatedPack(location).manifest.packVersion);
          }),
          parent) {}

ScrivelDoctrinePackImportCoordinator::ScrivelDoctrinePackImportCoordinator(Installer installer, QObject* parent)
    : QObject(parent), m_installer(std::move(installer)) {}

void ScrivelDoctrinePackImportCoordinator::setImporting(bool v) {
    if (m_isImporting == v) return;
    m_isImporting = v;
    emit isImportingChanged();
}

void ScrivelDoctrinePackImportCoordinator::setMessages(QString result, QString error) {
    if (m_resultMessage != result) {
        m_resultMessage = std::move(result);
        emit resultMessageChanged();
    }
    if (m_errorMessage != error) {
        m_errorMessage = std::move(error);
        emit errorMessageChanged();
    }
}

Task<bool> ScrivelDoctrinePackImportCoordinator::importPack(QString location) {
    if (m_isImporting) {
        // Passing the present result back leaves it unchanged, so a refusal touches only the error
        // text.
        setMessages(m_resultMessage, doctrinePackImportBusyMessage());
        co_return false;
    }
    setImporting(true);
    setMessages({}, {});
    std::exception_ptr failure;
    QString installed;
    const QPointer<ScrivelDoctrinePackImportCoordinator> self(this);  // may be gone when the work ends
    try {
        if (m_beforeInstall) co_await m_beforeInstall();
        // Caught just below like any other failure; the check after the try then throws it again
        // to the caller.
        if (!self) throw OwnerGone();
        // The work holds its own copy of the installer, so it needs nothing of this object while
        // it runs.
        auto work = [installer = m_installer, location] { return installer(location); };
        installed = co_await runDetached(std::move(work));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) throw OwnerGone();
    if (failure) {
        setMessages({}, doctrinePackImportFailureMessage(failure));
    } else {
        setMessages(installed, {});
        ++m_reloadGeneration;
        emit reloadGenerationChanged();
    }
    setImporting(false);
    // True means that the import ran, even if it failed; the error message tells the two apart.
    co_return true;
}

}  // namespace qm
