// Simulation von Bewegungen: a car under constant acceleration, shown as graphs,
// readouts and a street scene. Everything happens in the main window's event handlers.
#include "application.h"
#include "form1.h"
#include "program_version.h"
#include "teacher_tools.h"

#include <cstdio>
#include <string_view>

namespace {

/// The program's name as it was called, for its messages ("bewegungen").
std::string_view calledAs(const char *argv0)
{
    const std::string_view path = argv0 && *argv0 ? argv0 : "bewegungen";
    return path.substr(path.find_last_of('/') + 1);
}

/// The exit status once what was printed has gone out: 0, or 1 when it could not be written.
int flushed()
{
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

/// `bewegungen --help`, after "Usage: <program> [OPTION]".
constexpr char usage[] = R"(
Simulation von Bewegungen: a car drives along a straight road under the acceleration
that the thrust slider sets; the window shows the motion as graphs of s(t), v(t) and
a(t), as readouts and as a street scene. Without an option the window opens.

  -h, --help     print this help and exit
      --version  print the program's name and version and exit

Qt's own options (-platform, -style, -reverse, ...) go on to Qt.
The window's keys: F1 in the window, or man bewegungen.
)";

} // namespace

int main(int argc, char **argv)
{
    // `bewegungen --help` and `--version` answer without a display, for whoever checks what
    // is installed. An option that is neither one of these nor the platform's own (which go
    // on to it, with their values, as ever) is refused before the window opens. The first of
    // them decides; "--" ends the options, and other arguments are left alone.
    const std::string_view program = calledAs(argv[0]);
    const int programLength = static_cast<int>(program.size());
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "-h") {
            std::printf("Usage: %.*s [OPTION]%s", programLength, program.data(), usage);
            return flushed();
        }
        if (argument == "--version") {
            std::printf("Simulation von Bewegungen %s\n", programVersion);
            return flushed();
        }
        if (argument.size() < 2 || argument[0] != '-')
            continue;
        const int length = TApplication::platformOptionLength(argument);
        if (length == 0) {
            std::fprintf(stderr,
                "%.*s: unknown option '%s'\nTry '%.*s --help' for more information.\n",
                programLength, program.data(), argv[i], programLength, program.data());
            return 2;
        }
        i += length - 1;
    }
    TApplication application(argc, argv);
    TForm1 Form1;
    // Tools for the teacher, each out of sight until its key is pressed.
    TeacherTools tools(Form1);
    Form1.show();
    return application.run();
}
