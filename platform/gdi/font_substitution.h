#pragma once

#include "platform/rtl/windows_types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which installed faces stand in for a face name a caller asks for. The callers name the faces of
// the system they were written for; we answer with metric-compatible free faces where there are
// some, and DejaVu Sans where there are none.

enum class FaceKind
{
    Outline,      // an installed scalable face, found through fontconfig
    SymbolMapped, // byte codes go through a code-to-Unicode table and draw with an outline face
    Test,         // the built-in deterministic test font
};

// The vertical design metrics of a face, in font units: what the cell height, ascent, descent
// and external leading are scaled from.
struct VerticalMetrics
{
    int UnitsPerEm = 2048;
    int Ascent = 0;
    int Descent = 0;
    int ExternalLeading = 0;
};

struct FaceChoice
{
    FaceKind Kind = FaceKind::Outline;
    // Families to try in order; the first installed one wins. Always ends in the fallback.
    std::vector<std::string> Families;
    // The requested face's own vertical metrics when the face standing in for it has others, so
    // that cells keep the height the callers' layouts were made for (Tahoma at -11 is 13 pixels
    // high, though Liberation Sans at -11 is 12). None when the stand-in's own metrics agree.
    std::optional<VerticalMetrics> Metrics;
};

inline constexpr char kFallbackFamily[] = "DejaVu Sans";

// requestedFace is the LOGFONT face name (CP1251 bytes, compared without regard to ASCII case).
// An empty name picks a family from the pitch and family byte.
FaceChoice SubstituteFace(std::string_view requestedFace, BYTE pitchAndFamily);

// Headless runs can make every face resolve to the test font, so that whole screens lay out
// exactly. Off by default; "Test Fixed" always resolves to the test font.
void SetTestFontForAllFaces(bool enabled);
bool TestFontForAllFaces();

// Tests make the font list change by adding families drawn with the test font; they are listed
// by font enumeration and resolve to the test font. The listener (platform/user sends
// WM_FONTCHANGE from it) hears each change. Names compare without regard to ASCII case.
void AddTestFontFamily(std::string_view name);
void RemoveTestFontFamilies();
const std::vector<std::string>& TestFontFamilies();
// Counts the changes above, so that realized fonts made before one are not reused after it.
int FontListGeneration();
using FontListChangeListener = void (*)();
void SetFontListChangeListener(FontListChangeListener listener);
