#pragma once
// What cannot change while one host operation runs: an element's role, subrole and parent.
// An operation validates the host several times; each validation reads the editor's text,
// selection and state afresh, but the chain of ancestors and their roles only once. Only
// answers are kept (a read that failed is asked again), and only for elements whose backend
// names them (AxElement::identity). Safe from any thread.
#include "platform/Accessibility.h"
#include <map>
#include <mutex>
#include <optional>

namespace qm {

class ScrivelAXReadCache {
public:
    // Caching starts empty with open() and ends, forgetting everything, with close().
    void open();
    void close();

    // nullopt: not known (or the cache is closed); ask the host.
    std::optional<QString> role(const AxElement& e) const { return find(e, &Entry::role); }
    std::optional<QString> subrole(const AxElement& e) const { return find(e, &Entry::subrole); }
    std::optional<AxElement> parent(const AxElement& e) const { return find(e, &Entry::parent); }
    void storeRole(const AxElement& e, const std::optional<QString>& v) { store(e, &Entry::role, v); }
    void storeSubrole(const AxElement& e, const std::optional<QString>& v) { store(e, &Entry::subrole, v); }
    void storeParent(const AxElement& e, const std::optional<AxElement>& v) { store(e, &Entry::parent, v); }

private:
    struct Entry {
        std::optional<QString> role;
        std::optional<QString> subrole;
        std::optional<AxElement> parent;
    };
    template <class T> std::optional<T> find(const AxElement& e, std::optional<T> Entry::*field) const {
        const QByteArray key = e.identity();
        if (key.isEmpty()) return std::nullopt;
        std::lock_guard lock(m_mutex);
        if (!m_open) return std::nullopt;
        const auto it = m_entries.find(key);
        return it == m_entries.end() ? std::nullopt : it->second.*field;
    }
    template <class T> void store(const AxElement& e, std::optional<T> Entry::*field, const std::optional<T>& value) {
        const QByteArray key = e.identity();
        if (key.isEmpty() || !value) return;
        std::lock_guard lock(m_mutex);
        if (m_open) m_entries[key].*field = value;
    }

    mutable std::mutex m_mutex;
    bool m_open = false;
    std::map<QByteArray, Entry> m_entries;
};

}  // namespace qm
