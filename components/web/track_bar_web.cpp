// The slider's port over a slider the page draws itself, upright with its minimum at the
// top, alike in every browser engine (library_components.js). The range and the keys are
// the slider's rules (trackBarRules); the page passes on the pointer's and the wheel's moves.
#include "form.h"
#include "native_web.h"
#include "track_bar.h"

namespace web {

class TrackBar : public NativeComponent, public TrackBarPort {
public:
    explicit TrackBar(const TTrackBar &face) : NativeComponent(ElementKind::Slider), m_face(face)
    {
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

    bool handle(Event event, int a, int b, int) override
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
                report();
                return true;
            }
            return false;
        case Event::Input:
            scroll(m_face.valueNegated() ? -a : a);
            return false;
        case Event::Change:
            report();
            return false;
        case Event::Wheel:
            if (a == 0)
                return false;
            scroll(m_position + a);
            return true;
        default:
            return false;
        }
    }

private:
    void scroll(int target)
    {
        showPosition(trackBarRules::bounded(target));
        report();
    }

    void report()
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
};

} // namespace web

TrackBarNative makeTrackBarNative(TTrackBar &trackBar, TForm &)
{
    auto *port = new web::TrackBar(trackBar);
    return { port, port };
}
