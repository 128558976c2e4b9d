// Simulation von Bewegungen: a car under constant acceleration, shown as graphs,
// readouts and a street scene. Everything happens in the main window's event handlers.
#include "application.h"
#include "form1.h"
#include "program_version.h"
#include "teacher_tools.h"

#include <cstdio>
#include <string_view>

int main(int argc, char **argv)
{
    // `bewegungen --version` answers without a display, for whoever checks what is
    // installed; every other argument is the platform's, as ever.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--version") {
            std::printf("Simulation von Bewegungen %s\n", programVersion);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
    }
    TApplication application(argc, argv);
    TForm1 Form1;
    // Tools for the teacher, each out of sight until its key is pressed.
    TeacherTools tools(Form1);
    Form1.show();
    return application.run();
}
