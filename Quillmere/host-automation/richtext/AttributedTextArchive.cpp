/*
 * Turns styled text into CBOR bytes and back. The archive is a map with a format name, a version,
 * the whole string and a list of runs, each a length with its attributes; positions are not stored
 * but follow from the order. Writing first checks that the custom values are of plain types.
 * Reading goes through a decoder with one shared failure flag, and a text is returned only if that
 * flag is still good and the runs cover the string exactly. The encoders and the decoder share key
 * names and array layouts, so a change to one needs the same change in the other.
 */
#include "host-automation/richtext/AttributedTextArchive.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

#include <cmath>

namespace qm {

namespace {

// Written into each archive and compared on reading, so changing it makes existing archives
// unreadable.
const QString kFormat = QStringLiteral("qm.attributed-text");

// The types that fromVariant() can write and Decoder::attributes() can read back. A new type has
// to be added in all three places.
bool plainValue(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

QCborValue fromVariant(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString();
    case QMetaType::QByteArray: return v.toByteArray();
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Double: return v.toDouble();
    // Takes both Int and LongLong, so an Int comes back from an archive as a LongLong. Other types
    // must have been turned away by plainValue() before, as they would be forced into a number
    // here.
    default: return v.toLongLong();
    }
}

QCborArray tabs(const std::vector<TabStop>& stops) {
    QCborArray a;
    for (const TabStop& t : stops) a.append(QCborArray{t.location, int(t.alignment)});
    return a;
}

// Writes every key, even for values left at their defaults, because Decoder::paragraph() treats a
// missing number or list as an error.
QCborMap encodeParagraph(const ParagraphStyle& p) {
    QCborMap m;
    m[QStringLiteral("headIndent")] = p.headIndent;
    m[QStringLiteral("firstLineHeadIndent")] = p.firstLineHeadIndent;
    m[QStringLiteral("tailIndent")] = p.tailIndent;
    m[QStringLiteral("paragraphSpacing")] = p.paragraphSpacing;
    m[QStringLiteral("paragraphSpacingBefore")] = p.paragraphSpacingBefore;
    m[QStringLiteral("lineSpacing")] = p.lineSpacing;
    m[QStringLiteral("lineHeightMultiple")] = p.lineHeightMultiple;
    m[QStringLiteral("minimumLineHeight")] = p.minimumLineHeight;
    m[QStringLiteral("maximumLineHeight")] = p.maximumLineHeight;
    m[QStringLiteral("defaultTabInterval")] = p.defaultTabInterval;
    m[QStringLiteral("tabStops")] = tabs(p.tabStops);
    m[QStringLiteral("alignment")] = int(p.alignment);
    m[QStringLiteral("baseWritingDirection")] = int(p.baseWritingDirection);
    QCborArray blocks;
    // The order of the five numbers is the format: the decoder reads them back by position.
    for (const TableCell& c : p.textBlocks) blocks.append(QCborArray{c.table, c.row, c.column, c.rowSpan, c.columnSpan});
    m[QStringLiteral("textBlocks")] = blocks;
    return m;
}

// Writes only the attributes that are set. A missing key therefore means unset, which the decoder
// keeps apart from a stored zero or empty string.
QCborMap encodeAttributes(const TextAttributes& a) {
    QCborMap m;
    if (a.font)
        m[QStringLiteral("font")] = QCborArray{a.font->family, a.font->pointSize, a.font->bold, a.font->italic};
    if (a.paragraphStyle) m[QStringLiteral("paragraphStyle")] = encodeParagraph(*a.paragraphStyle);
    if (a.foregroundColor) {
        const TextColor& c = *a.foregroundColor;
        m[QStringLiteral("foregroundColor")] = QCborArray{c.red, c.green, c.blue, c.alpha};
    }
    if (a.underlineStyle) m[QStringLiteral("underlineStyle")] = *a.underlineStyle;
    if (a.strikethroughStyle) m[QStringLiteral("strikethroughStyle")] = *a.strikethroughStyle;
    if (a.link) m[QStringLiteral("link")] = *a.link;
    if (a.attachment)
        m[QStringLiteral("attachment")] =
            QCborArray{a.attachment->contents, a.attachment->fileName, a.attachment->typeIdentifier};
    if (a.writingDirection) {
        QCborArray d;
        for (int v : *a.writingDirection) d.append(v);
        m[QStringLiteral("writingDirection")] = d;
    }
    if (!a.custom.isEmpty()) {
        QCborMap c;
        for (auto it = a.custom.begin(); it != a.custom.end(); ++it) c[it.key()] = fromVariant(it.value());
        m[QStringLiteral("custom")] = c;
    }
    return m;
}

// Strict readers: a wrong type or an unknown key fails the whole archive.
struct Decoder {
    bool ok = true;

