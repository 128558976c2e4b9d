#pragma once

#include <memory>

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

private:
    class Platform;
    std::unique_ptr<Platform> m_platform;
};
