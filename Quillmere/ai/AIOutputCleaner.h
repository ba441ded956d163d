#pragma once
// Strips what models put around an answer: an enclosing code fence with its language tag,
// and a leading label such as "결과:". Shared by both back-ends and the suggestion reader.
#include <QString>

namespace qm {

QString cleanAIOutput(const QString& text);

}  // namespace qm
