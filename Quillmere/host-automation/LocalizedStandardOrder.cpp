/*
 * Orders names through an ICU collator made once per thread, and falls back to QString's
 * case-insensitive comparison whenever the collator could not be made or a comparison fails.
 */
#include "host-automation/LocalizedStandardOrder.h"

#include <unicode/coll.h>

#include <memory>

namespace qm {
namespace {

icu::UnicodeString view(const QString& s) {
    // Borrows the string's UTF-16 units without copying them, so the QString must outlive the
    // view; the given length counts, not a terminator.
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(s.constData()), int32_t(s.size()));
}

// A collator is not safe for concurrent use; each thread keeps its own.
icu::Collator* collator() {
    thread_local std::unique_ptr<icu::Collator> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("ko"), status));
        // A failure is kept too: the thread's instance stays null and is not tried again.
        if (U_FAILURE(status)) return std::unique_ptr<icu::Collator>();
        c->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        c->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
        return c;
    }();
    return instance.get();
}

}  // namespace

int localizedStandardCompare(const QString& a, const QString& b) {
    if (auto* c = collator()) {
        UErrorCode status = U_ZERO_ERROR;
        const auto result = c->compare(view(a), view(b), status);
        if (U_SUCCESS(status)) return int(result);
    }
    return QString::compare(a, b, Qt::CaseInsensitive);
}

}  // namespace qm
