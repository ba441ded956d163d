/*
 * Reads and drives other programs' widgets through libatspi, turning its raw pointers, error slots
 * and offsets into Qt values. Calls taking an AtspiElement ask libatspi for the interface they
 * need, hold it in an Iface for the length of the call, and give each request its own Err. Failure
 * comes back as nullopt, false or something empty. Text reads load the whole text first, because a
 * TextOffsetMap built from it converts between the toolkit's offsets and the UTF-16 offsets
 * callers see. Nothing is cached here, so two calls in a row may see different states of the same
 * widget.
 */
#include "platform/linux/AtspiClient.h"
#include "platform/linux/AtspiWorker.h"
#include "platform/linux/Utf16Offsets.h"
#include <atspi/atspi.h>
#include <deque>

namespace qm::atspi {

namespace {

// Interfaces come back as extra references on the accessible.
template <class T>
struct Iface {
    T* p = nullptr;
    explicit Iface(T* t) : p(t) {}
    ~Iface() {
        if (p) g_object_unref(p);
    }
    // Each Iface owns one reference; a copy would release it twice.
    Iface(const Iface&) = delete;
    Iface& operator=(const Iface&) = delete;
    explicit operator bool() const { return p != nullptr; }
};

// Collects the GError of one call; any error makes the result absent.
struct Err {
    GError* e = nullptr;
    ~Err() {
        if (e) g_error_free(e);
    }
    // Overloaded so that `&err` passes the GError** that libatspi expects. GLib wants that slot to
    // be null on entry, so use a fresh Err for each call rather than passing one again after a
    // failure.
    GError** operator&() { return &e; }
    bool failed() const { return e != nullptr; }
};

// Takes ownership of a string libatspi allocated and frees it after copying. Null becomes an empty
// string, so a caller that must tell "empty" from "failed" has to look at its Err as well.
QString takeString(gchar* s) {
    if (!s) return {};
    QString out = QString::fromUtf8(s);
    g_free(s);
    return out;
}

// Offsets are in the toolkit's own unit, with `toCp` exclusive, and are passed on unconverted. An
// empty range that succeeds gives an empty string, not nullopt.
std::optional<QString> textRange(AtspiText* t, int fromCp, int toCp) {
    Err err;
    gchar* s = atspi_text_get_text(t, fromCp, toCp, &err);
    if (err.failed() || !s) {
        g_free(s);
        return std::nullopt;
    }
    return takeString(s);
}

// The whole text with the offset unit the application uses.
std::optional<TextOffsetMap> readText(AtspiText* t) {
    Err err;
    const int count = atspi_text_get_character_count(t, &err);
    if (err.failed() || count < 0) return std::nullopt;
    // The count was given by the toolkit, so it serves both as the end of the range and as
    // evidence of the unit: "a😀" is 2 code points but 3 UTF-16 units. That is why the map receives
    // it along with the text.
    const auto whole = textRange(t, 0, count);
    if (!whole) return std::nullopt;
    return TextOffsetMap::forText(*whole, count);
}

// Converts a pair of toolkit offsets, in either order, to a location and length. With a toolkit
// that counts code points, 2 and 1 in "a😀b" are swapped to 1 and 2, map to UTF-16 offsets 1 and 3,
// and give location 1, length 2. Equal offsets give length 0, which is how a caret is expressed.
std::optional<Utf16Range> toUtf16(const TextOffsetMap& map, int start, int end) {
    if (start > end) std::swap(start, end);
    const auto from = map.toUtf16(start);
    const auto to = map.toUtf16(end);
    if (!from || !to) return std::nullopt;
    return Utf16Range{*from, *to - *from};
}

// Only copies flags out of the set; the caller keeps its reference and must release it. A null set
// yields the default ElementStates.
ElementStates statesFrom(AtspiStateSet* set) {
    ElementStates s;
    if (!set) return s;
    s.active = atspi_state_set_contains(set, ATSPI_STATE_ACTIVE);
    s.focused = atspi_state_set_contains(set, ATSPI_STATE_FOCUSED);
    s.focusable = atspi_state_set_contains(set, ATSPI_STATE_FOCUSABLE);
    s.editable = atspi_state_set_contains(set, ATSPI_STATE_EDITABLE);
    s.enabled = atspi_state_set_contains(set, ATSPI_STATE_ENABLED);
    s.visible = atspi_state_set_contains(set, ATSPI_STATE_VISIBLE);
    s.showing = atspi_state_set_contains(set, ATSPI_STATE_SHOWING);
    s.multiLine = atspi_state_set_contains(set, ATSPI_STATE_MULTI_LINE);
    s.hasPopup = atspi_state_set_contains(set, ATSPI_STATE_HAS_POPUP);
    s.selectableText = atspi_state_set_contains(set, ATSPI_STATE_SELECTABLE_TEXT);
    s.defunct = atspi_state_set_contains(set, ATSPI_STATE_DEFUNCT);
    s.iconified = atspi_state_set_contains(set, ATSPI_STATE_ICONIFIED);
    return s;
}

// Unlike states(), this can't report absence: a missing set gives default states, and a defunct
// element is returned with its `defunct` flag set. It doesn't check for null, so the caller must
// pass a live pointer.
ElementStates statesOf(AtspiAccessible* a) {
    AtspiStateSet* set = atspi_accessible_get_state_set(a);
    const ElementStates s = statesFrom(set);
    if (set) g_object_unref(set);
    return s;
}

// What the role map needs beside the role; the Text interface is asked only of a document.
AtspiRoleStates atspiClientRoleStates(const AtspiElement& element, int atspiRole, const ElementStates& s) {
    // `offersText` keeps its default for other roles, which spares them a further request to the
    // application.
    AtspiRoleStates out{s.multiLine, s.editable, s.hasPopup};
    if (atspiRole == ATSPI_ROLE_DOCUMENT_TEXT) out.offersText = hasTextInterface(element);
    return out;
}

}  // namespace

// Applications are the direct children of the accessibility desktop, so they come in the order the
// registry lists them.
std::vector<AtspiElement> applications() {
    AtspiElement desktop = AtspiElement::adopt(atspi_get_desktop(0));
    return desktop ? children(desktop) : std::vector<AtspiElement>{};
}

// An application that doesn't tell its process id yields nullopt, which never equals `pid`, so it
// is passed over and the search goes on. When several share the id, the first listed wins.
AtspiElement applicationForPid(int pid) {
    for (const AtspiElement& app : applications())
        if (processId(app) == pid) return app;
    return {};
}

AtspiElement applicationNamed(const QString& name) {
    for (const AtspiElement& app : applications()) {
        Err err;
        // The name has to be fetched before the error is looked at, which the left-to-right `&&`
        // ensures. Without the second test, searching for an empty name would match an application
        // that failed to answer.
        if (takeString(atspi_accessible_get_name(app.get(), &err)) == name && !err.failed()) return app;
    }
    return {};
}

std::optional<int> processId(const AtspiElement& application) {
    if (!application) return std::nullopt;
    Err err;
    const guint pid = atspi_accessible_get_process_id(application.get(), &err);
    // A process id of 0 belongs to no application, so it counts as unknown.
    if (err.failed() || pid == 0) return std::nullopt;
    return static_cast<int>(pid);
}

// The role request decides whether the element still answers; only its failure makes the whole
// description absent. Later failures leave that one field empty, so a widget with an unreadable
// name still appears in a walk.
std::optional<ElementInfo> describe(const AtspiElement& element, int depth) {
    if (!element) return std::nullopt;
    AtspiAccessible* a = element.get();
    ElementInfo info;
    info.element = element;
    info.depth = depth;
    Err roleErr;
    info.atspiRole = atspi_accessible_get_role(a, &roleErr);
    if (roleErr.failed()) return std::nullopt;  // gone, or not answering
    Err nameErr, descErr, countErr;
    info.name = takeString(atspi_accessible_get_name(a, &nameErr));
    info.description = takeString(atspi_accessible_get_description(a, &descErr));
    info.states = statesOf(a);
    // A failed count can come back as -1; clamped to 0, it makes walk() treat the element as a
    // leaf.
    info.childCount = std::max(0, atspi_accessible_get_child_count(a, &countErr));
    info.ax = axRoleFor(info.atspiRole, atspiClientRoleStates(element, info.atspiRole, info.states));
    return info;
}

std::optional<int> role(const AtspiElement& element) {
    if (!element) return std::nullopt;
    Err err;
    const int r = atspi_accessible_get_role(element.get(), &err);
    if (err.failed()) return std::nullopt;
    return r;
}

bool isWindowRole(int atspiRole) {
    return atspiRole == ATSPI_ROLE_FRAME || atspiRole == ATSPI_ROLE_WINDOW || atspiRole == ATSPI_ROLE_DIALOG ||
           atspiRole == ATSPI_ROLE_ALERT || atspiRole == ATSPI_ROLE_FILE_CHOOSER;
}

// Doubles as the test of whether an element still exists: callers check for nullopt before they
// rely on an element they kept from earlier.
std::optional<ElementStates> states(const AtspiElement& element) {
    if (!element) return std::nullopt;
    AtspiStateSet* set = atspi_accessible_get_state_set(element.get());
    if (!set) return std::nullopt;
    const ElementStates s = statesFrom(set);
    g_object_unref(set);
    if (s.defunct) return std::nullopt;  // libatspi's answer for an element that is gone
    return s;
}

// An empty string means the element answered and has no name; nullopt means it didn't answer.
// Callers that compare names depend on the difference.
std::optional<QString> name(const AtspiElement& element) {
    if (!element) return std::nullopt;
    Err err;
    QString out = takeString(atspi_accessible_get_name(element.get(), &err));
    if (err.failed()) return std::nullopt;
    return out;
}

std::optional<QString> description(const AtspiElement& element) {
    if (!element) return std::nullopt;
    Err err;
    QString out = takeString(atspi_accessible_get_description(element.get(), &err));
    if (err.failed()) return std::nullopt;
    return out;
}

// Needs both role and states, since the same toolkit role can map to different AX roles depending
// on flags such as editable or multi-line. If either is unavailable there is no answer, rather
// than one guessed from half the facts.
std::optional<AxRole> axRole(const AtspiElement& element) {
    const auto r = role(element);
    if (!r) return std::nullopt;
    const auto s = states(element);
    if (!s) return std::nullopt;
    return axRoleFor(*r, atspiClientRoleStates(element, *r, *s));
}

// An empty result covers both an element without a parent and a failed request.
AtspiElement parent(const AtspiElement& element) {
    if (!element) return {};
    Err err;
    return AtspiElement::adopt(atspi_accessible_get_parent(element.get(), &err));
}

AtspiElement applicationOf(const AtspiElement& element) {
    if (!element) return {};
    Err err;
    AtspiElement app = AtspiElement::adopt(atspi_accessible_get_application(element.get(), &err));
    if (err.failed() || !app) return {};
    Err roleErr;
    // The role is checked because callers list windows and read the toolkit name from this
    // element, which makes sense only for a real application node.
    if (atspi_accessible_get_role(app.get(), &roleErr) != ATSPI_ROLE_APPLICATION || roleErr.failed()) return {};
    return app;
}

// Screen coordinates, not relative to the window. The rectangle is allocated by libatspi, so its
// numbers are copied out before it is freed.
std::optional<QRect> extents(const AtspiElement& element) {
    if (!element) return std::nullopt;
    Iface<AtspiComponent> component(atspi_accessible_get_component_iface(element.get()));
    if (!component) return std::nullopt;
    Err err;
    AtspiRect* r = atspi_component_get_extents(component.p, ATSPI_COORD_TYPE_SCREEN, &err);
    if (err.failed() || !r) {
        if (r) g_free(r);
        return std::nullopt;
    }
    const QRect out(r->x, r->y, r->width, r->height);
    g_free(r);
    return out;
}

std::vector<AtspiElement> children(const AtspiElement& element) {
    std::vector<AtspiElement> out;
    if (!element) return out;
    Err err;
    const int n = atspi_accessible_get_child_count(element.get(), &err);
    if (err.failed()) return out;
    for (int i = 0; i < n; ++i) {
        Err childErr;
        AtspiElement child = AtspiElement::adopt(atspi_accessible_get_child_at_index(element.get(), i, &childErr));
        // A child may vanish between the count and this request. It is skipped, so a position in
        // the result need not equal the toolkit's child index, and the result can be shorter than
        // the count.
        if (child) out.push_back(std::move(child));
    }
    return out;
}

// Breadth-first, so elements come out level by level, with the root at depth 0. `complete` is set
// only when the queue runs dry; a caller may conclude that something is absent only then. Elements
// that don't answer are dropped along with what lies beneath them and don't clear it.
WalkResult walk(const AtspiElement& root, int maxDepth, int maxNodes, const Deadline& deadline) {
    WalkResult result;
    std::deque<std::pair<AtspiElement, int>> queue{{root, 0}};
    while (!queue.empty()) {
        // Tested while work is still queued: with `maxNodes` 400, a tree of exactly 400 elements
        // is complete, while one of 401 stops here as incomplete.
        if (deadline.expired() || static_cast<int>(result.elements.size()) >= maxNodes) return result;
        // The pair is moved out before the pop destroys its slot in the queue.
        auto [element, depth] = std::move(queue.front());
        queue.pop_front();
        auto info = describe(element, depth);
        if (!info) continue;
        if (info->childCount > 0) {
            // With `maxDepth` 2, a childless element at depth 2 is listed, but one with children
            // ends the walk and is itself left out.
            if (depth >= maxDepth) return result;  // more below the limit: inconclusive
            for (AtspiElement& child : children(element)) queue.emplace_back(std::move(child), depth + 1);
        }
        result.elements.push_back(std::move(*info));
    }
    result.complete = true;
    return result;
}

AtspiElement activeWindow(const AtspiElement& application) {
    for (const AtspiElement& window : children(application))
        if (statesOf(window.get()).active) return window;
    return {};
}

// Searches breadth-first, so the first focused element met is also the shallowest. The root itself
// can be the answer. An empty result doesn't tell "nothing focused" from a limit reached or time
// running out.
AtspiElement focusedElement(const AtspiElement& root, int maxDepth, int maxNodes, const Deadline& deadline) {
    // Toolkits mark a focused editor's viewport as focused too; the shallowest one is the control.
    std::deque<std::pair<AtspiElement, int>> queue{{root, 0}};
    int visited = 0;
    while (!queue.empty() && visited < maxNodes && !deadline.expired()) {
        auto [element, depth] = std::move(queue.front());
        queue.pop_front();
        ++visited;
        if (statesOf(element.get()).focused) return element;
        // Elements at `maxDepth` are still tested for focus; only their children aren't queued.
        if (depth < maxDepth)
            for (AtspiElement& child : children(element)) queue.emplace_back(std::move(child), depth + 1);
    }
    return {};
}

QString accessibleId(const AtspiElement& element) {
    if (!element) return {};
    Err err;
    return takeString(atspi_accessible_get_accessible_id(element.get(), &err));
}

bool hasTextInterface(const AtspiElement& element) {
    // The temporary Iface gives its reference back at the end of this expression, so asking leaves
    // nothing held.
    return element && Iface<AtspiText>(atspi_accessible_get_text_iface(element.get()));
}

bool hasEditableTextInterface(const AtspiElement& element) {
    return element && Iface<AtspiEditableText>(atspi_accessible_get_editable_text_iface(element.get()));
}

bool hasValueInterface(const AtspiElement& element) {
    return element && Iface<AtspiValue>(atspi_accessible_get_value_iface(element.get()));
}

// Deletes the first selection, if any, and inserts at its start; with no selection it inserts at
// the caret. Offsets stay in the toolkit's unit throughout, since they come from the toolkit and
// go straight back to it, so no TextOffsetMap is needed.
bool replaceSelectedText(const AtspiElement& element, const QString& replacement) {
    if (!element) return false;
    Iface<AtspiText> t(atspi_accessible_get_text_iface(element.get()));
    Iface<AtspiEditableText> edit(atspi_accessible_get_editable_text_iface(element.get()));
    if (!t || !edit) return false;
    Err nErr;
    const int n = atspi_text_get_n_selections(t.p, &nErr);
    if (nErr.failed()) return false;
    int start = 0, end = 0;
    if (n > 0) {
        Err selErr;
        AtspiRange* r = atspi_text_get_selection(t.p, 0, &selErr);
        if (selErr.failed() || !r) {
            g_free(r);
            return false;
        }
        // A selection made backwards may be reported with its end first: 7 and 3 become start 3
        // and end 7, so the deletion covers 3 to 7 and the insertion goes to 3.
        start = std::min(r->start_offset, r->end_offset);
        end = std::max(r->start_offset, r->end_offset);
        g_free(r);
    } else {
        Err caretErr;
        start = end = atspi_text_get_caret_offset(t.p, &caretErr);
        if (caretErr.failed()) return false;
    }
    if (end > start) {
        Err delErr;
        if (!atspi_editable_text_delete_text(edit.p, start, end, &delErr) || delErr.failed()) return false;
    }
    // Replacing with nothing is just the deletion, and with a bare caret it succeeds without
    // changing anything.
    if (replacement.isEmpty()) return true;
    // The length is UTF-8 bytes for ATK-based toolkits, while Qt's bridge resizes the string
    // to that many UTF-16 units (padding with NULs when given bytes).
    Err appErr, kitErr;
    AtspiElement app = AtspiElement::adopt(atspi_accessible_get_application(element.get(), &appErr));
    const bool qt = app && takeString(atspi_accessible_get_toolkit_name(app.get(), &kitErr)).startsWith("Qt");
    const QByteArray utf8 = replacement.toUtf8();
    // For "한글" this is 2 for Qt and 6 for the others. An application whose toolkit name can't be
    // read is given the byte count.
    const int length = qt ? static_cast<int>(replacement.size()) : static_cast<int>(utf8.size());
    Err insErr;
    return atspi_editable_text_insert_text(edit.p, start, utf8.constData(), length, &insErr) && !insErr.failed();
}

bool setTextContents(const AtspiElement& element, const QString& contents) {
    if (!element) return false;
    Iface<AtspiEditableText> edit(atspi_accessible_get_editable_text_iface(element.get()));
    if (!edit) return false;
    Err err;
    // The temporary UTF-8 array lives until the end of the full expression, so the pointer stays
    // valid during the call.
    return atspi_editable_text_set_text_contents(edit.p, contents.toUtf8().constData(), &err) && !err.failed();
}

bool setNumericValue(const AtspiElement& element, double value) {
    if (!element) return false;
    Iface<AtspiValue> v(atspi_accessible_get_value_iface(element.get()));
    if (!v) return false;
    Err err;
    return atspi_value_set_current_value(v.p, value, &err) && !err.failed();
}

std::optional<QString> text(const AtspiElement& element) {
    if (!element) return std::nullopt;
    Iface<AtspiText> t(atspi_accessible_get_text_iface(element.get()));
    if (!t) return std::nullopt;
    const auto map = readText(t.p);
    if (!map) return std::nullopt;
    return map->text();
}

// An empty list means there is a text but no selection; nullopt means that the text or one of its
// selections couldn't be read. One bad range discards them all, so a caller never acts on a
// partial list.
std::optional<std::vector<Utf16Range>> selectedRanges(const AtspiElement& element) {
    if (!element) return std::nullopt;
    Iface<AtspiText> t(atspi_accessible_get_text_iface(element.get()));
    if (!t) return std::nullopt;
    const auto map = readText(t.p);
    if (!map) return std::nullopt;
    Err err;
    const int n = atspi_text_get_n_selections(t.p, &err);
    if (err.failed() || n < 0) return std::nullopt;
    std::vector<Utf16Range> out;
    for (int i = 0; i < n; ++i) {
        Err selErr;
        AtspiRange* r = atspi_text_get_selection(t.p, i, &selErr);
        if (selErr.failed() || !r) {
            g_free(r);
            return std::nullopt;
        }
        const auto range = toUtf16(*map, r->start_offset, r->end_offset);
        g_free(r);
        if (!range) return std::nullopt;
        out.push_back(*range);
    }
    return out;
}

// Falls back to the caret as an empty range: a caret at UTF-16 offset 5 gives location 5, length
// 0. The text is read again for this, as selectedRanges() doesn't hand out its map.
std::optional<Utf16Range> selectedRange(const AtspiElement& element) {
    const auto ranges = selectedRanges(element);
    if (!ranges) return std::nullopt;
    if (!ranges->empty()) return ranges->front();
    Iface<AtspiText> t(atspi_accessible_get_text_iface(element.get()));
    const auto map = readText(t.p);
    if (!map) return std::nullopt;
    Err err;
    const int caret = atspi_text_get_caret_offset(t.p, &err);
    if (err.failed()) return std::nullopt;
    return toUtf16(*map, caret, caret);
}

// Reads the first selection only. The offsets go back to the toolkit that gave them, so the text
// is fetched without conversion. No selection gives an empty string, a failure nullopt.
std::optional<QString> selectedText(const AtspiElement& element) {
    if (!element) return std::nullopt;
    Iface<AtspiText> t(atspi_accessible_get_text_iface(element.get()));
    if (!t) return std::nullopt;
    Err err;
    const int n = atspi_text_get_n_selections(t.p, &err);
    if (err.failed()) return std::nullopt;
    if (n <= 0) return QString();
    Err selErr;
    AtspiRange* r = atspi_text_get_selection(t.p, 0, &selErr);
    if (selErr.failed() || !r) {
        g_free(r);
        return std::nullopt;
    }
    auto out = textRange(t.p, std::min(r->start_offset, r->end_offset), std::max(r->start_offset, r->end_offset));
    g_free(r);
    return out;
}

bool setSelectedRange(const AtspiElement& element, Utf16Range range) {
    if (!element || range.location < 0 || range.length < 0) return false;
    Iface<AtspiText> t(atspi_accessible_get_text_iface(element.get()));
    if (!t) return false;
    const auto map = readText(t.p);
    if (!map) return false;
    // Both bounds are converted, not the length: in "a😀b" the UTF-16 range at 1 of length 2
    // becomes 1 to 2 where code points are counted, so its length shrinks to 1.
    const auto start = map->fromUtf16(range.location);
    const auto end = map->fromUtf16(range.location + range.length);
    if (!start || !end) return false;  // out of range, or a bound splits a surrogate pair
    Err nErr;
    const int n = atspi_text_get_n_selections(t.p, &nErr);
    if (nErr.failed()) return false;
    Err err;
    if (*start == *end) {
        // Removes from the highest index down, because removing one shifts those after it: with
        // three selections the order is 2, 1, 0. They have to go first, or text could stay
        // selected beside the new caret.
        for (int i = n - 1; i >= 0; --i) {
            Err rmErr;
            atspi_text_remove_selection(t.p, i, &rmErr);
        }
        return atspi_text_set_caret_offset(t.p, *start, &err) && !err.failed();
    }
    // Selection 0 can only be changed if it exists; otherwise one must be added.
    const bool ok = n > 0 ? atspi_text_set_selection(t.p, 0, *start, *end, &err)
                          : atspi_text_add_selection(t.p, *start, *end, &err);
    return ok && !err.failed();
}

std::optional<QMap<QString, QString>> textAttributes(const AtspiElement& element, int utf16Offset) {
    if (!element) return std::nullopt;
    Iface<AtspiText> t(atspi_accessible_get_text_iface(element.get()));
    if (!t) return std::nullopt;
    const auto map = readText(t.p);
    if (!map) return std::nullopt;
    const auto offset = map->fromUtf16(utf16Offset);
    if (!offset) return std::nullopt;
    Err err;
    gint start = 0, end = 0;
    // TRUE asks for the toolkit's default attributes too, so the result isn't limited to what was
    // set on this run. The run's bounds have to be received but aren't used.
    GHashTable* table = atspi_text_get_attribute_run(t.p, *offset, TRUE, &start, &end, &err);
    if (err.failed() || !table) {
        if (table) g_hash_table_unref(table);
        return std::nullopt;
    }
    QMap<QString, QString> out;
    GHashTableIter it;
    gpointer key = nullptr, value = nullptr;
    g_hash_table_iter_init(&it, table);
    // Keys and values belong to the table, so they are copied into QStrings before it is released.
    while (g_hash_table_iter_next(&it, &key, &value))
        out.insert(QString::fromUtf8(static_cast<const char*>(key)), QString::fromUtf8(static_cast<const char*>(value)));
    g_hash_table_unref(table);
    return out;
}

std::optional<double> numericValue(const AtspiElement& element) {
    if (!element) return std::nullopt;
    Iface<AtspiValue> v(atspi_accessible_get_value_iface(element.get()));
    if (!v) return std::nullopt;
    Err err;
    const double value = atspi_value_get_current_value(v.p, &err);
    if (err.failed()) return std::nullopt;
    return value;
}

// Performs at most one action. If the chosen one fails, no other is tried, so a single request
// can't press twice.
bool press(const AtspiElement& element) {
    if (!element) return false;
    Iface<AtspiAction> action(atspi_accessible_get_action_iface(element.get()));
    if (!action) return false;
    Err err;
    const int n = atspi_action_get_n_actions(action.p, &err);
    if (err.failed()) return false;
    // The outer loop sets the preference, not the toolkit's order: given "activate" at 0 and
    // "click" at 1, index 1 is performed. Names must match in full, apart from case, and an
    // unreadable name is empty and matches none.
    for (const char* wanted : {"press", "click", "activate"}) {
        for (int i = 0; i < n; ++i) {
            Err nameErr;
            if (takeString(atspi_action_get_action_name(action.p, i, &nameErr)).compare(QLatin1String(wanted), Qt::CaseInsensitive) != 0)
                continue;
            Err doErr;
            return atspi_action_do_action(action.p, i, &doErr) && !doErr.failed();
        }
    }
    return false;
}

bool grabFocus(const AtspiElement& element) {
    if (!element) return false;
    Iface<AtspiComponent> component(atspi_accessible_get_component_iface(element.get()));
    if (!component) return false;
    Err err;
    // True means that the toolkit accepted the request; whether the element now has the focus is
    // read separately, through states().
    return atspi_component_grab_focus(component.p, &err) && !err.failed();
}

}  // namespace qm::atspi
