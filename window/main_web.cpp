// Simulation von Bewegungen in a browser page. The page's event loop goes on after main
// returns, so the window and the teacher's tools live for the page's whole life.
#include "application.h"
#include "form1.h"
#include "teacher_tools.h"

int main(int argc, char **argv)
{
    auto *application = new TApplication(argc, argv);
    auto *form = new TForm1;
    // Tools for the teacher, each out of sight until its key is pressed.
    new TeacherTools(*form);
    form->show();
    return application->run();
}
