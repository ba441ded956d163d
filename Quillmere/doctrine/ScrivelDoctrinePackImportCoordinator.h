#pragma once
// The observable state of importing a doctrine data pack: whether an import runs, the text
// about the last success or failure, and a generation that views raise their reload on.
// One import at a time: a second one while the first runs is refused, never queued.
// beforeInstall runs on the main thread first, then the installer on the thread pool.
#include "foundation/Async.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace doctrine {
class DataPackStore;
}

namespace qm {

class ScrivelDoctrinePackImportCoordinator : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isImporting READ isImporting NOTIFY isImportingChanged)
    Q_PROPERTY(qulonglong reloadGeneration READ reloadGeneration NOTIFY reloadGenerationChanged)
    Q_PROPERTY(QString resultMessage READ resultMessage NOTIFY resultMessageChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
public:
    // Installs the pack at the given location and returns a text about it; safe on any thread.
    using Installer = std::function<QString(const QString& location)>;
    using BeforeInstall = std::function<Task<void>()>;

    // Installs unpacked pack folders through the store.
    explicit ScrivelDoctrinePackImportCoordinator(std::shared_ptr<doctrine::DataPackStore> packStore,
                                                  QObject* parent = nullptr);
    explicit ScrivelDoctrinePackImportCoordinator(Installer installer, QObject* parent = nullptr);

    bool isImporting() const { return m_isImporting; }
    qulonglong reloadGeneration() const { return m_reloadGeneration; }
    QString resultMessage() const { return m_resultMessage; }  // empty: none
    QString errorMessage() const { return m_errorMessage; }    // empty: none

    void setBeforeInstall(BeforeInstall hook) { m_beforeInstall = std::move(hook); }

    // Imports the pack at `location`; the outcome is left in the messages. Returns false
    // when refused because another import runs.
    Task<bool> importPack(QString location);

signals:
    void isImportingChanged();
    void reloadGenerationChanged();
    void resultMessageChanged();
    void errorMessageChanged();

private:
    void setImporting(bool v);
    void setMessages(QString result, QString error);

    Installer m_installer;
    BeforeInstall m_beforeInstall;
    bool m_isImporting = false;
    qulonglong m_reloadGeneration = 0;
    QString m_resultMessage;
    QString m_errorMessage;
};

}  // namespace qm
