// The form's own keys, the same on every platform.
#include "form.h"

void TForm::addFullScreenKey()
{
    // The desktop's and the browsers' key for full screen, wherever the focus is.
    addShortcut(KeyCombination { Key::F11 }, [this] { toggleFullScreen(); });
}
