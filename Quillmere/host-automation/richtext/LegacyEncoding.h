#pragma once
// Conversions to and from legacy code pages through glibc iconv, never lossy: a character the
// target set lacks makes the whole conversion fail.
#include <QByteArray>
#include <QString>
#include <optional>

namespace qm::richtext {

// Bytes of s in the EUC-KR set (KS X 1001); absent when any character is outside it.
std::optional<QByteArray> encodeEucKr(const QString& s);

// iconv name of a Windows code page as RTF gives it (\ansicpgN, \cpgN), or of an RTF \fcharset.
QByteArray codePageName(int codePage);
int codePageForCharset(int charset);  // 0 when the charset names no code page of its own

// Decodes bytes of the code page; undecodable bytes become U+FFFD.
QString decodeCodePage(const QByteArray& bytes, int codePage);

}  // namespace qm::richtext
