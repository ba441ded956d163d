/*
 * Pins down the loading state as a plain value: which text each state shows to the user, and when
 * two states count as equal. The first test runs a table of states through statusMessage(), where
 * no value means there is nothing to say. The second builds pairs that differ in one respect at a
 * time, so a comparison that ignored part of the payload would fail.
 */
#include "app/SermonLoadingState.h"
#include <gtest/gtest.h>
#include "TestSupport.h"

using qm::SermonLoadingState;

TEST(SermonLoadingState, StatusMessageForEveryCase) {
    const QUuid id = QUuid::createUuid();
    const struct {
        SermonLoadingState state;
        // Keeps no message apart from an empty one: idle and a ready state without failed items
        // give nullopt, while a failure with an empty reason still gives its prefix.
        std::optional<QString> expected;
    } rows[] = {
        {SermonLoadingState::loading(id, 0), QStringLiteral("설교 자료를 준비하고 있습니다\u2026")},
        {SermonLoadingState::ready({}), std::nullopt},
        {SermonLoadingState::ready({QStringLiteral("a"), QStringLiteral("b")}),
         QStringLiteral("일부 자료를 준비하지 못했습니다: a, b")},
        {SermonLoadingState::failed(QStringLiteral("찬송가 파일이 없습니다.")),
         QStringLiteral("설교 자료를 준비하지 못했습니다: 찬송가 파일이 없습니다.")},
        {SermonLoadingState::failed(QString()), QStringLiteral("설교 자료를 준비하지 못했습니다: ")},
        {SermonLoadingState::idle(), std::nullopt},
        {SermonLoadingState::cancelled(), QStringLiteral("설교 자료 준비를 취소했습니다.")},
    };
    for (const auto& row : rows) EXPECT_EQ(row.state.statusMessage(), row.expected);
    // The ellipsis is the one character U+2026.
    EXPECT_TRUE(QM_VALUE(SermonLoadingState::loading(id).statusMessage()).endsWith(QChar(0x2026)));
    // Three full stops look much like the ellipsis on screen but are a different string.
    EXPECT_FALSE(QM_VALUE(SermonLoadingState::loading(id).statusMessage()).contains(QStringLiteral("...")));
}

TEST(SermonLoadingState, EqualityComparesCaseAndPayload) {
    const QUuid x = QUuid::createUuid(), y = QUuid::createUuid();
    EXPECT_EQ(SermonLoadingState::loading(x, 0), SermonLoadingState::loading(x, 0));
    EXPECT_NE(SermonLoadingState::loading(x, 0), SermonLoadingState::loading(y, 0));
    // Same id, different second argument: progress alone makes two loading states unequal.
    EXPECT_NE(SermonLoadingState::loading(x, 0), SermonLoadingState::loading(x, 0.5));
    EXPECT_EQ(SermonLoadingState::ready({QStringLiteral("a")}), SermonLoadingState::ready({QStringLiteral("a")}));
    // The same names in another order are not equal, since the lists are compared in sequence.
    EXPECT_NE(SermonLoadingState::ready({QStringLiteral("a"), QStringLiteral("b")}),
              SermonLoadingState::ready({QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_NE(SermonLoadingState::failed(QStringLiteral("a")), SermonLoadingState::failed(QStringLiteral("b")));
    EXPECT_EQ(SermonLoadingState::idle(), SermonLoadingState());
    EXPECT_EQ(SermonLoadingState::cancelled(), SermonLoadingState::cancelled());
    EXPECT_NE(SermonLoadingState::idle(), SermonLoadingState::cancelled());
    // Neither state has a message, so equal messages do not imply equal states.
    EXPECT_NE(SermonLoadingState::ready({}), SermonLoadingState::idle());
}
