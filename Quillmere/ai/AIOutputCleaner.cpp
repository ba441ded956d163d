#include "ai/AIOutputCleaner.h"

#include "foundation/Regex.h"
#include "foundation/Text.h"

namespace qm {

QString cleanAIOutput(const QString& input) {
    // Compiled once per process. Without the multi-line flag "^" and "$" anchor at the ends
    // of the whole text; "$" could also match before a final line break, but the text is
    // trimmed first, so it never ends in one.
    static const text::Regex openingFence(QStringLiteral("^```[A-Za-z0-9_-]*\\s*"));
    static const text::Regex closingFence(QStringLiteral("\\s*```$"));
    static const text::Regex label(QString::fromUtf8("^(?:결과|수정 결과|답변)\\s*[:：]\\s*"));

    QString text = text::trimmedUnicode(input);
    if (text.startsWith(QLatin1String("```"))) {
        text = openingFence.replaceAll(text, QString());
        text = closingFence.replaceAll(text, QString());
    }
    text = label.replaceAll(text, QString());
    return text::trimmedUnicode(text);
}

}  // namespace qm
