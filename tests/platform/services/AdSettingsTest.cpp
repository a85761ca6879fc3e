/*
 * Feeds text to the ad settings reader and checks both sides of the variant it returns: the parsed
 * AdSettings, or an error string naming file, line and setting. Most cases use parseAdSettings,
 * where the file name serves just for messages; the last one reads a real file through
 * loadAdSettings. The key and units sit in AdSettings itself, the simulated network's values in
 * its test member.
 */
#include "platform/services/AdSettings.h"

#include <gtest/gtest.h>

namespace hf
{
namespace
{

TEST(AdSettingsTest, ReadsEverySettingWithComments)
{
    // Also covers a comment after a value, runs of spaces, an empty line, and the limits 1 for a
    // rate and 0 for a duration.
    const auto result = parseAdSettings("# ads\n"
                                        "sdk_key   abc#def   # '#' inside a word is text\n"
                                        "rewarded_unit r1\n"
                                        "interstitial_unit i1\n"
                                        "\n"
                                        "load_delay 0.25\n"
                                        "fill_rate 0.5\n"
                                        "display_fail_rate 1\n"
                                        "ad_seconds 0\n"
                                        "reward_label gems\n"
                                        "reward_amount 3\n",
                                        "ads.txt");
    // The streamed get runs only when the assertion fails, when the variant does hold the string;
    // on success it would throw.
    ASSERT_TRUE(std::holds_alternative<AdSettings>(result)) << std::get<std::string>(result);
    const AdSettings& s = std::get<AdSettings>(result);
    EXPECT_EQ(s.sdkKey, "abc#def");
    EXPECT_EQ(s.rewardedUnit, "r1");
    EXPECT_EQ(s.interstitialUnit, "i1");
    EXPECT_DOUBLE_EQ(s.test.loadDelay, 0.25);
    EXPECT_DOUBLE_EQ(s.test.fillRate, 0.5);
    EXPECT_DOUBLE_EQ(s.test.displayFailRate, 1.0);
    EXPECT_DOUBLE_EQ(s.test.adSeconds, 0.0);
    EXPECT_EQ(s.test.rewardLabel, "gems");
    EXPECT_EQ(s.test.rewardAmount, 3);
}

TEST(AdSettingsTest, RefusesBadLinesWithFileAndLine)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"fill_rate 1\nfil_rate 1\n", "ads.txt:2: unknown setting 'fil_rate'"},
        {"fill_rate 1.5\n", "ads.txt:1: fill_rate: '1.5' is outside 0 to 1"},
        {"display_fail_rate -0.1\n", "ads.txt:1: display_fail_rate: '-0.1' is outside 0 to 1"},
        {"load_delay soon\n", "ads.txt:1: load_delay: 'soon' is not a number"},
        {"load_delay nan\n", "ads.txt:1: load_delay: 'nan' is not a number"},
        {"reward_amount 2.5\n", "ads.txt:1: reward_amount: '2.5' is not a whole number of at least 0"},
        {"sdk_key\n", "ads.txt:1: sdk_key needs a value"},
        {"sdk_key a\n\nsdk_key b\n", "ads.txt:3: sdk_key is given twice"},
    };
    for (const auto& c : cases)
    {
        const auto result = parseAdSettings(c.text, "ads.txt");
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.text;
        EXPECT_EQ(std::get<std::string>(result), c.error);
    }
}

// Other errors quote the value they refuse. A repeated sdk_key has to be reported without it, as
// the message may end up in a log.
TEST(AdSettingsTest, AnErrorNeverRepeatsTheKey)
{
    const auto result = parseAdSettings("sdk_key s3cr3t\nsdk_key s3cr3t\n", "ads.txt");
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result).find("s3cr3t"), std::string::npos);
}

TEST(AdSettingsTest, TheShippedFileReads)
{
    const auto result = loadAdSettings(std::string(HF_TEST_ASSET_DIR) + "/ads.txt");
    ASSERT_TRUE(std::holds_alternative<AdSettings>(result)) << std::get<std::string>(result);
    // The two unit names must be filled in; an empty key would not fail this test.
    EXPECT_FALSE(std::get<AdSettings>(result).rewardedUnit.empty());
    EXPECT_FALSE(std::get<AdSettings>(result).interstitialUnit.empty());
}

} // namespace
} // namespace hf
