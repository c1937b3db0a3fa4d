// The kill test's rules: what a loot box may change (its price and exactly one of its prizes),
// written to the ledger and read back as the parent reads it.
#include <gtest/gtest.h>

#include "playscene/kill_ledger.h"

using killledger::Holdings;
using killledger::Rule;

TEST(KillLedger, ALootBoxRuleTakesThePriceAndExactlyOneOfItsPrizes) {
    Rule box;
    box.exact = {{"gem", -30}};
    box.rewards = 1;
    box.free = {"tb:"};
    box.oneOf = {{{"coin", 500}}, {{"item:101", 3}}, {{"piece:4001", 1}}};
    // As the child writes it and the parent reads it back.
    const Rule read = Rule::Parse(box.Format());
    EXPECT_EQ(read.exact, box.exact);
    EXPECT_EQ(read.free, box.free);
    EXPECT_EQ(read.rewards, 1);
    EXPECT_EQ(read.oneOf, box.oneOf);

    struct Case {
        Holdings change;
        bool keeps;
    };
    const Case cases[] = {
        {{{"gem", -30}, {"coin", 500}}, true},
        {{{"gem", -30}, {"item:101", 3}, {"tb:2", 1}}, true},
        {{{"gem", -30}, {"piece:4001", 1}, {"lv:4001", 1}, {"rar:4001", 2}}, true},  // a piece brings its level
        {{{"gem", -30}, {"coin", 1000}}, false},                                    // a prize granted twice
        {{{"gem", -30}}, false},                                                    // paid, nothing given
        {{{"coin", 500}}, false},                                                   // given, not paid
        {{{"gem", -30}, {"coin", 500}, {"item:101", 3}}, false},                    // two prizes
    };
    for (const Case& c : cases)
        EXPECT_EQ(read.Check(c.change).empty(), c.keeps) << killledger::Format(c.change) << ": " << read.Check(c.change);

    // Without prizes listed, any one reward passes, as before.
    Rule any = read;
    any.oneOf.clear();
    EXPECT_TRUE(Rule::Parse(any.Format()).oneOf.empty());
    EXPECT_TRUE(Rule::Parse(any.Format()).Check({{"gem", -30}, {"coin", 7}}).empty());
}
