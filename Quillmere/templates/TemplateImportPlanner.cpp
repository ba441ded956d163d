/*
 * Merges incoming folders one by one into a copy of the library and counts what happens on the
 * way. make() builds a Run, calls add() for each folder in order, then finish() once, which checks
 * the result and moves it out. Earlier folders take names and ids first, so the incoming order
 * affects the result. Two views are kept apart: the m_current and m_initial members describe the
 * library as it was, while m_result, m_resultKeys and m_used grow with each folder. A refusal is
 * thrown and ends the whole plan.
 */
#include "templates/TemplateImportPlanner.h"

#include "templates/TemplateImportError.h"
#include "templates/TemplateLibraryStore.h"

#include <QHash>
#include <QSet>

namespace qm::TemplateImportPlanner {

namespace {

using Kind = TemplateImportError::Kind;

// Names compare under canonical equivalence, with no trimming or case folding.
QString key(const QString& name) { return name.normalized(QString::NormalizationForm_C); }

class Run {
public:
    Run(const TemplateFolderList& current, ImportConflictPolicy policy, const NewUuid& newUuid)
        : m_policy(policy), m_newUuid(newUuid), m_result(current) {
        for (qsizetype i = 0; i < qsizetype(current.size()); ++i) {
            const TemplateFolder& f = current[size_t(i)];
            m_used.insert(f.id);
            m_currentFolderIds.insert(f.id);
            // If an id occurs twice in the library, the first folder with it counts.
            if (!m_currentIndexById.contains(f.id)) m_currentIndexById.insert(f.id, i);
            m_currentIndicesByName[key(f.name)].append(i);
            m_resultKeys.append(key(f.name));
            for (const SavedTemplate& t : f.templates) m_used.insert(t.id);
        }
        m_initial = m_used;
    }

    void add(const TemplateFolder& f) {
        m_plan.preview.incomingFolderCount += 1;
        m_plan.preview.incomingTemplateCount += qsizetype(f.templates.size());
        // Collisions are counted against the library's original ids only. An id repeated inside
        // the import is no collision, but claim() still reissues it and counts that.
        if (m_initial.contains(f.id)) m_plan.preview.identifierCollisionCount += 1;
        for (const SavedTemplate& t : f.templates)
            if (m_initial.contains(t.id)) m_plan.preview.identifierCollisionCount += 1;

        const QString name = key(f.name);
        // Runs under every policy, so even a folder that would be skipped can stop the import.
        checkFolderIdentity(f, name);
        // Also finds folders this import added. Two incoming folders with the same new name
        // therefore conflict: under rename the second becomes "A (2)", under replace it is
        // refused.
        const qsizetype existing = m_resultKeys.indexOf(name);
        if (existing < 0) {
            append(f, f.name);
            return;
        }
        m_plan.preview.conflictingFolderCount += 1;
        switch (m_policy) {
        case ImportConflictPolicy::rename:
            m_plan.preview.renamedFolderCount += 1;
            append(f, uniqueName(f.name));
            return;
        case ImportConflictPolicy::skip: m_plan.preview.skippedFolderCount += 1; return;
        case ImportConflictPolicy::replace: replace(f, size_t(existing)); return;
        }
    }

    TemplateImportPlan finish() {
        // Must come before the move below, which empties m_result. The Run is spent after this
        // call.
        TemplateLibraryStore::validate(m_result);
        m_plan.preview.resultingFolderCount = int64_t(m_result.size());
        for (const TemplateFolder& f : m_result) m_plan.preview.resultingTemplateCount += int64_t(f.templates.size());
        m_plan.folders = std::move(m_result);
        return std::move(m_plan);
    }

private:
    // Against the library as it was, not the result being built.
    void checkFolderIdentity(const TemplateFolder& f, const QString& name) const {
        const auto named = m_currentIndicesByName.value(name);
        if (named.size() >= 2) throw TemplateImportError(Kind::ambiguousFolderIdentity);
        if (named.size() == 1) {
            const auto byId = m_currentIndexById.constFind(f.id);
            // With A (id 1) and B (id 2) in the library, an incoming A with id 2 is refused. An
            // incoming C with id 1 passes, as no folder has its name, and is added under a new id.
            if (byId != m_currentIndexById.cend() && *byId != named.front())
                throw TemplateImportError(Kind::ambiguousFolderIdentity);
        }
    }

    QUuid freshID() {
        QUuid id;
        // The id source must in time return an unused id, as the loop has no other way out.
        do id = m_newUuid ? m_newUuid() : QUuid::createUuid();
        while (m_used.contains(id));
        m_used.insert(id);
        return id;
    }

    // Kept when still free, else reissued.
    QUuid claim(const QUuid& id) {
        if (!m_used.contains(id)) {
            m_used.insert(id);
            return id;
        }
        m_plan.preview.reassignedIdentifierCount += 1;
        return freshID();
    }

