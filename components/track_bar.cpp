#include "track_bar.h"
#include "form.h"

TTrackBar::TTrackBar(TForm &owner) : TTrackBar(owner, makeTrackBarNative(*this, owner)) { }

TTrackBar::TTrackBar(TForm &owner, TrackBarNative native)
    : TControl(native.native), m_port(native.port)
{
    owner.adopt(this);
    m_port->showValue();
}

void TTrackBar::setPosition(int position)
{
    m_port->showPosition(trackBarRules::bounded(position));
}

void TTrackBar::setValueText(std::function<std::string(int position)> text)
{
    m_valueText = std::move(text);
    m_port->showValue();
}

std::string TTrackBar::valueText() const
{
    return m_valueText ? m_valueText(position()) : std::to_string(position());
}

void TTrackBar::setValueNegated(bool negated)
{
    m_valueNegated = negated;
    m_port->showValue();
}
