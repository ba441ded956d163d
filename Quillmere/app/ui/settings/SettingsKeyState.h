#pragma once
// What the settings window knows of the stored API key: whether one is stored, as last
// learned, and a revision raised by every save or delete, so a presence answer that an edit
// overtook is dropped. Belongs to one open window.
#include <QObject>

namespace qm {

class SettingsKeyState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool keySaved() const { return m_keySaved; }
    int keyRevision() const { return m_keyRevision; }
    void setKeySaved(bool saved) {
        m_keySaved = saved;
        emit changed();
    }
    void raiseRevision() { ++m_keyRevision; }

signals:
    void changed();

private:
    bool m_keySaved = false;
    int m_keyRevision = 0;
};

}  // namespace qm
