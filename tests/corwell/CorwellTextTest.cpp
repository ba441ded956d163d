// The corpus code's own text primitives: exact substring search, single occurrence and
// grapheme walking.
#include "corwell/CorwellText.h"
#include <gtest/gtest.h>

using namespace qm;

namespace {

TEST(SearchFolded, LowersTheComposedFormWithOrWithoutICU) {
    struct Row {
        const char16_t* in;
        const char16_t* out;
        bool asAscii;
    };
    const Row rows[] = {
        {u"Grace 은혜 ‘A’ “B” …·", u"grace 은혜 ‘a’ “b” …·", true},
        {u"ABC\tXYZ@[`{", u"abc\txyz@[`{", true},
        {u"", u"", true},
        {u"\u1100\u1175\u1103\u1169", u"기도", false},  // conjoining jamo compose
        {u"가\u11A8", u"각", false},                    // a syllable takes a final jamo
        {u"Cafe\u0301", u"caf\u00E9", false},           // a combining mark composes
        {u"ΣΟΦΙΑΣ 말씀", u"σοφιας 말씀", false},        // final sigma by context
        {u"İ", u"i\u0307", false},                      // one capital, two lower units
        {u"\u2000", u"\u2002", false},                  // a canonical singleton
    };
    for (const auto& row : rows) {
        const QString in = QString::fromUtf16(row.in);
        EXPECT_EQ(corwell::foldsAsAscii(in), row.asAscii) << in.toStdString();
        EXPECT_EQ(corwell::searchFolded(in), QString::fromUtf16(row.out)) << in.toStdString();
    }
}

TEST(SubstringFinder, FindsExactUtf16Occurrences) {
    struct Row {
        const char16_t* haystack;
        const char16_t* needle;
        qsizetype from;
        qsizetype at;
    };
    const Row rows[] = {
        {u"기도 응답", u"응답", 0, 3},
        {u"기도 응답", u"응답", 4, -1},
        {u"응답", u"응답", 0, 0},
        {u"응", u"응답", 0, -1},       // needle longer than the rest
        {u"기도 응", u"응답", 0, -1},  // first unit at the very end
        {u"aaab", u"aab", 0, 1},       // a false start, then the match
        {u"abab", u"bab", 0, 1},
        {u"abc", u"c", 0, 2},
        {u"", u"a", 0, -1},
        {u"\U0001F600x", u"\U0001F600", 0, 0},
        {u"\U0001F601\U0001F600", u"\U0001F600", 0, 2},
        {u"\u1100\u1175", u"기", 0, -1},  // no canonical matching: code units only
    };
    for (const auto& row : rows) {
        const corwell::SubstringFinder f{QString::fromUtf16(row.needle)};
        EXPECT_EQ(f.indexIn(QString::fromUtf16(row.haystack), row.from), row.at)
            << QString::fromUtf16(row.haystack).toStdString() << " / " << QString::fromUtf16(row.needle).toStdString();
    }
}

TEST(ExactSingleOccurrence, OverlapsCountAndEmptyNeedlesOccurNowhere) {
    EXPECT_EQ(corwell::exactSingleOccurrence(QStringLiteral("abcabc"), QStringLiteral("ca")), 2);
    EXPECT_EQ(corwell::exactSingleOccurrence(QStringLiteral("aaa"), QStringLiteral("aa")), -1);  // at 0 and at 1
    EXPECT_EQ(corwell::exactSingleOccurrence(QStringLiteral("abc"), QStringLiteral("x")), -1);
    EXPECT_EQ(corwell::exactSingleOccurrence(QStringLiteral("abc"), QString()), -1);
}

TEST(GraphemeWalker, BoundariesAsFarAsAsked) {
    const QString s = QString::fromUtf16(u"a\U0001F600\u1100\u1161\u11A8b");  // a, 😀, 각 (three jamo), b
    corwell::GraphemeWalker w(s);
    EXPECT_EQ(w.boundary(0), 0);
    EXPECT_EQ(w.boundary(2), 3);
    EXPECT_EQ(w.boundary(4), 7);
    EXPECT_EQ(w.boundary(3), 6);
    EXPECT_EQ(w.boundary(5), -1);
    EXPECT_TRUE(w.hasMoreThan(3));
    EXPECT_FALSE(w.hasMoreThan(4));
    const QString nothing;
    corwell::GraphemeWalker empty(nothing);
    EXPECT_EQ(empty.boundary(0), 0);
    EXPECT_EQ(empty.boundary(1), -1);
}

}  // namespace
