/*
 * Words the outcome of a data-pack import for the user. A failure text is a fixed lead followed by
 * a reason picked by the exception's type; for a DataPackError the reason comes from a switch over
 * its kind, with the error's own detail filled in where the sentence has a place for it.
 */
#include "doctrine/DoctrinePackImportMessages.h"

#include "doctrine-core/DataPackError.h"
#include "doctrine-core/DoctrineDataSourceError.h"
#include "foundation/FallbackText.h"
#include "foundation/KoreanParticle.h"

namespace qm {

using Kind = doctrine::DataPackError::Kind;

QString doctrinePackErrorSentence(const doctrine::DataPackError& e) {
    // Fetched once for all kinds; sentences without a place for a detail ignore it.
    const QString t = e.text();
    switch (e.kind()) {
    case Kind::malformedManifest: return QStringLiteral("자료 팩 설명 파일(manifest.json)을 읽지 못했습니다: %1").arg(t);
    case Kind::incompatibleSchema:
        // The Korean topic particle depends on the sound before it, 은 after 3 but 는 after 2, so
        // withParticle adds it to the number instead of the sentence fixing one. The first arg
        // fills %1 and the second %2, because arg replaces the lowest marker left.
        return QStringLiteral("자료 팩 형식 버전 %1 지원하지 않습니다. 지원하는 형식 버전은 %2입니다.")
            .arg(korean::withParticle(QString::number(e.found()), korean::Particle::topic))
            .arg(e.supported());
    case Kind::incompatibleCoreVersion:
        return QStringLiteral("이 자료 팩은 현재 교리 모듈 버전(%1)과 호환되지 않습니다.").arg(t);
    case Kind::duplicatePath: return QStringLiteral("자료 팩에 같은 파일 경로가 두 번 선언되어 있습니다: %1").arg(t);
    case Kind::unsafePath: return QStringLiteral("자료 팩에 안전하지 않은 경로나 심볼릭 링크가 있습니다: %1").arg(t);
    case Kind::missingFile: return QStringLiteral("자료 팩에 선언된 파일이 없습니다: %1").arg(t);
    case Kind::byteCountMismatch: return QStringLiteral("자료 팩 파일의 크기가 선언과 다릅니다: %1").arg(t);
    case Kind::checksumMismatch: return QStringLiteral("자료 팩 파일의 SHA-256 값이 선언과 다릅니다: %1").arg(t);
    case Kind::duplicateEditionID: return QStringLiteral("자료 팩에 같은 판 식별자가 두 번 선언되어 있습니다: %1").arg(t);
    case Kind::malformedCorpus: return QStringLiteral("교리 본문 파일을 읽지 못했습니다: %1").arg(t);
    case Kind::invalidCorpus:
        // Only the number of issues is shown, so three issues read "문제 3건".
        return QStringLiteral("교리 본문의 무결성 검사에서 문제 %1건이 발견되었습니다.").arg(e.issues().size());
    case Kind::manifestCorpusMismatch: return QStringLiteral("자료 팩 설명과 교리 본문이 서로 맞지 않습니다: %1").arg(t);
    case Kind::undeclaredFile: return QStringLiteral("자료 팩에 선언되지 않은 파일이 있습니다: %1").arg(t);
    // The particle belongs to the version here too, so it is added before the text goes into the
    // sentence.
    case Kind::packAlreadyInstalled: return QStringLiteral("자료 팩 버전 %1 이미 설치되어 있습니다.").arg(korean::withParticle(t, korean::Particle::topic));
    case Kind::fileSystem: return QStringLiteral("자료 팩을 설치하는 중 파일 작업에 실패했습니다: %1").arg(t);
    case Kind::missingManifest: return QStringLiteral("자료 팩에 설명 파일(manifest.json)이 없습니다.");
    case Kind::notValidated: return QStringLiteral("검증을 마치지 않은 자료 팩입니다.");
    case Kind::distributionRightsNotApproved: return QStringLiteral("배포 권한이 승인되지 않은 자료 팩입니다.");
    case Kind::invalidPackVersion: return QStringLiteral("자료 팩 버전 이름이 올바르지 않습니다.");
    case Kind::missingCorpusFile: return QStringLiteral("자료 팩에 교리 본문 파일이 선언되어 있지 않습니다.");
    case Kind::multipleCorpusFiles: return QStringLiteral("자료 팩에 교리 본문 파일이 둘 이상 선언되어 있습니다.");
    case Kind::noActivePack: return QStringLiteral("설치된 교리 자료 팩이 없습니다.");
    case Kind::noValidActiveOrPreviousPack:
        return QStringLiteral("설치된 교리 자료 팩과 이전 자료 팩 모두 검증을 통과하지 못했습니다.");
    }
    // The switch has no default, so a compiler can point out a kind without a sentence; at run
    // time such a kind ends here.
    return QStringLiteral("알 수 없는 자료 팩 오류입니다.");
}

QString doctrinePackImportFailureMessage(const std::exception_ptr& error) {
    const QString lead = QStringLiteral("교리와 장정 자료 팩을 가져오지 못했습니다. ");
    try {
        // Rethrowing recovers the concrete type from the pointer, which must not be null. The
        // specific handler stands before the std::exception one, as the first match wins.
        std::rethrow_exception(error);
    } catch (const doctrine::DataPackError& e) {
        return lead + doctrinePackErrorSentence(e);
    } catch (const std::exception& e) {
        // what() gives plain bytes with no stated encoding; they are decoded with the system's
        // local one.
        return lead + QStringLiteral("파일을 읽거나 쓰는 중 문제가 생겼습니다: %1").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
    }
    // Reached by errors that do not derive from std::exception, since their handler is empty.
    return lead + unknownErrorText();
}

QString doctrinePackInstalledMessage(const QString& packVersion) {
    return QStringLiteral("교리와 장정 자료 팩 %1 버전을 설치했습니다.").arg(packVersion);
}

QString doctrinePackImportBusyMessage() { return QStringLiteral("이미 교리와 장정 자료 팩을 가져오고 있습니다. 끝난 뒤 다시 시도해 주세요."); }

}  // namespace qm
