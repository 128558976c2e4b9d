/*
 * Overloads of one name, widget(), lead from a component of the program to the Qt object behind
 * it, so a test can send events to it or inspect it. Overload resolution picks the Qt type from
 * the static type of the pointer, and qt::native does the lookup. The pointer returned is not
 * const even though the component is.
 */
#pragma once

// For tests and benchmarks that drive the program's window through Qt: the widget behind
// each component of the face, as the Qt back end made it.
#include "button_qt.h"
#include "form_qt.h"
#include "graph_cursor_qt.h"
#include "image_qt.h"
#include "label_qt.h"
#include "native_qt.h"
#include "paint_box_qt.h"
#include "text_window_qt.h"
#include "timer_qt.h"
#include "track_bar_qt.h"
#include "zoom_qt.h"

#include "button.h"
#include "form.h"
#include "graph_cursor.h"
#include "image.h"
#include "label.h"
#include "paint_box.h"
#include "text_window.h"
#include "timer.h"
#include "track_bar.h"
#include "zoom.h"

// Dereferences its argument, as the overloads below do except the one for TTextWindow, so the
// component must exist.
inline qt::TForm *widget(const TForm *form)
{
    return qt::native<qt::TForm>(*form);
}
inline qt::TButton *widget(const TButton *button)
{
    return qt::native<qt::TButton>(*button);
}
inline qt::TLabel *widget(const TLabel *label)
{
    return qt::native<qt::TLabel>(*label);
}
inline qt::TImage *widget(const TImage *image)
{
    return qt::native<qt::TImage>(*image);
}
inline qt::TPaintBox *widget(const TPaintBox *box)
{
    return qt::native<qt::TPaintBox>(*box);
}
inline qt::TTrackBar *widget(const TTrackBar *bar)
{
    return qt::native<qt::TTrackBar>(*bar);
}
inline qt::TTimer *widget(const TTimer *timer)
{
    return qt::native<qt::TTimer>(*timer);
}
inline qt::TZoom *widget(const TZoom *zoom)
{
    return qt::native<qt::TZoom>(*zoom);
}
inline qt::TGraphCursor *widget(const TGraphCursor *cursor)
{
    return qt::native<qt::TGraphCursor>(*cursor);
}
// A null window is allowed here and yields a null widget, so callers have to test the result
// before using it.
inline qt::TTextWindow *widget(const TTextWindow *window)
{
    return window ? qt::native<qt::TTextWindow>(*window) : nullptr;
}
