#pragma once
// Places in the 개역개정 file where a run of verses has no keys of its own and is stored
// behind a literal marker at the end of another verse's record. The index restores them,
// but only after every fact of the read-only evidence file has been checked against the
// exact bytes that were loaded: evidence that does not fit refuses the translation.
#include "BibleCheckFiles.h"
#include "BibleCoordinate.h"
#include "BibleLibrary.h"
#include "platform/ResourceBundle.h"
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qm {

struct BibleMergedRangeGroup {
    QString id;
    QString book;
    int64_t chapter = 0;  // of the merged verses
    int64_t startVerse = 0;
    int64_t endVerse = 0;
    int64_t sourceChapter = 0;  // of the record that holds the merged text
    int64_t sourceVerse = 0;
    QString sourceText;  // the record before the marker, trimmed: the source verse's own text
    QString text;        // the record after the marker, trimmed: the merged verses

    // "5–7" (en dash)
    QString numberMarker() const;
    QString explanation() const;
    bool operator==(const BibleMergedRangeGroup&) const = default;
};

// SHA-256 (lowercase hex) of the evidence file and of the 개역개정 file it describes.
struct BibleMergedRangeDigests {
    QString evidence;
    QString source;
    // The digests of the data that ships with this build.
    static BibleMergedRangeDigests builtIn();
};

class BibleMergedRangeIndex {
public:
    using Map = std::unordered_map<BibleCoordinate, BibleMergedRangeGroup, BibleCoordinateHash>;
    Map targets;  // every merged verse
    Map sources;  // one entry per group, at its source verse

    // The groups touching one chapter, so a passage looks up each chapter once rather
    // than every verse.
    struct ChapterGroups {
        std::vector<BibleMergedRangeGroup> targets;  // groups whose merged verses are here
        std::vector<BibleMergedRangeGroup> sources;  // groups whose source verse is here
        const BibleMergedRangeGroup* target(int64_t verse) const {
            for (const auto& g : targets)
                if (g.startVerse <= verse && verse <= g.endVerse) return &g;
            return nullptr;
        }
        const BibleMergedRangeGroup* source(int64_t verse) const {
            for (const auto& g : sources)
                if (g.sourceVerse == verse) return &g;
            return nullptr;
        }
    };
    // Keyed by book and chapter (verse 0).
    std::unordered_map<BibleCoordinate, ChapterGroups, BibleCoordinateHash> chapters;
    const ChapterGroups* chapter(const QString& book, int64_t chapter) const {
        auto it = chapters.find(BibleCoordinate{book, chapter, 0});
        return it == chapters.end() ? nullptr : &it->second;
    }

    const BibleMergedRangeGroup* target(const BibleCoordinate& c) const {
        auto it = targets.find(c);
        return it == targets.end() ? nullptr : &it->second;
    }
    const BibleMergedRangeGroup* source(const BibleCoordinate& c) const {
        auto it = sources.find(c);
        return it == sources.end() ? nullptr : &it->second;
    }
    std::optional<int64_t> lastRecoveredVerse(const QString& book, int64_t chapter) const;

    // None when no evidence file is found. Throws SermonLookupError when the evidence
    // does not fit, or the read error when the file exists but cannot be read.
    static std::shared_ptr<const BibleMergedRangeIndex> loadIfPresent(const ResourceBundle& bundle,
                                                                      const BibleSourceData& sourceData,
                                                                      const BibleLibrary& library,
                                                                      const BibleMergedRangeDigests& expected);
    // The checks over evidence bytes already read.
    static std::shared_ptr<const BibleMergedRangeIndex> fromEvidence(const QByteArray& evidence,
                                                                     const BibleSourceData& sourceData,
                                                                     const BibleLibrary& library,
                                                                     const BibleMergedRangeDigests& expected);
};

// The evidence file exists but could not be read.
class BibleCheckFileReadError : public std::runtime_error {
public:
    explicit BibleCheckFileReadError(const QString& path)
        : std::runtime_error("cannot read " + path.toStdString()) {}
};

}  // namespace qm
