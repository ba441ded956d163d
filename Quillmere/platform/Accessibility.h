#pragma once
// Accessibility client: read and act on another application's interface elements.
//
// The vocabulary is the AX one (roles like "AXTextArea", attributes like
// "AXSelectedTextRange"), so the host rules are written once and each backend maps its
// own model onto it: the AT-SPI backend maps its roles and states to these names and
// converts character offsets to UTF-16 units, which is what every range here counts.
//
// Every call is synchronous and may block on the other process; backends bound each call
// with a time-out, and a call that fails or times out reports no value (nullopt / false).
// Implementations are safe to call from any thread, so tree walks can run off the main
// thread.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

// A reference to one element of another application's interface. Copies share the
// backend's handle; identity is decided by Accessibility::isSameElement.
class AxElement {
public:
    struct Handle {
        virtual ~Handle() = default;
        // Bytes that name the element: equal for two handles of one element, different for
        // two elements. Empty when the backend cannot tell without asking.
        virtual QByteArray identity() const { return {}; }
    };
    AxElement() = default;
    explicit AxElement(std::shared_ptr<const Handle> handle) : m_handle(std::move(handle)) {}
    bool isNull() const { return !m_handle; }
    QByteArray identity() const { return m_handle ? m_handle->identity() : QByteArray(); }
    explicit operator bool() const { return !isNull(); }
    template <class T> const T* handleAs() const { return dynamic_cast<const T*>(m_handle.get()); }

private:
    std::shared_ptr<const Handle> m_handle;
};

struct AxRange {
    int64_t location = 0;
    int64_t length = 0;
    bool operator==(const AxRange&) const = default;
};
struct AxPoint {
    double x = 0;
    double y = 0;
    bool operator==(const AxPoint&) const = default;
};
struct AxSize {
    double width = 0;
    double height = 0;
    bool operator==(const AxSize&) const = default;
};

// A value as the accessibility API hands it over, with its type kept: an integer and a
// floating-point number are different kinds, and so are a Boolean and a number.
class AxValue {
public:
    enum class Kind { String,
                      Integer,
                      Real,
                      Boolean,
                      Element,
                      Range,
                      Point,
                      Size,
                      List };

    static AxValue string(QString s);
    static AxValue integer(int64_t i);
    static AxValue real(double d);
    static AxValue boolean(bool b);
    static AxValue element(AxElement e);
    static AxValue range(int64_t location, int64_t length);
    static AxValue point(double x, double y);
    static AxValue size(double width, double height);
    static AxValue list(std::vector<AxValue> items);
    static AxValue elements(const std::vector<AxElement>& items);

    Kind kind() const { return m_kind; }
    // Each accessor returns its kind's payload, or an empty/zero value for another kind.
    const QString& toString() const { return m_string; }
    int64_t toInteger() const { return m_integer; }
    double toReal() const { return m_real; }
    bool toBool() const { return m_bool; }
    const AxElement& toElement() const { return m_element; }
    AxRange toRange() const { return m_range; }
    AxPoint toPoint() const { return m_point; }
    AxSize toSize() const { return m_size; }
    const std::vector<AxValue>& items() const { return m_items; }

private:
    Kind m_kind = Kind::String;
    QString m_string;
    int64_t m_integer = 0;
    double m_real = 0;
    bool m_bool = false;
    AxElement m_element;
    AxRange m_range;
    AxPoint m_point;
    AxSize m_size;
    std::vector<AxValue> m_items;
};

// A typed attribute read: the call failed or gave nothing (missing), gave a value of
// another kind (malformed), or gave a value of the expected kind.
template <class T> class AxRead {
public:
    static AxRead missing() { return AxRead(State::Missing); }
    static AxRead malformed() { return AxRead(State::Malformed); }
    static AxRead value(T v) {
        AxRead r(State::Value);
        r.m_value = std::move(v);
        return r;
    }

    bool isMissing() const { return m_state == State::Missing; }
    bool isMalformed() const { return m_state == State::Malformed; }
    bool hasValue() const { return m_state == State::Value; }
    const T& operator*() const { return *m_value; }
    const T* operator->() const { return &*m_value; }
    // The value, or nullopt for both missing and malformed.
    std::optional<T> optional() const { return m_value; }

    bool operator==(const AxRead& o) const { return m_state == o.m_state && m_value == o.m_value; }

private:
    enum class State { Missing,
                       Malformed,
                       Value };
    explicit AxRead(State s) : m_state(s) {}
    State m_state;
    std::optional<T> m_value;
};

