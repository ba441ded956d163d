#pragma once
// Verses without text: their audited state and the notices a rendered passage carries.
// A notice that blocks export keeps the passage out of the host document.
#include "BibleCoordinate.h"
#include "BibleLibrary.h"
#include "platform/ResourceBundle.h"
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <unordered_map>

namespace qm {

enum class BibleContentQualityState { confirmedOmission, missingMaterial, checking };

QString rawValue(BibleContentQualityState state);
// "확인된 생략", "자료 누락", "확인 중": the notice's first words and the placeholder text.
QString label(BibleContentQualityState state);

struct BibleContentQualityNotice {
    BibleContentQualityState state = BibleContentQualityState::checking;
    QString translation;   // the translation's Korean title
    QString book;          // full name
    int64_t chapter = 0;
    int64_t verse = 0;
    bool blocksExport = true;

    // translation|book|chapter|verse|state|true-or-false
    QString id() const;
    // "창세기 1장 1절"
    QString location() const;
    // "확인된 생략: 개역개정 · 창세기 1장 1절"
    QString message() const;
    bool operator==(const BibleContentQualityNotice&) const = default;
};

class BibleContentQualityIndex {
public:
    QString translation;   // as the translation file writes it
    std::unordered_map<BibleCoordinate, BibleContentQualityState, BibleCoordinateHash> states;

    std::optional<BibleContentQualityState> state(const BibleCoordinate& c) const {
        auto it = states.find(c);
        return it == states.end() ? std::nullopt : std::optional(it->second);
    }

    // The catalogue "BibleContentQuality" when it audited exactly these bytes; none when
    // it is absent, unreadable, malformed, for another file or inconsistent. Never throws:
    // without an index every verse without text blocks export, which errs on the safe side.
    static std::shared_ptr<const BibleContentQualityIndex> loadIfValid(const ResourceBundle& bundle,
                                                                       const QString& resourceID,
                                                                       const QByteArray& sourceData,
                                                                       const BibleLibrary& library);
    // The same checks over catalogue bytes already read.
    static std::shared_ptr<const BibleContentQualityIndex> fromCatalog(const QByteArray& catalog,
                                                                       const QString& resourceID,
                                                                       const QByteArray& sourceData,
                                                                       const BibleLibrary& library);
};

}  // namespace qm
