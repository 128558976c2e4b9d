// The decimal separator's port on Linux: the settings come from the environment as the C
// library takes them: the first non-empty one of LC_ALL, LC_NUMERIC and LANG, such as
// "de_DE.UTF-8"; "C", "POSIX", nothing or an unknown locale give the full stop.
#include "regional_settings.h"

#include <QByteArray>
#include <QLocale>
#include <QtGlobal>

namespace {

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

} // namespace

std::string readDecimalSeparator()
{
    QByteArray name = numericLocaleName();
    // "de_DE.UTF-8@euro": neither the code set nor the modifier changes the separator.
    const qsizetype end = name.indexOf('.');
    if (end >= 0)
        name.truncate(end);
    const qsizetype modifier = name.indexOf('@');
    if (modifier >= 0)
        name.truncate(modifier);
    if (name.isEmpty() || name == "C" || name == "POSIX")
        return ".";
    // An unknown name falls back to the C locale, whose separator is the full stop.
    const QLocale locale(QString::fromLatin1(name));
    if (locale.language() == QLocale::C)
        return ".";
    return locale.decimalPoint().toStdString();
}
