#pragma once
// The audited states of the verses without text of one translation file.
#include "BibleCheckFiles.h"
#include "BibleContentQualityNotice.h"
#include "BibleCoordinate.h"
#include "BibleLibrary.h"
#include "platform/ResourceBundle.h"
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <unordered_map>

namespace qm {

class BibleContentQualityIndex {
public:
    QString translation;  // as the translation file writes it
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
                                                                       const BibleSourceData& sourceData,
                                                                       const BibleLibrary& library);
    // The same checks over catalogue bytes already read.
    static std::shared_ptr<const BibleContentQualityIndex> fromCatalog(const QByteArray& catalog,
                                                                       const QString& resourceID,
                                                                       const BibleSourceData& sourceData,
                                                                       const BibleLibrary& library);
};

}  // namespace qm
