#pragma once

#include "platform/classes/interfaces.h"
#include "platform/rtl/types.h"

#include <memory>
#include <vector>

class TBitmap;
class TcxTimer;
class TdxFader;

// Implemented by elements that cross-fade between their normal and hot pictures.
class IdxFadingObject : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{73AB2A92-CDD9-4F13-965A-DC799DE837F9}");
    virtual bool CanFade() = 0;
    // Draws this picture now; it is freed right after the call.
    virtual void ShowFadeFrame(TBitmap* picture) = 0;
    // Supplies the two pictures (the fade owns them) and may change the four numbers, which
    // arrive set to the defaults.
    virtual void GetFadingParams(TBitmap*& normal, TBitmap*& hot, Integer& fadeInFrames, Integer& fadeInInterval,
                                 Integer& fadeOutFrames, Integer& fadeOutInterval) = 0;

protected:
    ~IdxFadingObject() = default;
};

enum TdxFadingDirection : Byte
{
    fdIn,
    fdOut
};

inline constexpr Integer kFadingDefaultFrames = 12;
inline constexpr Integer kFadingDefaultInterval = 20;
inline constexpr Integer kFadingMaxFrames = 32;
inline constexpr Integer kFadingMinInterval = 10;
inline constexpr Integer kFadingMaxInterval = 300;
inline constexpr Integer kFadingMaxRunning = 6;

// One running fade: its own timer blends the two pictures frame by frame and hands each blend to
// the element, then the final picture.
class TdxFadingElement : public TObject
{
public:
    TdxFadingElement(TdxFader& fader, TObject* object, TdxFadingDirection direction);
    ~TdxFadingElement() override;

    TObject* GetObject() const { return FObject; }
    TdxFadingDirection GetDirection() const { return FDirection; }
    Integer GetCurrentFrame() const { return FCurrentFrame; }
    // The blend's alpha (0..255) of the current frame in the current direction.
    Integer GetAlpha() const;
    // Turns a running fade round, resuming from the frame of the same alpha.
    void SetDirection(TdxFadingDirection direction);
    // Shows the final picture and frees the element.
    void Finish();

private:
    Integer Frames(TdxFadingDirection direction) const { return direction == fdIn ? FFadeInFrames : FFadeOutFrames; }
    Integer CalcResumeFrame(TdxFadingDirection direction) const;
    void TimerTick(TObject*);
    void DrawStep(Integer alpha);

    TdxFader& FFader;
    std::unique_ptr<TcxTimer> FTimer;  // a handler may free its own TcxTimer
    std::unique_ptr<TBitmap> FNormal;
    std::unique_ptr<TBitmap> FHot;
    InterfacePtr<IdxFadingObject> FFadingObject;
    TObject* FObject;  // identity only
    Integer FCurrentFrame = 0;
    Integer FFadeInFrames = kFadingDefaultFrames;
    Integer FFadeInInterval = kFadingDefaultInterval;
    Integer FFadeOutFrames = kFadingDefaultFrames;
    Integer FFadeOutInterval = kFadingDefaultInterval;
    TdxFadingDirection FDirection;
};

// Runs the fades of hot-tracked elements, at most six at a time (a seventh finishes the oldest).
class TdxFader
{
public:
    TdxFader() = default;
    ~TdxFader() { FinishAll(); }
    TdxFader(const TdxFader&) = delete;
    TdxFader& operator=(const TdxFader&) = delete;

    void FadeIn(TObject* object) { Fade(object, fdIn); }
    void FadeOut(TObject* object) { Fade(object, fdOut); }
    // Ends the object's fade: at once without a last picture, or by finishing it.
    void StopFading(TObject* object, bool freeAtOnce);
    void FinishAll();
    TdxFadingElement* FindElement(TObject* object) const;
    Integer Count() const { return Integer(FElements.size()); }

private:
    friend class TdxFadingElement;
    void Fade(TObject* object, TdxFadingDirection direction);
    // Frees the element and takes it out of the list.
    void Remove(TdxFadingElement* element);

    std::vector<TdxFadingElement*> FElements;  // owned
};
