#pragma once

#include <memory>
#include <string_view>

/// The user-interface platform of the program. Without a display, or with one that cannot
/// be opened, starting it prints one line on standard error that says what is missing and
/// how to run the program anyway, and ends the process with status 1.
///
/// One per process, on the thread that runs the event loop.
class TApplication {
public:
    TApplication(int &argc, char **argv);
    ~TApplication();

    /// Runs the event loop until the last window is closed; the process's exit status.
    int run();

    /// How many arguments of the command line the platform's own option `argument` takes
    /// up, itself included: 1 for one alone (`-reverse`, `-style=fusion`), 2 for one followed
    /// by its value (`-platform offscreen`); 0 when `argument` is none of the platform's.
    /// Read before the application is made, without a display.
    static int platformOptionLength(std::string_view argument);

private:
    class Platform;
    std::unique_ptr<Platform> m_platform;
};
