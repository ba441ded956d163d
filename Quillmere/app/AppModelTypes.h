#pragma once
// Names for the model's property types (Q_PROPERTY takes no commas).
#include "ai/AIModelCapability.h"
#include "ai/AIPreferencesStore.h"
#include "ai/ChatGPTAccount.h"
#include "ai-proposals/AIApplicationHistoryMode.h"
#include "ai-proposals/AIProposalRecord.h"
#include "ai-proposals/PendingAIProposal.h"
#include "ai-values/AIPromptDraft.h"
#include "app/HeaderBibleVerse.h"
#include "app/SermonLoadingState.h"
#include "corwell/CorwellReadingFocus.h"
#include "corwell/CorwellSearchMode.h"
#include "corwell/CorwellSearchResult.h"
#include "corwell/CorwellSermon.h"
#include "corwell/CorwellTitleLanguage.h"
#include "editing-engine/EditingResult.h"
#include "editing-engine/EditingToolLayout.h"
#include "editing-engine/ReorderDirection.h"
#include "editing-engine/NumericDateFormat.h"
#include "foundation/Text.h"
#include "sermon-assistant/ClosedVerseRange.h"
#include "sermon-data/BibleContentQualityNotice.h"
#include "sermon-data/BibleDisplayOptions.h"
#include "sermon-data/BibleQuickBook.h"
#include "sermon-data/BibleQuickBookCategory.h"
#include "sermon-data/BibleTranslation.h"
#include "sermon-data/SermonDataService.h"
#include "sermon-data/SermonMaterialKind.h"
#include "sermon-data/VantorPackStore.h"
#include "templates/ImportConflictPolicy.h"
#include "templates/TemplateFolder.h"
#include "templates/TemplateImportPreview.h"
#include <QUuid>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace qm {

using OptionalUuid = std::optional<QUuid>;
using UuidSet = std::set<QUuid>;
using OptionalString = std::optional<QString>;
using OptionalInt = std::optional<int64_t>;
using IntSet = std::set<int64_t>;
using VerseRangeMap = std::map<int64_t, ClosedVerseRange>;
using Utf16RangeList = std::vector<text::Utf16Range>;
using OptionalTemplateImportPreview = std::optional<TemplateImportPreview>;
using OptionalHeaderBibleResolvedContent = std::optional<HeaderBibleResolvedContent>;
using OptionalEditingResult = std::optional<EditingResult>;
using OptionalPendingAIProposal = std::optional<PendingAIProposal>;
using OptionalAIProposalRecord = std::optional<AIProposalRecord>;
using OptionalAIApplicationHistoryMode = std::optional<AIApplicationHistoryMode>;
using OptionalChatGPTAccount = std::optional<ChatGPTAccount>;
using AIModelCapabilityList = std::vector<AIModelCapability>;
using BibleQuickBookList = std::vector<BibleQuickBook>;
using OptionalBibleQuickBookCategory = std::optional<BibleQuickBookCategory>;
using OptionalSermonMaterialKind = std::optional<SermonMaterialKind>;
using BibleContentQualityNoticeList = std::vector<BibleContentQualityNotice>;
using OptionalHymnImageResource = std::optional<HymnImageResource>;
using OptionalInstalledSummary = std::optional<VantorPackStore::InstalledSummary>;
using CorwellSermonList = std::vector<CorwellSermon>;
using CorwellSearchResultList = std::vector<CorwellSearchResult>;
using OptionalCorwellReadingFocus = std::optional<CorwellReadingFocus>;

}  // namespace qm
