#include "platform/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

namespace qm {
namespace {

class QtPasteboard final : public Pasteboard {
public:
    explicit QtPasteboard(QClipboard* clipboard) : m_clipboard(clipboard) {
        // Outside changes (another application took the clipboard) move the count too;
        // our own writes are counted where they are made and ignored here. So is a notice
        // that comes while the clipboard still holds our last write: the X server's owner
        // notices arrive late and some stand for no change, and counting one would take the
        // clipboard from us, so the user's own copy would never be put back.
        m_connection = QObject::connect(m_clipboard, &QClipboard::dataChanged, [this] {
            if (m_writing || holdsOurLastWrite()) return;
            ++m_changeCount;
        });
    }
    ~QtPasteboard() override { QObject::disconnect(m_connection); }

    int64_t changeCount() const override { return m_changeCount; }

    std::vector<PasteboardItem> items() const override {
        const QMimeData* data = m_clipboard ? m_clipboard->mimeData() : nullptr;
        if (!data) return {};
        PasteboardItem item;
        for (const auto& [type, mime] : pasteboard_mime::typesForFormats(data->formats())) {
            if (!data->hasFormat(mime)) continue;
            item[type] = data->data(mime);
        }
        if (item.empty()) return {};
        return {item};
    }

    // Meta targets (TARGETS, MULTIPLE, TIMESTAMP, SAVE_TARGETS) are not content and are
    // never asked for. Another owner's offered type that converts to nothing is unreadable;
    // our own content is always complete.
    std::optional<std::vector<PasteboardItem>> completeItems() const override {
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
        return ++m_changeCount;
    }

    std::optional<int64_t> writeItems(const std::vector<PasteboardItem>& items) override {
        if (!m_clipboard) return std::nullopt;
        for (const auto& item : items)
            for (const auto& [type, bytes] : item)
                if (type.isEmpty()) return std::nullopt;
        if (items.empty()) return m_changeCount;
        // X11 has one clipboard item: only the first item is written.
        auto* data = new QMimeData;
        for (const auto& [type, bytes] : items.front())
            for (const auto& mime : pasteboard_mime::mimeTypesFor(type)) data->setData(mime, bytes);
        {
            Writing w(m_writing);
            m_clipboard->setMimeData(data);   // the clipboard takes ownership
            m_written = data;
        }
        return ++m_changeCount;
    }

private:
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
    QPointer<QMimeData> m_written;   // our last write, while the clipboard still holds it
    QMetaObject::Connection m_connection;
    int64_t m_changeCount = 0;
    bool m_writing = false;
};

}  // namespace

std::unique_ptr<Pasteboard> makeQtPasteboard(QClipboard* clipboard) {
    return std::make_unique<QtPasteboard>(clipboard ? clipboard : QGuiApplication::clipboard());
}

}  // namespace qm
