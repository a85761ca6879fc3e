/*
 * Checks the parsers for hints and links and the reading of a missing hint file. The parsers take
 * the text and a file name, and the name serves to mark errors as "name:line: reason". Bad lines
 * do not stop a parse: the good entries and the errors come back side by side, so a test checks
 * both.
 */
#include "frontend/FrontendTexts.h"

#include <gtest/gtest.h>

namespace hf::test
{
namespace
{

TEST(FrontendTexts, HintsSkipBlankAndCommentLines)
{
    // Spaces around a hint and the carriage return of a Windows line end are cut off, so "  Run.
    // \r" becomes "Run.".
    const HintList list = parseHints("# hints\n\n  Run.  \r\nHide.\n", "hints.txt");
    EXPECT_EQ(list.hints, (std::vector<std::string>{"Run.", "Hide."}));
    EXPECT_TRUE(list.errors.empty());
    EXPECT_EQ(parseHints("# nothing\n", "hints.txt").errors, (std::vector<std::string>{"hints.txt: no hints"}));
    EXPECT_EQ(parseHints(std::string(300, 'x') + "\nok\n", "h.txt").errors.front(),
              "h.txt:1: hint is longer than 240 characters");
}

// A link is opened by the system: nothing but a plain web address is kept.
TEST(FrontendTexts, LinksKeepOnlyWebAddressesAndSayWhereTheOthersAre)
{
    const LinkList list = parseLinks("store = https://a.example/s\n"
                                     "mail = mailto:x@y\n"
                                     "run = file:///bin/sh\n"
                                     "shell = https://a.example/$(rm) x\n"
                                     "noequals\n"
                                     " = https://a.example\n"
                                     "store = https://b.example\n"
                                     "web=http://c.example\n",
                                     "links.txt");
    EXPECT_EQ(list.find("store"), "https://a.example/s");
    EXPECT_EQ(list.find("web"), "http://c.example");
    // A refused link is looked up like an unknown one and gives an empty string.
    EXPECT_EQ(list.find("mail"), "");
    EXPECT_EQ(list.links.size(), 2u);
    EXPECT_EQ(list.errors, (std::vector<std::string>{
                               "links.txt:2: \"mail\" is not an http or https address",
                               "links.txt:3: \"run\" is not an http or https address",
                               "links.txt:4: \"shell\" is not an http or https address",
                               "links.txt:5: expected \"name = address\"",
                               "links.txt:6: link without a name",
                               "links.txt:7: \"store\" is given twice; the first is kept",
                           }));
}

TEST(FrontendTexts, AMissingFileIsAnErrorNotACrash)
{
    const HintList hints = readHints("/nonexistent/hints.txt");
    EXPECT_TRUE(hints.hints.empty());
    // Has to stop the test on failure, because errors[0] is read next.
    ASSERT_EQ(hints.errors.size(), 1u);
    EXPECT_NE(hints.errors[0].find("/nonexistent/hints.txt: "), std::string::npos);
}

} // namespace
} // namespace hf::test
