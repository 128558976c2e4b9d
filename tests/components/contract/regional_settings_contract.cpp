// The regional settings, as every back end must read them: the decimal separator of the
// numeric locale (LC_ALL first), read again on reloadRegionalSettings() and kept until then.
#include "driver.h"

#include "regional_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

/// Sets LC_ALL for a test and puts back what was there, settings included.
class RegionalSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char *value = std::getenv("LC_ALL"))
            saved = value;
    }
    void TearDown() override
    {
        if (saved)
            setenv("LC_ALL", saved->c_str(), 1);
        else
            unsetenv("LC_ALL");
        reloadRegionalSettings();
    }
    static void useLocale(const char *name) { setenv("LC_ALL", name, 1); }

    std::optional<std::string> saved;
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
        useLocale(row.locale);
        reloadRegionalSettings();
        EXPECT_EQ(decimalSeparator(), row.separator);
    }
}

TEST_F(RegionalSettings, AreKeptUntilReloaded)
{
    useLocale("de_DE.UTF-8");
    reloadRegionalSettings();
    ASSERT_EQ(decimalSeparator(), ",");
    useLocale("C");
    EXPECT_EQ(decimalSeparator(), ",") << "a change counts from the next reload";
    reloadRegionalSettings();
    EXPECT_EQ(decimalSeparator(), ".");
    useLocale("de_DE.UTF-8");
    reloadRegionalSettings();
    EXPECT_EQ(decimalSeparator(), ",");
}

} // namespace
