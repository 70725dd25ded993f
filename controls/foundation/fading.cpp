/*
 * Runs timed cross-fades between an object's normal and hot pictures. TdxFader holds one element
 * per object, and a new request for an object already fading turns that element round. Each timer
 * tick advances the element a frame, blends the pictures and hands the result to the object. When
 * the frames are used up, the element shows the final picture and has the fader delete it, so
 * nothing may touch an element after Finish or Remove.
 */
#include "controls/foundation/fading.h"

#include "controls/foundation/cx_timer.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/blits.h"

#include <algorithm>

namespace
{

Integer ValidFrames(Integer frames)
{
    // Zero is kept and means no blended steps; a negative count becomes 12 and anything above 32
    // becomes 32.
    return frames < 0 ? kFadingDefaultFrames : std::min(frames, kFadingMaxFrames);
}

Integer ValidInterval(Integer interval)
{
    // A value below 10 gives the default of 20, not the minimum; 500 is cut to 300.
    return interval < kFadingMinInterval ? kFadingDefaultInterval : std::min(interval, kFadingMaxInterval);
}

IdxFadingObject* FadingObjectOf(TObject* object)
{
    return dynamic_cast<IdxFadingObject*>(object);
}

}  // namespace

TdxFadingElement::TdxFadingElement(TdxFader& fader, TObject* object, TdxFadingDirection direction)
    : FFader(fader), FFadingObject(FadingObjectOf(object)), FObject(object), FDirection(direction)
{
    TBitmap* normal = nullptr;
    TBitmap* hot = nullptr;
    // The object can only be null here if it lacks the interface, which Fade checks before
    // creating an element. The pictures are taken over at once by the smart pointers.
    FFadingObject->GetFadingParams(normal, hot, FFadeInFrames, FFadeInInterval, FFadeOutFrames, FFadeOutInterval);
    FNormal.reset(normal);
    FHot.reset(hot);
    FFadeInFrames = ValidFrames(FFadeInFrames);
    FFadeOutFrames = ValidFrames(FFadeOutFrames);
    FFadeInInterval = ValidInterval(FFadeInInterval);
    FFadeOutInterval = ValidInterval(FFadeOutInterval);
    FTimer = std::make_unique<TcxTimer>(nullptr);
    FTimer->SetInterval(Cardinal(FFadeInInterval));  // whatever the direction, until turned round
    FTimer->SetOnTimer(TNotifyEvent(this, &TdxFadingElement::TimerTick));
}

TdxFadingElement::~TdxFadingElement() = default;

Integer TdxFadingElement::GetAlpha() const
{
    const Integer frames = Frames(FDirection);
    // A fade of no frames has no steps: it stands at its final alpha.
    if (frames == 0 || FCurrentFrame >= frames)
        return FDirection == fdIn ? 255 : 0;
    // With 12 frames the step is 21, so frame 6 gives 126 fading in and 129 fading out. The
    // rounding loss is made up by the test above, which returns the exact end value at the last
    // frame.
    const Integer step = 256 / frames;
    return FDirection == fdIn ? std::min(255, FCurrentFrame * step) : std::max(0, 255 - FCurrentFrame * step);
}

Integer TdxFadingElement::CalcResumeFrame(TdxFadingDirection direction) const
{
    const Integer frames = Frames(direction);
    return std::min(frames, GetAlpha() / (256 / (frames + 1)));
}

void TdxFadingElement::SetDirection(TdxFadingDirection direction)
{
    if (FDirection == direction)
        return;
    // Must come before FDirection changes, because GetAlpha reads the old direction.
    FCurrentFrame = CalcResumeFrame(direction);
    FDirection = direction;
    FTimer->SetEnabled(false);
    FTimer->SetInterval(Cardinal(direction == fdIn ? FFadeInInterval : FFadeOutInterval));
    FTimer->SetEnabled(true);
}

void TdxFadingElement::TimerTick(TObject*)
{
    if (FCurrentFrame >= Frames(FDirection)) {
        // Finish deletes this element, so return without touching a member. The final picture
        // comes one tick after the last blend: 12 frames take 13 ticks.
        Finish();
        return;
    }
    ++FCurrentFrame;
    DrawStep(GetAlpha());
}

void TdxFadingElement::DrawStep(Integer alpha)
{
    TBitmap frame;
    frame.SetPixelFormat(pf32bit);
    frame.SetSize(FNormal->GetWidth(), FNormal->GetHeight());
    HDC dest = frame.GetCanvas()->GetHandle();
    // The normal picture is the base and the hot one is blended over it, stretched to the same
    // size if theirs differ.
    BitBlt(dest, 0, 0, frame.GetWidth(), frame.GetHeight(), FNormal->GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
    BLENDFUNCTION blend;
    blend.SourceConstantAlpha = BYTE(alpha);
    AlphaBlend(dest, 0, 0, frame.GetWidth(), frame.GetHeight(), FHot->GetCanvas()->GetHandle(), 0, 0,
               FHot->GetWidth(), FHot->GetHeight(), blend);
    FFadingObject->ShowFadeFrame(&frame);
}

void TdxFadingElement::Finish()
{
    // The picture belongs to this element, so it must be shown before Remove frees both.
    FFadingObject->ShowFadeFrame(FDirection == fdIn ? FHot.get() : FNormal.get());
    FFader.Remove(this);
}

void TdxFader::Fade(TObject* object, TdxFadingDirection direction)
{
    IdxFadingObject* fadingObject = FadingObjectOf(object);
    if (fadingObject == nullptr || !fadingObject->CanFade())
        return;
    if (TdxFadingElement* running = FindElement(object)) {
        running->SetDirection(direction);
        return;
    }
    // The list holds plain pointers and owns them; Remove does the deleting.
    FElements.push_back(std::make_unique<TdxFadingElement>(*this, object, direction).release());
    // New fades are added at the back, so the front is the oldest. Finish takes it out of the
    // list, which ends the loop.
    while (Count() > kFadingMaxRunning)
        FElements.front()->Finish();
}

TdxFadingElement* TdxFader::FindElement(TObject* object) const
{
    const auto found = std::find_if(FElements.begin(), FElements.end(),
                                    [object](TdxFadingElement* e) { return e->GetObject() == object; });
    return found != FElements.end() ? *found : nullptr;
}

void TdxFader::StopFading(TObject* object, bool freeAtOnce)
{
    TdxFadingElement* element = FindElement(object);
    if (element == nullptr)
        return;
    if (freeAtOnce)
        Remove(element);
    else
        element->Finish();
}

void TdxFader::FinishAll()
{
    while (!FElements.empty())
        FElements.front()->Finish();
}

void TdxFader::Remove(TdxFadingElement* element)
{
    std::erase(FElements, element);
    delete element;
}
