#pragma once

#include "appearance.h"
#include "component.h"

#include <functional>
#include <string>
#include <vector>

class TForm;
class TPaintBox;

/// Reading values off graphs: a thin vertical cursor across a column of paint boxes and a
/// small box of texts beside it, drawn above the paint boxes and never into them, so that
/// what they show stays as it is and nothing of it remains once it is hidden.
///
/// Sample k (1 … count) stands on column k of every paint box. The cursor follows the mouse
/// over any of them; a left click pins it there and gives that paint box the keyboard.
/// While pinned, Left and Right move it by one sample, Home and End jump to the first and
/// the last; Escape unpins it and hands the keyboard back to the control that had it.
/// Moving the mouse off the paint boxes hides an unpinned cursor.
class TGraphCursor : public TComponent {
public:
    struct Source {
        /// Whether the cursor may show at all now.
        std::function<bool()> readable;
        /// How many samples there are.
        std::function<int()> count;
        /// The box's texts for sample k.
        std::function<std::vector<std::string>(int k)> texts;
    };
    struct Look {
        /// The line's colour: one the graphs never draw in.
        Colour colour = 0;
        /// How far beyond the paint boxes' right edges samples may stand.
        int columnsBeyond = 0;
    };

    /// A cursor over `graphs`, all on `form`.
    TGraphCursor(TForm &form, std::vector<TPaintBox *> graphs, Source source, Look look);

    bool isShown() const;
    bool isPinned() const;
    /// The sample it stands on while shown.
    int sample() const;
    /// The box's texts while shown.
    std::vector<std::string> texts() const;
    /// Hides the cursor and unpins it; a paint box that has the keyboard hands it back.
    void dismiss();
};