    double number(const QCborValue& v) {
        // Infinity and NaN are refused, so they cannot get into indents or font sizes.
        if (v.isDouble() && std::isfinite(v.toDouble())) return v.toDouble();
        if (v.isInteger()) return double(v.toInteger());
        ok = false;
        return 0;
    }
    // The bounds are inclusive and are checked on the 64-bit value, before it is narrowed to int
    // or cast to an enum by the caller.
    int integer(const QCborValue& v, int lo, int hi) {
        if (!v.isInteger() || v.toInteger() < lo || v.toInteger() > hi) {
            ok = false;
            return lo;
        }
        return int(v.toInteger());
    }
    QString string(const QCborValue& v) {
        if (!v.isString()) ok = false;
        return v.toString();
    }
    bool boolean(const QCborValue& v) {
        if (!v.isBool()) ok = false;
        return v.toBool();
    }
    // A size of -1 accepts any length. A failure returns an empty array, so callers that index the
    // result look at ok first.
    QCborArray array(const QCborValue& v, qsizetype size = -1) {
        if (!v.isArray() || (size >= 0 && v.toArray().size() != size)) {
            ok = false;
            return {};
        }
        return v.toArray();
    }
    // Refuses extra keys but does not notice missing ones; those fail later, when a reader is
    // given an undefined value. The result is the shared flag, so it is also false after an
    // earlier failure elsewhere.
    bool onlyKeys(const QCborMap& m, std::initializer_list<const char*> keys) {
        for (auto it = m.begin(); it != m.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known |= it.key().isString() && it.key().toString() == QLatin1String(k);
            if (!known) ok = false;
        }
        return ok;
    }

    ParagraphStyle paragraph(const QCborValue& v) {
        ParagraphStyle p;
        if (!v.isMap()) {
            ok = false;
            return p;
        }
        QCborMap m = v.toMap();
        onlyKeys(m, {"headIndent", "firstLineHeadIndent", "tailIndent", "paragraphSpacing", "paragraphSpacingBefore",
                     "lineSpacing", "lineHeightMultiple", "minimumLineHeight", "maximumLineHeight",
                     "defaultTabInterval", "tabStops", "alignment", "baseWritingDirection", "textBlocks"});
        auto f = [&](const char* k) { return number(m.value(QLatin1String(k))); };
        p.headIndent = f("headIndent");
        p.firstLineHeadIndent = f("firstLineHeadIndent");
        p.tailIndent = f("tailIndent");
        p.paragraphSpacing = f("paragraphSpacing");
        p.paragraphSpacingBefore = f("paragraphSpacingBefore");
        p.lineSpacing = f("lineSpacing");
        p.lineHeightMultiple = f("lineHeightMultiple");
        p.minimumLineHeight = f("minimumLineHeight");
        p.maximumLineHeight = f("maximumLineHeight");
        p.defaultTabInterval = f("defaultTabInterval");
        // Drops any stops a new ParagraphStyle starts with, so that the archived list is the
        // complete list.
        p.tabStops.clear();
        for (const QCborValue& t : array(m.value(QLatin1String("tabStops")))) {
            QCborArray a = array(t, 2);
            // The array may be empty after a failure, so stop before its elements are read.
            if (!ok) break;
            p.tabStops.push_back({number(a[0]), TextAlignment(integer(a[1], 0, 4))});
        }
        // The upper bound limits which numbers can become a TextAlignment, here and for the tab
        // stops. An enumerator above 4 would be written but refused on reading until both bounds
        // are raised.
        p.alignment = TextAlignment(integer(m.value(QLatin1String("alignment")), 0, 4));
        p.baseWritingDirection = WritingDirection(integer(m.value(QLatin1String("baseWritingDirection")), 0, 2));
        for (const QCborValue& b : array(m.value(QLatin1String("textBlocks")))) {
            QCborArray a = array(b, 5);
            if (!ok) break;
            // 1073741824, which still fits an int. Negative table numbers, positions and spans
            // fail the archive.
            const int big = 1 << 30;
            p.textBlocks.push_back({integer(a[0], 0, big), integer(a[1], 0, big), integer(a[2], 0, big),
                                    integer(a[3], 0, big), integer(a[4], 0, big)});
        }
        return p;
    }

