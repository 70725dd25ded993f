#pragma once

#include "controls/bars/bar_manager.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/messages.h"

class TdxBarSubMenuControl;

// What an unfolding or sliding menu needs to grow from nothing to its full size.
struct TdxBarAnimationParams
{
    TdxBarSubMenuControl* Menu = nullptr;  // not owned
    TdxBarMenuAnimations Kind = maNone;
    bool OpensLeft = false;  // keeps its right edge and grows to the left
    bool OpensUp = false;    // keeps its bottom edge and grows upward
    int Left = 0, Top = 0;   // final window position (screen)
    int ClientWidth = 0, ClientHeight = 0;
    int NonClientWidth = 0, NonClientHeight = 0;
    int AspectDifference = 0;  // client height - client width for an unfold, 0 for a slide
    int TotalExtent = 0;       // the length the growing dimension covers
    int Step = 0;              // pixels added per frame
    TRect Shown;               // the part of the client area on screen, in client coordinates
};

// The record for a menu window placed at windowRect with the given client size.
TdxBarAnimationParams MakeMenuAnimationParams(TdxBarMenuAnimations kind, bool opensLeft, bool opensUp,
                                              const TRect& windowRect, const TSize& client);
// How many frames run: the total extent in whole steps (none when it is below one step).
int MenuAnimationFrameCount(const TdxBarAnimationParams& params);
// The client size of frame i (from 1). A slide keeps the width the window has.
TSize MenuAnimationFrameSize(const TdxBarAnimationParams& params, int frame, int currentClientWidth);

// The pixel copies of one frame into a client area of CW x CH: the previous frame's pixels
// (Shown) move to MoveTo, and up to two newly uncovered bands are copied from the image, each from
// its source point. A band of no width or height copies nothing.
struct TdxBarAnimationFrameCopies
{
    TRect Shown;
    TPoint MoveTo;
    TRect Bands[2];
    TPoint Sources[2];
};
TdxBarAnimationFrameCopies MenuAnimationFrameCopies(const TdxBarAnimationParams& params, const TRect& shown,
                                                    int clientWidth, int clientHeight);

// The pause between two frames: the shortest a window timer waits.
inline constexpr UINT kMenuAnimationFrameInterval = 10;

// The open animation of one menu window, run frame by frame from a timer of the menu window on
// the GUI thread. The menu is drawn once, into an image, when the animation is made; every frame
// resizes the window, moves the pixels already shown with the growing edge and copies only the
// newly uncovered bands from the image. The menu owns the animation and passes its timer on.
class TdxBarMenuAnimation
{
public:
    explicit TdxBarMenuAnimation(const TdxBarAnimationParams& params);
    ~TdxBarMenuAnimation();
    TdxBarMenuAnimation(const TdxBarMenuAnimation&) = delete;
    TdxBarMenuAnimation& operator=(const TdxBarMenuAnimation&) = delete;

    // Starts the frame timer on the menu window; answers False when there is no frame to draw.
    bool Start(UINT_PTR timerId);
    // Draws the next frame; answers False, drawing nothing, once every frame is drawn.
    bool NextFrame();
    // Ends the animation: the timer goes and, when place is set, the window takes its exact final
    // place and size and repaints.
    void Finish(bool place);

    int FramesDrawn() const { return FFrame; }
    int FrameCount() const { return FCount; }
    const TdxBarAnimationParams& Params() const { return FParams; }
    // The menu as drawn into the image.
    HDC ImageDC() const { return FImageDC; }

private:
    void DrawFrame(int frame);

    TdxBarAnimationParams FParams;
    HDC FImageDC = nullptr;
    HBITMAP FImage = nullptr;
    HGDIOBJ FDisplaced = nullptr;
    UINT_PTR FTimerId = 0;
    int FFrame = 0;
    int FCount = 0;
};

// The fade of a menu window: the system's animated window display, bound by name from USER32, on
// a system of the NT family. nullptr where either is missing (the menu then shows at once).
using TdxBarAnimateWindowProc = BOOL (*)(HWND wnd, DWORD time, DWORD flags);
TdxBarAnimateWindowProc BarMenuFadeFunction();
// How long a menu fades in, in milliseconds.
inline constexpr DWORD kMenuFadeTime = 150;
