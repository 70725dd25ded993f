/*
 * Keeps a single registry of named painters, which exists between the initialise and finalise
 * calls; outside them the accessor returns nullptr.
 */
#include "controls/foundation/extended_painters.h"

#include "platform/rtl/char_case.h"

#include <memory>

namespace {
std::unique_ptr<TcxExtendedStylePainters>& Instance()
{
    static std::unique_ptr<TcxExtendedStylePainters> instance;
    return instance;
}
} // namespace

int TcxExtendedStylePainters::FindInfoByName(const AnsiString& name) const
{
    // Both sides are upper-cased, so case doesn't matter; among equal names the first wins.
    const AnsiString wanted = AnsiUpperCase(name);
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (AnsiUpperCase(FItems[i].Name) == wanted)
            return int(i);
    return -1;
}

bool TcxExtendedStylePainters::GetPainterByName(const AnsiString& name, TClass& painter) const
{
    const int index = FindInfoByName(name);
    // On a miss painter keeps whatever the caller had put in it.
    if (index < 0)
        return false;
    painter = FItems[std::size_t(index)].Painter;
    return true;
}

void InitializeExtendedStylePainters() { Instance() = std::make_unique<TcxExtendedStylePainters>(); }

void FinalizeExtendedStylePainters() { Instance().reset(); }

TcxExtendedStylePainters* ExtendedStylePaintersInstance() { return Instance().get(); }
