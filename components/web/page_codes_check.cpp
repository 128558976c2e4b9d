// Stops the build if page_codes.cmake read a number of the headers other than the compiler
// does: the page would then pass the program numbers that mean something else.
#include "keys.h"
#include "native_web.h"

#include "page_codes_check.h"
