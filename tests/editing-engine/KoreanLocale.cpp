// The engine's tests read numbers and dates as a Korean user in Seoul sees them: the
// environment says so before anything reads it, and ICU is told so directly as well.
#include <gtest/gtest.h>
#include <QByteArray>
#include <ctime>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace {

const bool kEnvironmentPinned = [] {
    qputenv("LANG", "ko_KR.UTF-8");
    qputenv("TZ", "Asia/Seoul");
    tzset();
    return true;
}();

class KoreanLocale : public ::testing::Environment {
public:
    void SetUp() override {
        UErrorCode st = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("ko_KR"), st);
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Asia/Seoul"));
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new KoreanLocale);

}  // namespace
