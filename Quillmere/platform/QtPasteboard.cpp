#include "platform/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeData>
#include <QPointer>
#include <memory>
#include <utility>
#include <xcb/xcb.h>

namespace qm {
namespace {

// Every clear, write and change notice with the count, whether we own the clipboard and what
// it holds (QT_LOGGING_RULES="quillmere.pasteboard.debug=true").
Q_LOGGING_CATEGORY(lcPasteboard, "quillmere.pasteboard", QtWarningMsg)

// The X server's clipboard owner: none, or some window (ours or another client's); nullopt
// off X11. Qt keeps its own view, which lags behind when another client lets go of the
// clipboard without taking it (LibreOffice does so during a copy when it is busy).
std::optional<uint32_t> x11ClipboardOwner() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return std::nullopt;
    xcb_connection_t* c = x11->connection();
    static xcb_atom_t clipboard = XCB_ATOM_NONE;
    if (clipboard == XCB_ATOM_NONE) {
        auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 9, "CLIPBOARD"), nullptr);
        if (!atom) return std::nullopt;
        clipboard = atom->atom;
        free(atom);
    }
    auto* reply = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
    if (!reply) return std::nullopt;
    const uint32_t owner = reply->owner;
    free(reply);
    return owner;
}

QString described(const std::vector<PasteboardItem>& items) {
    QStringList parts;
    for (const auto& item : items)
        for (const auto& [type, bytes] : item) parts << QStringLiteral("%1:%2").arg(type).arg(bytes.size());
    return parts.isEmpty() ? QStringLiteral("nothing") : parts.join(u' ');
}

// Our own content on the clipboard, counting the reads another program makes of it (X11
// serves a paste from here; our own reads are told apart by the flag they set).
struct ReadCount {
    int64_t byOthers = 0;
    bool readingOwn = false;
};

class CountedMimeData final : public QMimeData {
public:
    explicit CountedMimeData(std::shared_ptr<ReadCount> count) : m_count(std::move(count)) {}

protected:
    QVariant retrieveData(const QString& mime, QMetaType type) const override {
        if (!m_count->readingOwn) ++m_count->byOthers;
        return QMimeData::retrieveData(mime, type);
    }

private:
    std::shared_ptr<ReadCount> m_count;  // shared: the clipboard may keep this object longer than us
};

class QtPasteboard final : public Pasteboard {
public:
    explicit QtPasteboard(QClipboard* clipboard) : m_clipboard(clipboard) {
        // Outside changes (another application took the clipboard) move the count too;
        // our own writes are counted where they are made and ignored here. So is a notice
        // that comes while the clipboard still holds our last write: the X server's owner
        // notices arrive late and some stand for no change, and counting one would take the
        // clipboard from us, so the user's own copy would never be put back.
        m_connection = QObject::connect(m_clipboard, &QClipboard::dataChanged, [this] {
            const bool ours = m_writing || holdsOurLastWrite();
            if (!ours) ++m_changeCount;
            qCDebug(lcPasteboard) << "notice" << (ours ? "ours" : "outside") << "count" << m_changeCount << "owned"
                                  << m_clipboard->ownsClipboard() << "x owner" << x11ClipboardOwner().value_or(0);
        });
    }
    ~QtPasteboard() override { QObject::disconnect(m_connection); }

    int64_t changeCount() const override { return m_changeCount; }

    bool isEmpty() const override {
        if (!m_clipboard) return true;
        if (const auto owner = x11ClipboardOwner()) return *owner == XCB_NONE;
        const QMimeData* data = m_clipboard->mimeData();
        return !data || data->formats().isEmpty();
    }

