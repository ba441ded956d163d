#pragma once
// The main window's sections; their raw values are the Korean titles. The visible order
// drives the "이동" menu and the header's section picker.
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace qm {

enum class MainSection { templates,
                         editor,
                         sermon,
                         doctrine,
                         corwell };

inline constexpr std::array allMainSections{MainSection::templates, MainSection::editor, MainSection::sermon,
                                            MainSection::doctrine, MainSection::corwell};

inline QString rawValue(MainSection section) {
    switch (section) {
    case MainSection::templates: return QStringLiteral("템플릿");
    case MainSection::editor: return QStringLiteral("수정 도구");
    case MainSection::sermon: return QStringLiteral("예배 준비 도우미");
    case MainSection::doctrine: return QStringLiteral("교리와 장정");
    case MainSection::corwell: return QStringLiteral("코웰 설교");
    }
    return {};
}

// Exact match only.
inline std::optional<MainSection> mainSectionFromRawValue(const QString& text) {
    for (MainSection s : allMainSections)
        if (rawValue(s) == text) return s;
    return std::nullopt;
}

inline std::vector<MainSection> visibleMainSections(bool showsCorwell) {
    std::vector<MainSection> out;
    for (MainSection s : allMainSections)
        if (s != MainSection::corwell || showsCorwell) out.push_back(s);
    return out;
}

// Posted by the "이동" menu; the payload's "object" is a section raw value.
inline const QString navigateMainSectionNotification = QStringLiteral("Quillmere.NavigateMainSection");
inline const QString notificationObjectKey = QStringLiteral("object");

}  // namespace qm
