#pragma once
// The reader's four tabs, with the raw texts they are stored and named by.
#include <QString>
#include <array>
#include <optional>

namespace doctrine {

enum class DoctrineReaderTab { reader,
                               search,
                               compare,
                               library };
inline constexpr std::array<DoctrineReaderTab, 4> allDoctrineReaderTabs{
    DoctrineReaderTab::reader, DoctrineReaderTab::search, DoctrineReaderTab::compare, DoctrineReaderTab::library};
QString rawValue(DoctrineReaderTab tab);
std::optional<DoctrineReaderTab> doctrineReaderTabFromRaw(const QString& raw);

}  // namespace doctrine
