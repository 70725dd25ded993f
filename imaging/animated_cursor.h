#pragma once

#include "platform/rtl/ansi_string.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The animation header of an animated cursor file ("anih"), 36 bytes as in the file.
struct AniHeader
{
    std::uint32_t HeaderSize = 0;
    std::uint32_t FrameCount = 0;
    std::uint32_t StepCount = 0;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t BitCount = 0;
    std::uint32_t Planes = 0;
    std::uint32_t DisplayRate = 0;  // jiffies (1/60 s)
    std::uint32_t Flags = 0;        // bit 0: the frames are icons
};

// One step of the animation: which icon it shows, for how long.
struct AniStep
{
    // The icon file (a cursor's type rewritten to icon so that it loads as one), nullptr until an
    // icon is given. The bytes never change once read, so steps that show the same icon share them;
    // the picture class makes its own icon object for every step.
    std::shared_ptr<const std::vector<std::uint8_t>> Icon;
    bool IsIcon = false;  // the image was an icon rather than a cursor
    std::array<char, 4> ChunkId{};
    std::uint32_t ChunkSize = 0;
    std::int32_t HotSpotX = 0;
    std::int32_t HotSpotY = 0;
    std::uint32_t Jiffies = 0;
    std::int32_t Sequence = -1;
};

struct AnimatedCursor
{
    AniHeader Header;
    AnsiString Title;   // at most 255 bytes
    AnsiString Author;  // at most 255 bytes
    std::vector<AniStep> Steps;
    std::uint16_t MaxColours = 0;  // the largest colour count among the icons read
};

// Steps beyond this many are refused: no genuine cursor comes near it.
inline constexpr std::uint32_t kMaxAniSteps = 4096;

// Reads a RIFF "ACON" file. A wrong form, an "anih" without the icon flag or frames, too many steps,
// or no step with an icon raise EReadError "Stream read error"; truncated chunks end the reading early.
AnimatedCursor ParseAnimatedCursor(std::span<const std::uint8_t> bytes);
