// The slider's port over a slider the page draws itself, upright with its minimum at the
// top, alike in every browser engine (library_components.js). The range and the keys are
// the slider's rules (trackBarRules), its pointers and the wheel the face's pointer machine
// (TrackBarPointer); the page passes on where each pointer goes and how far the wheel turns.
#include "form.h"
#include "native_web.h"
#include "timer.h"
#include "track_bar.h"
#include "track_bar_pointer.h"

#include <algorithm>
#include <cmath>

namespace web {

class TrackBar : public NativeComponent, public TrackBarPort, private TrackBarPointerPort {
public:
    TrackBar(const TTrackBar &face, TForm &owner)
        : NativeComponent(ElementKind::Slider), m_face(face), m_repeat(new TTimer(owner))
    {
        m_repeat->setEnabled(false);
        m_repeat->OnTimer = [this] { m_pointer.repeatDue(); };
        listen(element(), Listen::TrackBar);
        // The face is still being made: it shows its value once it is (showValue).
        web_set_range(element(), trackBarRules::minimum, trackBarRules::maximum, 0, 0);
    }

    int position() const override { return m_position; }

    void showPosition(int position) override
    {
        m_position = position;
        showValue();
    }

    void showValue() override
    {
        web_set_range(element(), trackBarRules::minimum, trackBarRules::maximum, m_position,
            m_face.valueNegated() ? 1 : 0);
        // The value text may need the regional settings, whose first reading costs the
        // browser a while: only a screen reader needs it, after the first picture.
        whenPainted([handle = element()] {
            // By handle: the slider may be gone by then.
            if (auto *slider = dynamic_cast<TrackBar *>(componentOf(handle)))
                slider->setAttribute("aria-valuetext", slider->m_face.valueText());
        });
    }

    bool handle(Event event, int a, int b, int c) override
    {
        switch (event) {
        case Event::KeyDown:
            if (const std::optional<int> target
                = trackBarRules::keyTarget(keyCombination(a, b).key, m_position)) {
                scroll(*target);
                return true;
            }
            return false;
        case Event::KeyUp:
            if (trackBarRules::isNavigationKey(keyCombination(a, b).key)) {
                reportChange();
                return true;
            }
            return false;
        case Event::Input:
            // A drag step as the tests' hold gives it: the value the slider shows.
            scroll(m_face.valueNegated() ? -a : a);
            return false;
        case Event::PointerDown:
            return m_pointer.pressed(c, (b & PrimaryButton) != 0, a,
                a >= thumbStart() && a <= thumbEnd(), (b & Finger) != 0);
        case Event::PointerMove:
            m_pointer.moved(c, a);
            return true;
        case Event::PointerUp:
            m_pointer.released(c);
            return true;
        case Event::PointerCancel:
            m_pointer.cancelled(c);
            return true;
        case Event::Wheel:
            m_pointer.wheel(a, b != 0);
            return true;
        default:
            return false;
        }
    }

private:
    // The pointer machine's platform: the thumb where the page draws it, the repeat a timer.
    void report() override { reportChange(); }
    int thumbStart() const override
    {
        const double share = static_cast<double>(m_position - trackBarRules::minimum)
            / (trackBarRules::maximum - trackBarRules::minimum);
        return static_cast<int>(std::lround(share * web_slider_travel(element())));
    }
    int thumbEnd() const override { return thumbStart() + web_slider_thumb() - 1; }
    int positionForThumbAt(int start) const override
    {
        const int travel = web_slider_travel(element());
        const double share = travel > 0 ? std::clamp(start / double(travel), 0.0, 1.0) : 0;
        return trackBarRules::minimum
            + static_cast<int>(
                std::lround(share * (trackBarRules::maximum - trackBarRules::minimum)));
    }
    void armRepeat(int milliseconds) override
    {
        m_repeat->setEnabled(false);
        m_repeat->setInterval(milliseconds);
        m_repeat->setEnabled(true);
    }
    void cancelRepeat() override { m_repeat->setEnabled(false); }

    void scroll(int target)
    {
        showPosition(trackBarRules::bounded(target));
        reportChange();
    }

    void reportChange()
    {
        if (!m_face.OnChange)
            return;
        // With the keyboard here a screen reader hears the new value from the slider itself
        // (keys, a drag, which takes the keyboard, or the wheel); the wheel over a slider
        // without it is heard from what the change rewrites.
        const OwnChangeOfFocused own(web_focused() == element());
        m_face.OnChange();
    }

    const TTrackBar &m_face;
    int m_position = 0;
    TTimer *m_repeat;
    TrackBarPointer m_pointer { *this };
};

} // namespace web

TrackBarNative makeTrackBarNative(TTrackBar &trackBar, TForm &owner)
{
    auto *port = new web::TrackBar(trackBar, owner);
    return { port, port };
}