namespace ax {
namespace attr {
inline const QString Role = QStringLiteral("AXRole");
inline const QString Subrole = QStringLiteral("AXSubrole");
inline const QString Parent = QStringLiteral("AXParent");
inline const QString Children = QStringLiteral("AXChildren");
inline const QString Windows = QStringLiteral("AXWindows");
inline const QString FocusedWindow = QStringLiteral("AXFocusedWindow");
inline const QString FocusedUIElement = QStringLiteral("AXFocusedUIElement");
inline const QString Title = QStringLiteral("AXTitle");
inline const QString Description = QStringLiteral("AXDescription");
inline const QString Help = QStringLiteral("AXHelp");
inline const QString Identifier = QStringLiteral("AXIdentifier");
inline const QString Document = QStringLiteral("AXDocument");
inline const QString Value = QStringLiteral("AXValue");
inline const QString Enabled = QStringLiteral("AXEnabled");
inline const QString Visible = QStringLiteral("AXVisible");
inline const QString NumberOfCharacters = QStringLiteral("AXNumberOfCharacters");
inline const QString SelectedText = QStringLiteral("AXSelectedText");
inline const QString SelectedTextRange = QStringLiteral("AXSelectedTextRange");
inline const QString SelectedTextRanges = QStringLiteral("AXSelectedTextRanges");
}  // namespace attr
namespace param {
inline const QString StringForRange = QStringLiteral("AXStringForRange");  // takes a range
// Takes a list of [attribute name (string), UTF-16 index (integer)]; gives the host's value of
// that text attribute at the index as a string (e.g. "line-height" → "160%").
inline const QString TextAttributeAtIndex = QStringLiteral("AXTextAttributeAtIndex");
}  // namespace param
namespace action {
inline const QString Press = QStringLiteral("AXPress");
}
namespace role {
inline const QString Application = QStringLiteral("AXApplication");
inline const QString Window = QStringLiteral("AXWindow");
inline const QString Sheet = QStringLiteral("AXSheet");
inline const QString Toolbar = QStringLiteral("AXToolbar");
inline const QString MenuBar = QStringLiteral("AXMenuBar");
inline const QString Menu = QStringLiteral("AXMenu");
inline const QString Group = QStringLiteral("AXGroup");
inline const QString SplitGroup = QStringLiteral("AXSplitGroup");
inline const QString Splitter = QStringLiteral("AXSplitter");
inline const QString ScrollArea = QStringLiteral("AXScrollArea");
inline const QString ScrollBar = QStringLiteral("AXScrollBar");
inline const QString Ruler = QStringLiteral("AXRuler");
inline const QString TextArea = QStringLiteral("AXTextArea");
inline const QString TextField = QStringLiteral("AXTextField");
inline const QString StaticText = QStringLiteral("AXStaticText");
inline const QString Button = QStringLiteral("AXButton");
inline const QString PopUpButton = QStringLiteral("AXPopUpButton");
inline const QString Incrementor = QStringLiteral("AXIncrementor");
}  // namespace role
namespace subrole {
inline const QString StandardWindow = QStringLiteral("AXStandardWindow");
inline const QString SearchField = QStringLiteral("AXSearchField");
}  // namespace subrole
}  // namespace ax

class Accessibility {
public:
    virtual ~Accessibility() = default;

    // Whether this process may use the API; with prompt, the system may ask the user.
    virtual bool isProcessTrusted(bool prompt) = 0;
    // The application element of a process (null when the process has none).
    virtual AxElement applicationElement(int64_t pid) = 0;
    virtual bool isSameElement(const AxElement& a, const AxElement& b) = 0;

    // nullopt: the call failed, timed out or the element has no such value.
    virtual std::optional<AxValue> attribute(const AxElement& element, const QString& name) = 0;
    virtual std::optional<AxValue> parameterizedAttribute(const AxElement& element, const QString& name,
                                                          const AxValue& parameter) = 0;
    // nullopt when the query itself failed.
    virtual std::optional<bool> isAttributeSettable(const AxElement& element, const QString& name) = 0;
    // True only when the host accepted the write / the action.
    virtual bool setAttribute(const AxElement& element, const QString& name, const AxValue& value) = 0;
    virtual bool performAction(const AxElement& element, const QString& action) = 0;

    // Typed three-valued reads over attribute().
    AxRead<QString> stringAttribute(const AxElement& element, const QString& name);
    AxRead<bool> boolAttribute(const AxElement& element, const QString& name);
    AxRead<int64_t> integerAttribute(const AxElement& element, const QString& name);  // a real is malformed
    AxRead<AxElement> elementAttribute(const AxElement& element, const QString& name);
    AxRead<std::vector<AxElement>> elementListAttribute(const AxElement& element, const QString& name);
    AxRead<AxRange> rangeAttribute(const AxElement& element, const QString& name);
};

}  // namespace qm