    QString uniqueName(const QString& name) const {
        const QString base = key(name);
        if (!m_resultKeys.contains(base)) return name;
        for (qint64 n = 2;; ++n) {
            const QString suffix = QStringLiteral(" (") + QString::number(n) + u')';
            // Tests the composed name but returns the incoming spelling. With "A" and "A (2)"
            // taken, the result is "A (3)".
            if (!m_resultKeys.contains(base + suffix)) return name + suffix;
        }
    }

    void append(const TemplateFolder& f, const QString& name) {
        // The folder claims its id before its templates do, so a template sharing that id is the
        // one to get a new one.
        TemplateFolder added{claim(f.id), name, {}};
        added.templates.reserve(f.templates.size());
        for (const SavedTemplate& t : f.templates) {
            added.templates.push_back(t);
            added.templates.back().id = claim(t.id);
        }
        // Must grow together with m_result: add() uses a position in this list as an index into
        // the other.
        m_resultKeys.append(key(name));
        m_result.push_back(std::move(added));
    }

    void replace(const TemplateFolder& f, size_t index) {
        const TemplateFolder& target = m_result[index];
        // Only a folder of the original library can be replaced, and only once; otherwise one
        // incoming folder would silently wipe out another.
        if (!m_currentFolderIds.contains(target.id) || m_replacedFolderIds.contains(target.id))
            throw TemplateImportError(Kind::repeatedFolderReplacementTarget);
        m_replacedFolderIds.insert(target.id);
        m_plan.preview.replacedFolderCount += 1;
        if (f.id != target.id) m_plan.preview.reassignedIdentifierCount += 1;

        QHash<QUuid, qsizetype> byId;
        QHash<QString, QList<qsizetype>> byName;
        for (qsizetype i = 0; i < qsizetype(target.templates.size()); ++i) {
            const SavedTemplate& t = target.templates[size_t(i)];
            if (!byId.contains(t.id)) byId.insert(t.id, i);
            byName[key(t.name)].append(i);
        }
        QSet<QUuid> matched;
        // Keeps the library's id but takes the incoming spelling of the name. Old templates that
        // no incoming one matches are dropped.
        TemplateFolder replacing{target.id, f.name, {}};
        replacing.templates.reserve(f.templates.size());
        for (const SavedTemplate& s : f.templates) {
            const auto idMatch = byId.constFind(s.id);
            const auto names = byName.value(key(s.name));
            std::optional<qsizetype> match;
            if (names.size() >= 2) throw TemplateImportError(Kind::ambiguousTemplateIdentity);
            // The name decides first and the id only when no name matches. With x (id 1) and y (id
            // 2) in the target, an incoming x with id 9 takes id 1, a z with id 1 also takes id 1,
            // and an x with id 2 is refused.
            if (names.size() == 1) {
                if (idMatch != byId.cend() && *idMatch != names.front())
                    throw TemplateImportError(Kind::ambiguousTemplateIdentity);
                match = names.front();
            } else if (idMatch != byId.cend()) {
                match = *idMatch;
            }
            replacing.templates.push_back(s);
            if (!match) {
                replacing.templates.back().id = claim(s.id);
                continue;
            }
            const QUuid takenOver = target.templates[size_t(*match)].id;
            // Two incoming templates can reach one target by different routes, one by name and one
            // by id; the second is refused.
            if (matched.contains(takenOver)) throw TemplateImportError(Kind::repeatedTemplateReplacementTarget);
            matched.insert(takenOver);
            if (s.id != takenOver) m_plan.preview.reassignedIdentifierCount += 1;
            replacing.templates.back().id = takenOver;
        }
        // `target` refers to this element, so it is overwritten only after its last use.
        // m_resultKeys needs no change, because the names compare equal.
        m_result[index] = std::move(replacing);
    }

    ImportConflictPolicy m_policy;
    const NewUuid& m_newUuid;
    TemplateFolderList m_result;
    QStringList m_resultKeys;  // the result's names, compared form, in result order
    QSet<QUuid> m_used, m_initial, m_currentFolderIds, m_replacedFolderIds;
    QHash<QUuid, qsizetype> m_currentIndexById;
    QHash<QString, QList<qsizetype>> m_currentIndicesByName;
    TemplateImportPlan m_plan;
};

}  // namespace

// Works on a copy, so an exception leaves `current` as it was.
TemplateImportPlan make(const TemplateFolderList& current, const TemplateFolderList& incoming, ImportConflictPolicy policy,
                        const NewUuid& newUuid) {
    Run run(current, policy, newUuid);
    for (const TemplateFolder& f : incoming) run.add(f);
    return run.finish();
}

}  // namespace qm::TemplateImportPlanner
