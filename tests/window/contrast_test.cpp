// The contrast rules on pairs whose WCAG 2 ratios are known.
#include <gtest/gtest.h>

#include <ostream>

#include "contrast.h"

namespace {

// Checks the colour rules on fixed tables of pairs, each row running as a test of its own through
// a parameterised suite. One suite compares computed ratios with known ones, a second checks which
// text colour is picked for a background, and a last test checks how those picks are merged into a
// palette.
struct KnownPair {
    const char* foreground;
    const char* background;
    double ratio;  // as WCAG 2 gives it, to two places
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failure would print the struct's raw bytes.
void PrintTo(const KnownPair& pair, std::ostream* out) { *out << pair.foreground << " on " << pair.background; }

class ContrastRatioTest : public testing::TestWithParam<KnownPair> {};

TEST_P(ContrastRatioTest, MatchesTheKnownRatioInEitherOrder) {
    const KnownPair pair = GetParam();
    const QColor a(pair.foreground), b(pair.background);
    // Half a unit of the second decimal: 4.54 accepts 4.535 to 4.545.
    EXPECT_NEAR(ContrastRatio(a, b), pair.ratio, 0.005);
    EXPECT_DOUBLE_EQ(ContrastRatio(a, b), ContrastRatio(b, a));
}

INSTANTIATE_TEST_SUITE_P(KnownPairs, ContrastRatioTest,
                         testing::Values(KnownPair{"#000000", "#ffffff", 21.0},
                                         KnownPair{"#ffffff", "#ffffff", 1.0},
                                         KnownPair{"#767676", "#ffffff", 4.54},  // the lightest grey for text on white
                                         KnownPair{"#777777", "#ffffff", 4.48},
                                         KnownPair{"#0000ff", "#ffffff", 8.59},
                                         KnownPair{"#ff0000", "#ffffff", 4.00}));

struct Choice {
    const char* background;
    const char* preferred;
    // In lower case as "#rrggbb", since it is compared as a string with what QColor::name()
    // returns.
    const char* chosen;
};

void PrintTo(const Choice& choice, std::ostream* out) { *out << choice.preferred << " on " << choice.background; }

class ReadableOnTest : public testing::TestWithParam<Choice> {};

TEST_P(ReadableOnTest, KeepsThePreferredColourOnlyWhereItIsReadable) {
    const Choice choice = GetParam();
    EXPECT_EQ(ReadableOn(QColor(choice.background), QColor(choice.preferred)).name(), QString(choice.chosen));
}

INSTANTIATE_TEST_SUITE_P(Choices, ReadableOnTest,
                         testing::Values(Choice{"#ffffff", "#767676", "#767676"},  // 4.54: kept
                                         Choice{"#ffffff", "#777777", "#000000"},  // 4.48: black instead
                                         Choice{"#1e1e1e", "#333333", "#ffffff"},  // dark on dark: white
                                         Choice{"#b4b4b4", "#eeeeec", "#000000"},  // a dark theme's text on grey
                                         Choice{"#308cc6", "#ffffff", "#000000"},
                                         Choice{"#15539e", "#ffffff", "#ffffff"}));

TEST(WithReadableSelection, SetsSelectedTextInActiveAndInactiveGroupsOnly) {
    QPalette theme;
    theme.setColor(QPalette::Highlight, QColor("#308cc6"));
    theme.setColor(QPalette::HighlightedText, Qt::white);
    // Must follow the call for Highlight without a group, which sets all three groups and would
    // overwrite this one.
    theme.setColor(QPalette::Inactive, QPalette::Highlight, QColor("#15539e"));
    QPalette own;
    own.setColor(QPalette::Text, QColor("#123456"));
    // A colour found nowhere in the theme, so a disabled group taken from there would show.
    own.setColor(QPalette::Disabled, QPalette::HighlightedText, QColor("#654321"));

    const QPalette result = WithReadableSelection(own, theme);
    // The theme's white is about 3.7:1 on the active highlight, but about 7.6:1 on the inactive
    // one, where it stays.
    EXPECT_EQ(result.color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::black));
    EXPECT_EQ(result.color(QPalette::Inactive, QPalette::HighlightedText), QColor(Qt::white));
    EXPECT_EQ(result.color(QPalette::Disabled, QPalette::HighlightedText), QColor("#654321"));
    EXPECT_EQ(result.color(QPalette::Active, QPalette::Text), QColor("#123456"));
}

}  // namespace
