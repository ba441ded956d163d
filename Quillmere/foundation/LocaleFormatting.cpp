/*
 * Compares text and formats numbers through ICU for its default locale, with plain Qt results
 * where ICU supplies no collator or formatter. One collator is set up in the constructor and
 * serves both sortKey() and compare(), so the attributes set there decide both orders. Each number
 * call instead gets a fresh formatter from decimalFormat().
 */
#include "LocaleFormatting.h"
#include "TextIcu.h"

#include <cmath>
#include <unicode/coll.h>
#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>
#include <unicode/sortkey.h>

namespace qm::text {

struct LocalizedStandardCollator::Impl {
    std::unique_ptr<icu::Collator> collator;
};

LocalizedStandardCollator::LocalizedStandardCollator() : m(std::make_unique<Impl>()) {
    UErrorCode st = U_ZERO_ERROR;
    m->collator.reset(icu::Collator::createInstance(icu::Locale::getDefault(), st));
    // A failed ICU status makes later calls return at once, so it is cleared before the root
    // locale is tried.
    if (U_FAILURE(st) || !m->collator) {
        st = U_ZERO_ERROR;
        m->collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), st));
    }
    if (!m->collator) return;
    // Secondary strength: accents count, letter case does not.
    m->collator->setStrength(icu::Collator::SECONDARY);
    // Numeric collation puts file2 before file10. Normalization lets a precomposed letter and its
    // base plus combining mark compare as equal.
    m->collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, st);
    m->collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, st);
}

LocalizedStandardCollator::~LocalizedStandardCollator() = default;

QByteArray LocalizedStandardCollator::sortKey(const QString& s) const {
    if (!m->collator) return s.toUtf8();
    const icu::UnicodeString u = detail::alias(s);
    QByteArray key(qsizetype(64), Qt::Uninitialized);
    // ICU returns the length the whole key needs, its terminating zero included, even when the
    // buffer is too small. A key needing 90 bytes is therefore made again after growing from 64 to
    // 90, and 89 bytes are kept.
    int32_t n = m->collator->getSortKey(u, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
    if (n > key.size()) {
        key.resize(n);
        n = m->collator->getSortKey(u, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
    }
    key.resize(n > 0 ? n - 1 : 0);  // without the terminating zero byte
    return key;
}

int LocalizedStandardCollator::compare(const QString& a, const QString& b) const {
    if (!m->collator) return QString::compare(a, b, Qt::CaseInsensitive);
    UErrorCode st = U_ZERO_ERROR;
    const auto r = m->collator->compare(detail::alias(a), detail::alias(b), st);
    return U_SUCCESS(st) ? int(r) : QString::compare(a, b, Qt::CaseInsensitive);
}

namespace {

// Returns null when ICU has no format for the locale; both callers test for that and fall back to
// QString::number.
std::unique_ptr<icu::NumberFormat> decimalFormat() {
    UErrorCode st = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> f(icu::NumberFormat::createInstance(icu::Locale::getDefault(), st));
    if (U_FAILURE(st)) return nullptr;
    f->setGroupingUsed(true);
    return f;
}

}  // namespace

QString formatGroupedInteger(int64_t value) {
    auto f = decimalFormat();
    if (!f) return QString::number(value);
    f->setMaximumFractionDigits(0);
    icu::UnicodeString out;
    f->format(value, out);
    return detail::fromIcu(out);
}

QString formatDecimal(double value, int maxFractionDigits) {
    if (value == 0) value = 0;  // drops the sign of negative zero
    auto f = decimalFormat();
    // Infinities and NaN also take this path, so ICU's locale symbols for them are not used.
    if (!f || !std::isfinite(value)) return QString::number(value, 'g', 17);
    f->setMinimumFractionDigits(0);
    f->setMaximumFractionDigits(maxFractionDigits);
    // Exact ties go to the even digit: with no fraction digits, 2.5 gives 2 and 3.5 gives 4.
    f->setRoundingMode(icu::NumberFormat::kRoundHalfEven);
    icu::UnicodeString out;
    f->format(value, out);
    return detail::fromIcu(out);
}

}  // namespace qm::text
