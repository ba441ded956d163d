/*
 * Builds the Korean sentence for each library failure and sorts JSON decoding errors into readable
 * causes. The constructor fixes the text once, from the kind and an optional detail, and keeps it
 * both as QString and as UTF-8 for what(). The two factory functions prepare the detail: damaged()
 * works from the most specific cause to the most general, and unsupportedFormatVersion() passes
 * the number on.
 */
#include "templates/TemplateLibraryError.h"

#include "foundation/Json.h"

#include <QLocale>

namespace qm {

namespace {

const QString kDamaged = QStringLiteral("템플릿 파일이 손상되었습니다. ");

// Only damaged and unsupportedFormatVersion use detail; the other kinds ignore it.
QString libraryErrorText(TemplateLibraryError::Kind kind, const QString& detail) {
    using K = TemplateLibraryError::Kind;
    switch (kind) {
    case K::noFolders: return QStringLiteral("템플릿 라이브러리에는 폴더가 하나 이상 있어야 합니다.");
    // The figures in these sentences are typed out, not taken from the store's constants, so a
    // changed limit must be changed here too. For example, 33554432 bytes there is 32 × 1024 ×
    // 1024, the 32MiB named below.
    case K::tooManyFolders: return QStringLiteral("폴더는 2,000개까지 저장할 수 있습니다.");
    case K::tooManyTemplates: return QStringLiteral("템플릿은 모두 합해 100,000개까지 저장할 수 있습니다.");
    case K::repeatedFolderID: return QStringLiteral("폴더마다 ID가 달라야 하는데 같은 ID를 쓰는 폴더가 있습니다.");
    case K::repeatedTemplateID:
        return QStringLiteral("템플릿마다 ID가 달라야 하는데 같은 ID를 쓰는 템플릿이 있습니다(다른 폴더 포함).");
    case K::emptyFolderName: return QStringLiteral("폴더 이름이 비어 있습니다.");
    case K::folderNameTooLong: return QStringLiteral("폴더 이름은 1,024바이트(UTF-8)까지 쓸 수 있습니다.");
    case K::emptyTemplateName: return QStringLiteral("템플릿 이름이 비어 있습니다.");
    case K::templateNameTooLong: return QStringLiteral("템플릿 이름은 1,024바이트(UTF-8)까지 쓸 수 있습니다.");
    case K::previewTooLarge: return QStringLiteral("템플릿 미리보기는 32MiB까지 저장할 수 있습니다.");
    case K::textTooLarge: return QStringLiteral("템플릿 본문은 32MiB까지 저장할 수 있습니다.");
    case K::tooManyPasteboardItems: return QStringLiteral("템플릿 하나에 서식 항목은 256개까지 저장할 수 있습니다.");
    case K::tooManyPasteboardTypes: return QStringLiteral("서식 항목 하나에 형식은 128개까지 저장할 수 있습니다.");
    case K::importFileTooLarge: return QStringLiteral("불러올 파일이 128MiB 한도를 넘습니다.");
    case K::restoreFileTooLarge: return QStringLiteral("복구할 파일이 1GiB 한도를 넘습니다.");
    case K::notARegularFile: return QStringLiteral("선택한 항목이 일반 파일이 아닙니다.");
    case K::damaged: return kDamaged + detail;
    case K::unsupportedFormatVersion:
        return QStringLiteral("지원하지 않는 템플릿 백업 형식 버전(%1)입니다.").arg(detail);
    case K::exportOverLibraryFile:
        return QStringLiteral("사용 중인 템플릿 저장 파일이나 그 잠금·백업 파일에는 내보낼 수 없습니다. 다른 위치를 선택해 주세요.");
    }
    // Reached only by a value outside the enum. With no default label, a compiler can warn when a
    // new Kind lacks a sentence.
    return {};
}

}  // namespace

// m_what is made from m_text, so this depends on m_text being declared before m_what in the class.
TemplateLibraryError::TemplateLibraryError(Kind kind, QString detail)
    : m_kind(kind), m_text(libraryErrorText(kind, detail)), m_what(m_text.toStdString()) {}

TemplateLibraryError TemplateLibraryError::damaged(const json::JsonDecodeError& error) {
    // Tested first, so that exceeding the value limit is not reported as a badly typed field. The
    // English locale groups digits whatever the user's settings, so 1000000 reads "1,000,000" like
    // the other sentences.
    if (const auto* many = dynamic_cast<const json::JsonTooManyValuesError*>(&error))
        return TemplateLibraryError(Kind::damaged, QStringLiteral("값이 %1개를 넘어 읽지 않았습니다.")
                                                       .arg(QLocale(QLocale::English).toString(qlonglong(many->limit()))));
    if (!error.path().isEmpty()) {
        // Compares the decoder's exact wording. If that message changed, a missing key would be
        // reported as a value of the wrong form.
        const bool missing = error.message() == QLatin1String("missing key");
        return TemplateLibraryError(Kind::damaged, u'‘' + error.path() + u'’' +
                                                       (missing ? QStringLiteral(" 값이 없습니다.")
                                                                : QStringLiteral(" 값의 형식이 올바르지 않습니다.")));
    }
    // The parser reports "invalid JSON at byte N: ..."; a decoder at the root, a wrong top-level type.
    static const QLatin1String syntaxPrefix("invalid JSON at byte ");
    if (error.message().startsWith(syntaxPrefix)) {
        // Keeps what stands between the prefix and the next colon: "invalid JSON at byte 42: ..."
        // gives "42".
        const QString offset = error.message().mid(syntaxPrefix.size()).section(u':', 0, 0);
        return TemplateLibraryError(Kind::damaged, QStringLiteral("JSON 문법이 올바르지 않습니다(%1바이트 위치).").arg(offset));
    }
    return TemplateLibraryError(Kind::damaged, QStringLiteral("최상위 값의 형식이 올바르지 않습니다."));
}

TemplateLibraryError TemplateLibraryError::unsupportedFormatVersion(int64_t version) {
    return TemplateLibraryError(Kind::unsupportedFormatVersion, QString::number(version));
}

}  // namespace qm
