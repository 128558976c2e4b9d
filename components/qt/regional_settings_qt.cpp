#include "regional_settings_qt.h"

#include <QByteArray>
#include <QLocale>
#include <QtGlobal>

#include <optional>
#include "regional_settings.h"

namespace qt {

namespace {

const QString fullStop = QStringLiteral(".");

// Read once on first use, then only on reload: the separator is asked for on every tick.
std::optional<QString> &cachedSeparator()
{
    static std::optional<QString> separator;
    return separator;
}

// The locale name that governs number formatting, in the order the C library looks.
QByteArray numericLocaleName()
{
    for (const char *variable : { "LC_ALL", "LC_NUMERIC", "LANG" }) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QString separatorOf(QByteArray name)
{
    // "de_DE.UTF-8@euro": neither the code set nor the modifier changes the separator.
    const qsizetype end = name.indexOf('.');
    if (end >= 0)
        name.truncate(end);
    const qsizetype modifier = name.indexOf('@');
    if (modifier >= 0)
        name.truncate(modifier);
    if (name.isEmpty() || name == "C" || name == "POSIX")
        return fullStop;

    // An unknown name falls back to the C locale, whose separator is the full stop.
    const QLocale locale(QString::fromLatin1(name));
    if (locale.language() == QLocale::C)
        return fullStop;
    const QString separator = locale.decimalPoint();
    return separator.size() == 1 ? separator : fullStop;
}

} // namespace

QString decimalSeparator()
{
    std::optional<QString> &separator = cachedSeparator();
    if (!separator)
        separator = separatorOf(numericLocaleName());
    return *separator;
}

void reloadRegionalSettings()
{
    cachedSeparator() = separatorOf(numericLocaleName());
}

} // namespace qt

// The face's regional settings: the same settings, as UTF-8, converted once per reading
// rather than on every tick.

namespace {

std::optional<std::string> &cachedUtf8Separator()
{
    static std::optional<std::string> separator;
    return separator;
}

} // namespace

std::string decimalSeparator()
{
    std::optional<std::string> &separator = cachedUtf8Separator();
    if (!separator)
        separator = qt::decimalSeparator().toStdString();
    return *separator;
}

void reloadRegionalSettings()
{
    qt::reloadRegionalSettings();
    cachedUtf8Separator().reset();
}
