/*
 * Maps an effort name to its Korean label by exact comparison: "low" gives "빠르게", while "Low"
 * matches no row and comes back as it is.
 */
#include "ai/AIModelCapability.h"

namespace qm {

QString AIModelCapability::effortTitle(const QString& effort) {
    static const struct {
        const char* effort;
        const char* title;
    } titles[] = {
        {"none", "추론 끄기"},
        {"minimal", "최소"},
        {"low", "빠르게"},
        {"medium", "균형 있게"},
        {"high", "자세히"},
        {"xhigh", "매우 자세히"},
        {"max", "최대"},
    };
    for (const auto& t : titles)
        if (effort == QLatin1String(t.effort)) return QString::fromUtf8(t.title);
    return effort;
}

}  // namespace qm