    TextAttributes attributes(const QCborValue& v) {
        TextAttributes a;
        if (!v.isMap()) {
            ok = false;
            return a;
        }
        QCborMap m = v.toMap();
        onlyKeys(m, {"font", "paragraphStyle", "foregroundColor", "underlineStyle", "strikethroughStyle", "link",
                     "attachment", "writingDirection", "custom"});
        auto has = [&](const char* k) { return m.contains(QLatin1String(k)); };
        auto at = [&](const char* k) { return m.value(QLatin1String(k)); };
        if (has("font")) {
            QCborArray f = array(at("font"), 4);
            // The elements are checked one by one here, so a font with a wrong element is still
            // assigned; the cleared flag then makes unarchived() drop the whole text.
            if (ok) a.font = TextFont{string(f[0]), number(f[1]), boolean(f[2]), boolean(f[3])};
        }
        if (has("paragraphStyle")) a.paragraphStyle = paragraph(at("paragraphStyle"));
        if (has("foregroundColor")) {
            QCborArray c = array(at("foregroundColor"), 4);
            if (ok)
                a.foregroundColor = TextColor{integer(c[0], 0, 255), integer(c[1], 0, 255), integer(c[2], 0, 255),
                                              integer(c[3], 0, 255)};
        }
        if (has("underlineStyle")) a.underlineStyle = integer(at("underlineStyle"), 0, 0xFFFF);
        if (has("strikethroughStyle")) a.strikethroughStyle = integer(at("strikethroughStyle"), 0, 0xFFFF);
        if (has("link")) a.link = string(at("link"));
        if (has("attachment")) {
            QCborArray t = array(at("attachment"), 3);
            if (ok) {
                // Checked by hand because toByteArray() gives an empty array for any other type,
                // which would look like an attachment without contents.
                if (!t[0].isByteArray()) ok = false;
                a.attachment = TextAttachment{t[0].toByteArray(), string(t[1]), string(t[2])};
            }
        }
        if (has("writingDirection")) {
            std::vector<int> d;
            // Any number of entries is accepted and their order is kept; an empty list stays set
            // rather than becoming unset.
            for (const QCborValue& x : array(at("writingDirection"))) d.push_back(integer(x, 0, 255));
            a.writingDirection = d;
        }
        if (has("custom")) {
            if (!at("custom").isMap()) {
                ok = false;
                return a;
            }
            QCborMap c = at("custom").toMap();
            for (auto it = c.begin(); it != c.end(); ++it) {
                const QCborValue& x = it.value();
                QVariant value;
                if (x.isString()) value = x.toString();
                else if (x.isByteArray()) value = x.toByteArray();
                else if (x.isBool()) value = x.toBool();
                else if (x.isInteger()) value = qlonglong(x.toInteger());
                else if (x.isDouble()) value = x.toDouble();
                else ok = false;
                if (!it.key().isString()) ok = false;
                a.custom.insert(it.key().toString(), value);
            }
        }
        return a;
    }
};

}  // namespace

// Only the custom values need checking, since the other attributes have fixed types that the
// encoders handle.
bool AttributedTextArchive::isSecurelyEncodable(const AttributedText& text) {
    for (const auto& run : text.runs())
        for (const QVariant& v : run.attributes->custom)
            if (!plainValue(v)) return false;
    return true;
}

std::optional<QByteArray> AttributedTextArchive::archived(const AttributedText& text) {
    if (!isSecurelyEncodable(text)) return std::nullopt;
    QCborArray runs;
    for (const auto& run : text.runs())
        runs.append(QCborArray{run.range.length, encodeAttributes(*run.attributes)});
    QCborMap root;
    root[QStringLiteral("format")] = kFormat;
    root[QStringLiteral("version")] = 1;
    root[QStringLiteral("string")] = text.string();
    root[QStringLiteral("runs")] = runs;
    return root.toCborValue().toCbor();
}

std::optional<AttributedText> AttributedTextArchive::unarchived(const QByteArray& bytes) {
    // The size is checked before parsing, so an oversized input costs no decoding work.
    if (bytes.size() > kMaxArchiveBytes) return std::nullopt;
    QCborParserError error;
    QCborValue root = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError || !root.isMap()) return std::nullopt;
    QCborMap m = root.toMap();
    Decoder d;
    d.onlyKeys(m, {"format", "version", "string", "runs"});
    // A missing version reads as -1 and is refused like any version other than 1.
    if (!d.ok || m.value(QLatin1String("format")).toString() != kFormat ||
        m.value(QLatin1String("version")).toInteger(-1) != 1 || !m.value(QLatin1String("string")).isString())
        return std::nullopt;
    const QString s = m.value(QLatin1String("string")).toString();
    AttributedText out;
    qsizetype at = 0;
    for (const QCborValue& r : d.array(m.value(QLatin1String("runs")))) {
        QCborArray run = d.array(r, 2);
        if (!d.ok) return std::nullopt;
        // A length that is not an integer becomes -1 and is caught by the next check.
        qint64 length = run[0].isInteger() ? run[0].toInteger() : -1;
        // For "Hello", runs of 3 and 2 move at from 0 to 3 to 5. A second run of 3 is refused, as
        // only 5 - 3 = 2 units are left. Subtracting avoids the overflow that at + length could
        // have with a huge length.
        if (length <= 0 || length > s.size() - at) return std::nullopt;
        TextAttributes a = d.attributes(run[1]);
        if (!d.ok) return std::nullopt;
        // Merges neighbours with equal attributes, so the result is coalesced even if the
        // archive's runs were not.
        out.appendText(s.mid(at, length), a);
        at += length;
    }
    // The flag is needed here too: a missing run list gives an empty loop, which for an empty
    // string would otherwise pass. The length check refuses runs that stop short of the string's
    // end.
    if (!d.ok || at != s.size()) return std::nullopt;
    return out;
}

}  // namespace qm