    std::vector<PasteboardItem> items() const override {
        ReadingOwn reading(*m_reads);
        const QMimeData* data = m_clipboard ? m_clipboard->mimeData() : nullptr;
        if (!data) return {};
        PasteboardItem item;
        for (const auto& [type, mime] : pasteboard_mime::typesForFormats(data->formats())) {
            if (!data->hasFormat(mime)) continue;
            item[type] = data->data(mime);
        }
        qCDebug(lcPasteboard) << "read count" << m_changeCount << "owned" << m_clipboard->ownsClipboard()
                              << described({item});
        if (item.empty()) return {};
        return {item};
    }

    // Meta targets (TARGETS, MULTIPLE, TIMESTAMP, SAVE_TARGETS) are not content and are
    // never asked for. Another owner's offered type that converts to nothing is unreadable;
    // our own content is always complete.
    std::optional<std::vector<PasteboardItem>> completeItems() const override {
        ReadingOwn reading(*m_reads);
        const QMimeData* data = m_clipboard ? m_clipboard->mimeData() : nullptr;
        if (!data) return std::vector<PasteboardItem>{};
        const bool own = m_clipboard->ownsClipboard() || (m_written && data == m_written.data());
        PasteboardItem item;
        for (const auto& [type, mime] : pasteboard_mime::typesForFormats(data->formats())) {
            QByteArray bytes = data->data(mime);
            if (bytes.isNull() && !own) return std::nullopt;
            item[type] = bytes;
        }
        if (item.empty()) return std::vector<PasteboardItem>{};
        return std::vector<PasteboardItem>{item};
    }

    int64_t clearContents() override {
        if (m_clipboard) {
            Writing w(m_writing);
            m_clipboard->clear();
        }
        ++m_changeCount;
        qCDebug(lcPasteboard) << "clear count" << m_changeCount;
        return m_changeCount;
    }

    std::optional<int64_t> writeItems(const std::vector<PasteboardItem>& items) override {
        if (!m_clipboard) return std::nullopt;
        for (const auto& item : items)
            for (const auto& [type, bytes] : item)
                if (type.isEmpty()) return std::nullopt;
        if (items.empty()) return m_changeCount;
        // X11 has one clipboard item: only the first item is written.
        auto* data = new CountedMimeData(m_reads);
        for (const auto& [type, bytes] : items.front())
            for (const auto& mime : pasteboard_mime::mimeTypesFor(type)) data->setData(mime, bytes);
        {
            Writing w(m_writing);
            m_clipboard->setMimeData(data);  // the clipboard takes ownership
            m_written = data;
        }
        ++m_changeCount;
        qCDebug(lcPasteboard) << "write count" << m_changeCount << "owned" << m_clipboard->ownsClipboard()
                              << described({items.front()});
        return m_changeCount;
    }

    std::optional<int64_t> readsByOthers() const override { return m_reads->byOthers; }

private:
    struct ReadingOwn {
        explicit ReadingOwn(ReadCount& count) : m_count(count), m_was(std::exchange(count.readingOwn, true)) {}
        ~ReadingOwn() { m_count.readingOwn = m_was; }
        ReadCount& m_count;
        bool m_was;
    };

    bool holdsOurLastWrite() const {
        // Another owner's content comes as another object; ours is deleted when it is taken.
        return m_clipboard && m_written && m_clipboard->mimeData() == m_written.data();
    }

    struct Writing {
        explicit Writing(bool& flag) : m_flag(flag) { m_flag = true; }
        ~Writing() { m_flag = false; }
        bool& m_flag;
    };

    QPointer<QClipboard> m_clipboard;
    QPointer<QMimeData> m_written;  // our last write, while the clipboard still holds it
    QMetaObject::Connection m_connection;
    int64_t m_changeCount = 0;
    bool m_writing = false;
    std::shared_ptr<ReadCount> m_reads = std::make_shared<ReadCount>();
};

}  // namespace

std::unique_ptr<Pasteboard> makeQtPasteboard(QClipboard* clipboard) {
    return std::make_unique<QtPasteboard>(clipboard ? clipboard : QGuiApplication::clipboard());
}

}  // namespace qm
