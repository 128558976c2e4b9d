#pragma once

#include "text_window.h"

/// The program's keys and what they do, in German, as the list of keys (F1) shows them:
/// the teacher's tools, reading the graphs, the slider and the buttons, and last the
/// program's version and its licence (the same list on the desktop and in the browser).
TextTable helpText();
