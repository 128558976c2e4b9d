// The regional settings, as every back end must read them: the decimal separator of the
// user's locale, read again on reloadRegionalSettings() and kept until then.
#include "driver.h"

#include "regional_settings.h"

#include <gtest/gtest.h>

namespace {

using namespace contract;

/// Regional settings chosen by the test; those of the process again afterwards.
class RegionalSettings : public ::testing::Test {
protected:
    void TearDown() override
    {
        useRegionalSettings("");
        reloadRegionalSettings();
    }
};

TEST_F(RegionalSettings, DecimalSeparatorFollowsTheLocale)
{
    const struct {
        const char *locale;
        const char *separator;
    } rows[] = { { "de_DE.UTF-8", "," }, { "C", "." }, { "en_US.UTF-8", "." },
        { "fr_FR.UTF-8", "," }, { "POSIX", "." }, { "de_AT", "," }, { "en_GB.UTF-8", "." } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.locale);
        useRegionalSettings(row.locale);
        reloadRegionalSettings();
        EXPECT_EQ(decimalSeparator(), row.separator);
    }
}

TEST_F(RegionalSettings, AreKeptUntilReloaded)
{
    useRegionalSettings("de_DE.UTF-8");
    reloadRegionalSettings();
    ASSERT_EQ(decimalSeparator(), ",");
    useRegionalSettings("C");
    EXPECT_EQ(decimalSeparator(), ",") << "a change counts from the next reload";
    reloadRegionalSettings();
    EXPECT_EQ(decimalSeparator(), ".");
    useRegionalSettings("de_DE.UTF-8");
    reloadRegionalSettings();
    EXPECT_EQ(decimalSeparator(), ",");
}

} // namespace
