#pragma once

#include "component.h"

#include <functional>
#include <string>
#include <vector>

class TForm;

/// A table of texts in titled sections: in each row what is done and what it does.
struct TextTable {
    struct Row {
        std::string what;
        std::string meaning;
    };
    struct Section {
        std::string title;
        std::vector<Row> rows;
    };
    std::vector<Section> sections;
};

/// A small window in front of a form that shows a table of texts. It does not hold up the
/// form: the form goes on while it is open. Escape or its close box closes it, and the
/// form then has the keyboard again.
class TTextWindow : public TComponent {
public:
    TTextWindow(TForm &owner, std::string_view title, TextTable table);

    /// Opens the window, or brings it to the front when it is open already.
    void open();
    bool isOpen() const;
    void close();

    /// Shows the window at `percent` of its size at 100 % (its text, spacing and margins), to
    /// follow the projector zoom of its form.
    void setZoomPercent(int percent);
};
