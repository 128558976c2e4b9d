// The decimal separator taken from the locale settings of the environment.
#include "regional_settings.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

// setEnvironment() and saved_ go by this order, so a change here has to be made in the parameters
// and in TearDown() too.
constexpr std::array<const char *, 3> localeVariables = { "LC_ALL", "LC_NUMERIC", "LANG" };

// Keeps the locale variables of the test process and puts them back afterwards, so that no case
// leaks into the next one.
class RegionalSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (std::size_t i = 0; i < localeVariables.size(); ++i) {
            // qgetenv() returns an empty array both for an unset variable and for an empty one, so
            // this is asked first; an unset variable stays nullopt and is removed again in
            // TearDown().
            if (qEnvironmentVariableIsSet(localeVariables[i]))
                saved_[i] = qgetenv(localeVariables[i]);
        }
    }

    void TearDown() override
    {
        setEnvironment(saved_[0], saved_[1], saved_[2]);
        // Restoring the variables isn't enough, because the separator in use stays the one from
        // the last reload.
        reloadRegionalSettings();
    }

    // Sets LC_ALL, LC_NUMERIC and LANG; nullopt removes the variable.
    static void setEnvironment(const std::optional<QByteArray> &lcAll,
        const std::optional<QByteArray> &lcNumeric, const std::optional<QByteArray> &lang)
    {
        const std::array<std::optional<QByteArray>, 3> values = { lcAll, lcNumeric, lang };
        for (std::size_t i = 0; i < localeVariables.size(); ++i) {
            if (values[i])
                qputenv(localeVariables[i], *values[i]);
            else
                qunsetenv(localeVariables[i]);
        }
    }

private:
    std::array<std::optional<QByteArray>, 3> saved_;
};

// For the three variables {} means unset and "" means set but empty, a difference the last row of
// the table depends on.
struct EnvironmentCase {
    const char *name;
    std::optional<QByteArray> lcAll;
    std::optional<QByteArray> lcNumeric;
    std::optional<QByteArray> lang;
    const char *separator;
};

TEST_F(RegionalSettingsTest, SeparatorFollowsTheLocaleOfTheEnvironment)
{
    const EnvironmentCase cases[] = {
        { "German", {}, {}, "de_DE.UTF-8", "," },
        { "US English", {}, {}, "en_US.UTF-8", "." },
        { "French without code set", {}, {}, "fr_FR", "," },
        { "German with modifier", {}, {}, "de_DE@euro", "," },
        { "language only", {}, {}, "de", "," },
        { "C", {}, {}, "C", "." },
        { "POSIX", {}, {}, "POSIX", "." },
        { "C with code set", {}, {}, "C.UTF-8", "." },
        { "nothing set", {}, {}, {}, "." },
        { "unknown locale", {}, {}, "xx_QQ.garbage", "." },
        { "LC_ALL overrides LANG", "en_US.UTF-8", {}, "de_DE.UTF-8", "." },
        { "LC_ALL overrides LC_NUMERIC", "C", "de_DE.UTF-8", {}, "." },
        { "LC_NUMERIC overrides LANG", {}, "de_DE.UTF-8", "en_US.UTF-8", "," },
        { "an empty LC_ALL counts as unset", "", {}, "de_DE.UTF-8", "," },
    };
    for (const EnvironmentCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Sets or removes all three variables each time, so neither the previous row nor the
        // environment the tests were started in shows through.
        setEnvironment(c.lcAll, c.lcNumeric, c.lang);
        reloadRegionalSettings();
        EXPECT_EQ(decimalSeparator(), c.separator);
    }
}

TEST_F(RegionalSettingsTest, ChangeTakesEffectOnReload)
{
    setEnvironment({}, {}, "de_DE.UTF-8");
    reloadRegionalSettings();
    EXPECT_EQ(decimalSeparator(), ",");

    // Texts written before the announcement keep the old separator.
    setEnvironment({}, {}, "en_US.UTF-8");
    // The environment already says en_US, but without a reload the answer is still the German
    // comma.
    EXPECT_EQ(decimalSeparator(), ",");

    reloadRegionalSettings();
    EXPECT_EQ(decimalSeparator(), ".");
    // Asked a second time to see that reading the separator doesn't change it.
    EXPECT_EQ(decimalSeparator(), ".");
}

} // namespace
