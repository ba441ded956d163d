/*
 * Gives the quality states their raw values and Korean labels, and builds a notice's id, location
 * and message from its fields. id() uses the raw value and message() the label, so rewording a
 * label leaves the ids unchanged.
 */
#include "BibleContentQualityNotice.h"

namespace qm {

QString rawValue(BibleContentQualityState state) {
    switch (state) {
    case BibleContentQualityState::confirmedOmission: return QStringLiteral("confirmedOmission");
    case BibleContentQualityState::missingMaterial: return QStringLiteral("missingMaterial");
    case BibleContentQualityState::checking: return QStringLiteral("checking");
    }
    // Reached only by a value outside the enumeration; the switch has no default case.
    return {};
}

QString label(BibleContentQualityState state) {
    switch (state) {
    case BibleContentQualityState::confirmedOmission: return QStringLiteral("확인된 생략");
    case BibleContentQualityState::missingMaterial: return QStringLiteral("자료 누락");
    case BibleContentQualityState::checking: return QStringLiteral("확인 중");
    }
    return {};
}

// blocksExport is part of the id, so notices that differ in it alone keep different ids.
QString BibleContentQualityNotice::id() const {
    return translation + u'|' + book + u'|' + QString::number(chapter) + u'|' + QString::number(verse) + u'|' +
           rawValue(state) + u'|' + (blocksExport ? QStringLiteral("true") : QStringLiteral("false"));
}

QString BibleContentQualityNotice::location() const {
    return book + u' ' + QString::number(chapter) + QStringLiteral("장 ") + QString::number(verse) + u'절';
}

QString BibleContentQualityNotice::message() const {
    return label(state) + QStringLiteral(": ") + translation + QStringLiteral(" · ") + location();
}

}  // namespace qm
