// The thrust slider over a slider the page draws itself, upright with its minimum at the
// top, alike in every browser engine (library_components.js). The
// keys are the slider's own, as on the desktop: Up and Left toward the top, Down and Right
// toward the bottom, Home and End to the ends, one position per page key.
#include "form.h"
#include "native_web.h"
#include "track_bar.h"

#include <algorithm>

namespace web {

class TrackBar : public NativeComponent {
public:
    TrackBar() : NativeComponent(ElementKind::Slider)
    {
        listen(element(), Listen::TrackBar);
        show(0);
    }

    bool handle(Event event, int a, int b, int) override
    {
        switch (event) {
        case Event::KeyDown: {
            const KeyCombination keys = keyCombination(a, b);
            if (keys.control)
                return false;
            int target = position;
            switch (keys.key) {
            case Key::Up:
            case Key::Left:
            case Key::PageUp:
                target = position - 1;
                break;
            case Key::Down:
            case Key::Right:
            case Key::PageDown:
                target = position + 1;
                break;
            case Key::Home:
                target = minimum;
                break;
            case Key::End:
                target = maximum;
                break;
            default:
                return false;
            }
            // Also at an end of the range: the thumb stays, the user is told.
            scroll(target);
            return true;
        }
        case Event::KeyUp:
            if (isNavigation(static_cast<Key>(a)) && (b & Control) == 0) {
                report();
                return true;
            }
            return false;
        case Event::Input:
            scroll(negated ? -a : a);
            return false;
        case Event::Change:
            report();
            return false;
        case Event::Wheel:
            if (a == 0)
                return false;
            scroll(position + a);
            return true;
        default:
            return false;
        }
    }

    void show(int value)
    {
        position = std::clamp(value, minimum, maximum);
        web_set_range(element(), minimum, maximum, position, negated ? 1 : 0);
        // The value text may need the regional settings, whose first reading costs the
        // browser a while: only a screen reader needs it, after the first picture.
        whenPainted([handle = element()] {
            // By handle: the slider may be gone by then.
            if (auto *slider = dynamic_cast<TrackBar *>(componentOf(handle)))
                slider->setAttribute("aria-valuetext", slider->spokenValue());
        });
    }

    std::string spokenValue() const
    {
        return valueText ? valueText(position) : std::to_string(position);
    }

    int position = 0;
    bool negated = false;
    const int minimum = -10;
    const int maximum = 10;
    std::function<std::string(int)> valueText;

private:
    static bool isNavigation(Key key)
    {
        switch (key) {
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
        case Key::PageUp:
        case Key::PageDown:
        case Key::Home:
        case Key::End:
            return true;
        default:
            return false;
        }
    }

    void scroll(int target)
    {
        show(target);
        report();
    }

    void report()
    {
        if (auto *trackBar = static_cast<TTrackBar *>(face); trackBar && trackBar->OnChange)
            trackBar->OnChange();
    }
};

} // namespace web

TTrackBar::TTrackBar(TForm &owner) : TControl(new web::TrackBar)
{
    owner.adopt(this);
}

int TTrackBar::position() const
{
    return web::native<web::TrackBar>(*this)->position;
}

void TTrackBar::setPosition(int position)
{
    web::native<web::TrackBar>(*this)->show(position);
}

int TTrackBar::minimum() const
{
    return web::native<web::TrackBar>(*this)->minimum;
}

int TTrackBar::maximum() const
{
    return web::native<web::TrackBar>(*this)->maximum;
}

void TTrackBar::setValueText(std::function<std::string(int position)> text)
{
    web::TrackBar *trackBar = web::native<web::TrackBar>(*this);
    trackBar->valueText = std::move(text);
    trackBar->show(trackBar->position);
}

std::string TTrackBar::valueText() const
{
    return web::native<web::TrackBar>(*this)->spokenValue();
}

void TTrackBar::setValueNegated(bool negated)
{
    web::TrackBar *trackBar = web::native<web::TrackBar>(*this);
    trackBar->negated = negated;
    trackBar->show(trackBar->position);
}
