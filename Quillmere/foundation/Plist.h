/*
 * Holds a property list as a tree of PlistValue objects, where a type tag says which field carries
 * the value. Scalars are made by the constructors, and data, dates and containers by the static
 * functions, since a bare argument would not tell their type. serialize() and deserialize()
 * convert a whole tree to and from bytes and report failure by throwing PlistError.
 */
#pragma once
// Property lists (binary and XML) through libplist, as a typed value tree.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <map>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <variant>
#include <vector>

namespace qm::plist {

class PlistError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class PlistType { Bool,
                       Integer,
                       Real,
                       String,
                       Data,
                       Date,
                       Array,
                       Dictionary };

// The getters do not check the type: asking an Integer for toString() gives an empty string, not
// an error. Test type() first where the difference matters. Copying a value copies its whole
// subtree.
class PlistValue {
public:
    // There is no null type, so a default value is the boolean false.
    PlistValue() : PlistValue(false) {}
    PlistValue(bool b);
    PlistValue(int64_t i);
    PlistValue(int i) : PlistValue(int64_t(i)) {}
    // qint64 is long long while int64_t is long here; without this a qint64 is ambiguous.
    template <class I, std::enable_if_t<std::is_same_v<I, long long> && !std::is_same_v<I, int64_t>, int> = 0>
    PlistValue(I i) : PlistValue(int64_t(i)) {}
    PlistValue(double d);
    PlistValue(const QString& s);
    // Without this overload a string literal would become a bool, because a pointer converts to
    // bool ahead of any conversion through QString.
    PlistValue(const char* s) : PlistValue(QString::fromUtf8(s)) {}
    static PlistValue data(const QByteArray& bytes);
    static PlistValue date(const QDateTime& t);  // stored as whole seconds since 2001
    static PlistValue array(std::vector<PlistValue> items = {});
    static PlistValue dictionary(std::map<QString, PlistValue> entries = {});

    PlistType type() const { return m_type; }
    bool toBool() const { return m_bool; }
    int64_t toInt() const { return m_int; }
    double toReal() const { return m_real; }
    const QString& toString() const { return m_string; }
    const QByteArray& toData() const { return m_data; }
    QDateTime toDate() const;
    const std::vector<PlistValue>& items() const { return m_items; }
    // Gives direct access for changes in place; the type tag is not touched, so use it on an
    // Array.
    std::vector<PlistValue>& items() { return m_items; }
    const std::map<QString, PlistValue>& entries() const { return m_entries; }
    std::map<QString, PlistValue>& entries() { return m_entries; }
    const PlistValue* find(const QString& key) const;

    bool operator==(const PlistValue& o) const;
private:
    PlistType m_type = PlistType::Bool;
    bool m_bool = false;
    int64_t m_int = 0;
    double m_real = 0;  // also the date, in seconds since 2001
    QString m_string;
    QByteArray m_data;
    std::vector<PlistValue> m_items;
    std::map<QString, PlistValue> m_entries;
};

enum class Format { Binary,
                    Xml };
QByteArray serialize(const PlistValue& v, Format format);
PlistValue deserialize(const QByteArray& bytes);  // binary or XML; throws PlistError

}  // namespace qm::plist
