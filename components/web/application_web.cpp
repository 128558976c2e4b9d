// The program in a page: the browser runs the event loop, which goes on after `run()`.
#include "application.h"
#include "native_web.h"

class TApplication::Platform { };

TApplication::TApplication(int &, char **) : m_platform(std::make_unique<Platform>()) { }

TApplication::~TApplication() = default;

int TApplication::run()
{
    // The window is made and shown: what was drawn reaches the page, and tests may begin.
    web::afterEvent();
    web_ready();
    return 0;
}

int TApplication::platformOptionLength(std::string_view)
{
    // A page has no command line.
    return 0;
}
