#pragma once
// Sermon files with formatted runs for Writer to open, and the character attributes a write
// into Writer must keep, read back over AT-SPI.
#include "WriterUnderTest.h"
#include <QFile>
#include <QMap>
#include <QString>
#include <optional>
#include <vector>

namespace qm::test {

// A flat ODF text file whose one paragraph is `paragraph` (ODF markup, UTF-8); the span
// style "BoldRed" is bold, dark red, for Latin and Hangul alike. The path, or empty.
inline QString writeSermonFile(const QString& folder, const QString& paragraph) {
    const QString path = folder + QStringLiteral("/설교.fodt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles><style:style style:name="BoldRed" style:family="text"><style:text-properties fo:color="#c00000" fo:font-weight="bold" style:font-weight-asian="bold"/></style:style></office:automatic-styles>
<office:body><office:text><text:p>)" +
               paragraph.toUtf8() + "</text:p></office:text></office:body></office:document>\n");
    return file.error() == QFile::NoError ? path : QString();
}

// The attributes a write must keep, as Writer reports them at one character.
inline QMap<QString, QString> keptAttributes(const QMap<QString, QString>& all) {
    QMap<QString, QString> out;
    for (const char* key : {"family-name", "size", "weight", "style", "fg-color", "underline", "strikethrough"})
        if (all.contains(QLatin1String(key))) out.insert(QLatin1String(key), all.value(QLatin1String(key)));
    return out;
}

// keptAttributes of every character of one paragraph; none when one could not be read.
inline std::optional<std::vector<QMap<QString, QString>>> characterAttributes(const WriterUnderTest& writer,
                                                                              size_t paragraph, int length) {
    std::vector<QMap<QString, QString>> out;
    for (int i = 0; i < length; ++i) {
        const auto a = writer.attributesAt(paragraph, i);
        if (!a) return std::nullopt;
        out.push_back(keptAttributes(*a));
    }
    return out;
}

}  // namespace qm::test
