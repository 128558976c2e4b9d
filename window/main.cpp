// Simulation von Bewegungen: a car under constant acceleration, shown as graphs,
// readouts and a street scene. Everything happens in the main window's event handlers.
#include "application.h"
#include "form1.h"

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    TForm1 Form1;
    Form1.show();
    return application.run();
}
