#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/object.h"

#include <vector>

// The registry through which a look-and-feel finds a named skin painter. This system registers
// none, so every look-up fails and look-and-feels keep the painter of their kind.
class TcxExtendedStylePainters
{
public:
    struct Info
    {
        AnsiString Name;
        TClass Painter = nullptr;
    };

    bool GetPainterByName(const AnsiString& name, TClass& painter) const;
    int FindInfoByName(const AnsiString& name) const;
    const Info& GetItem(int index) const { return FItems.at(std::size_t(index)); }
    int Count() const { return int(FItems.size()); }

private:
    std::vector<Info> FItems;
};

void InitializeExtendedStylePainters();
void FinalizeExtendedStylePainters();
TcxExtendedStylePainters* ExtendedStylePaintersInstance();
