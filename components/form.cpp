#include "form.h"

void TForm::disableAlign()
{
    if (m_alignHeld++ == 0)
        holdScrollRange(true);
}

void TForm::enableAlign()
{
    // An enable without its disable is harmless.
    if (m_alignHeld > 0 && --m_alignHeld == 0)
        holdScrollRange(false);
}
