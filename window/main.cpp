// Simulation von Bewegungen: a car under constant acceleration, shown as graphs,
// readouts and a street scene. Everything happens in the main window's event handlers.
#include "application.h"
#include "form1.h"
#include "teacher_tools.h"

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    TForm1 Form1;
    // Tools for the teacher, each out of sight until its key is pressed.
    TeacherTools tools(Form1);
    Form1.show();
    return application.run();
}
