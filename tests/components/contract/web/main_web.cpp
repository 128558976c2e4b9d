// main() of the contract suites' test page: GoogleTest in the page, its output on the
// console, and its status handed to the page's runner when the last suite is done.
//
// What the back end leaves to the browser is not the back end's to promise, and is left
// out here, each with its reason (the runner prints them).
#include <emscripten/emscripten.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct Promise {
    const char *tests;
    const char *reason;
};

const Promise browsersOwn[] = {
    { "Zoom.InAndOutWalkTheStepsAndStopAtTheEnds",
        "the zoom is the browser's own (Ctrl+Plus/Minus); TZoom keeps the page at 100 %" },
    { "Zoom.SetPercentTakesOnlyASteps",
        "the zoom is the browser's own (Ctrl+Plus/Minus); TZoom keeps the page at 100 %" },
    { "FormWithControls.TabVisitsTheControlsInTheOrderGiven",
        "past the last control Tab leaves the page for the browser's own controls before it "
        "comes round to the first again" },
};

} // namespace

// JavaScript in the macro below: clang-format would lay it out as C++ (and split its ===).
// clang-format off
EM_JS(void, contract_done, (int status), {
    // The runner waits for this; a page opened by hand shows it in its title.
    document.title = 'contract suites: ' + (status == 0 ? 'passed' : 'failed');
    if (typeof window['contractDone'] === 'function')
        window['contractDone'](status);
});
// clang-format on

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // --contract_all runs them all the same, to see what the browser does there.
    bool all = false;
    for (int i = 1; i < argc; ++i)
        all = all || std::string(argv[i]) == "--contract_all";
    std::string filter = ::testing::GTEST_FLAG(filter);
    filter += filter.find('-') == std::string::npos ? "-" : ":";
    bool first = true;
    for (const Promise &promise : browsersOwn) {
        if (all)
            break;
        std::printf("Not run on the web back end: %s (%s)\n", promise.tests, promise.reason);
        filter += (first ? "" : ":") + std::string(promise.tests);
        first = false;
    }
    if (!all)
        ::testing::GTEST_FLAG(filter) = filter;
    const int status = RUN_ALL_TESTS();
    std::fflush(stdout);
    contract_done(status);
    return status;
}
