#include "application_qt.h"

#include <QByteArray>
#include <QFileInfo>
#include <QtGlobal>

#include "application.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace qt {

namespace {

QString programName(char **argv)
{
    return argv && argv[0] ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()
                           : QStringLiteral("bewegungen");
}

QString howToRun(const QString &program)
{
    return QStringLiteral("start it on a desktop, or without one under xvfb-run: xvfb-run %1")
        .arg(program);
}

QString unopenedDisplayMessage(const QString &program)
{
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    QString display;
    if (!x11.isEmpty())
        display = QStringLiteral("DISPLAY=%1").arg(QString::fromLocal8Bit(x11));
    else if (!wayland.isEmpty())
        display = QStringLiteral("WAYLAND_DISPLAY=%1").arg(QString::fromLocal8Bit(wayland));
    else
        display = QStringLiteral("DISPLAY is not set; QT_QPA_PLATFORM=%1")
                      .arg(QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM")));
    return QStringLiteral("%1: cannot open the display (%2); %3")
        .arg(program, display, howToRun(program));
}

/// While the platform starts: Qt's messages about it are held back, and its fatal failure
/// becomes our one line and exit status 1. Once it has started, what was held goes out
/// as usual.
struct StartGuard {
    struct Held {
        QtMsgType type;
        const char *category;
        QString message;
    };

    static inline QtMessageHandler previous = nullptr;
    static inline QString failureLine;
    static inline std::vector<Held> held;

    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", failureLine.toLocal8Bit().constData());
            std::fflush(stderr);
            std::_Exit(1);
        }
        held.push_back({ type, context.category, message });
    }

    explicit StartGuard(const QString &line)
    {
        failureLine = line;
        previous = qInstallMessageHandler(handler);
    }
    ~StartGuard()
    {
        qInstallMessageHandler(previous);
        for (const Held &message : held) {
            const QMessageLogContext context(nullptr, 0, nullptr, message.category);
            qt_message_output(message.type, context, message.message);
        }
        held.clear();
    }
};

} // namespace

int platformOptionLength(std::string_view argument)
{
    // Qt's own options as QGuiApplication and QApplication document them, X11's and the
    // debugging ones among them, each with one dash or two: those that stand alone, those
    // followed by their value, and those that carry it after '=' ("-style=fusion").
    static constexpr std::string_view alone[]
        = { "reverse", "widgetcount", "nograb", "dograb", "testability" };
    static constexpr std::string_view withValue[] = { "platform", "platformpluginpath",
        "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
        "display", "geometry", "style", "stylesheet" };
    static constexpr std::string_view withEquals[]
        = { "style", "stylesheet", "qmljsdebugger", "dialogs", "fontengine", "darkmode" };
    if (argument.size() < 2 || argument[0] != '-')
        return 0;
    const std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
    const auto among = [](std::string_view word, const auto &names) {
        return std::find(std::begin(names), std::end(names), word) != std::end(names);
    };
    if (among(name, alone))
        return 1;
    if (among(name, withValue))
        return 2;
    const std::size_t equals = name.find('=');
    return equals != std::string_view::npos && among(name.substr(0, equals), withEquals) ? 1 : 0;
}

TApplication::TApplication(int &argc, char **argv)
{
    const QString program = programName(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        const QString line = QStringLiteral("%1: no display to show the window on (DISPLAY and "
                                            "WAYLAND_DISPLAY are not set); %2")
                                 .arg(program, howToRun(program));
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        std::exit(1);
    }
    const StartGuard guard(unopenedDisplayMessage(program));
    m_application.emplace(argc, argv);
}

int TApplication::run()
{
    return m_application->exec();
}

} // namespace qt

// The face's application over the one above.

class TApplication::Platform : public qt::TApplication {
public:
    using qt::TApplication::TApplication;
};

TApplication::TApplication(int &argc, char **argv)
    : m_platform(std::make_unique<Platform>(argc, argv))
{
}

TApplication::~TApplication() = default;

int TApplication::run()
{
    return m_platform->run();
}

int TApplication::platformOptionLength(std::string_view argument)
{
    return qt::platformOptionLength(argument);
}
