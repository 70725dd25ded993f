#pragma once

#include "controls/pagecontrol/tab_painter.h"

class TcxLookAndFeel;

// The registry of painter classes by style id: one per process, made by the first registration
// and freed when the last class leaves.
class TcxPCPaintersFactory
{
public:
    static void RegisterPainterClass(TcxPCPainterClass painterClass);
    static void UnregisterPainterClass(TcxPCPainterClass painterClass);
    static int Count();
    static TcxPCPainterClass PainterClass(int index);
    // nullptr when no class has the id.
    static TcxPCPainterClass GetPainterClass(TcxPCStyleID styleID);
    // -1 when no class represents the look-and-feel.
    static TcxPCStyleID GetStyleByLookAndFeel(TcxLookAndFeel* lookAndFeel);
    static TcxPCStyleID GetDefaultStyleID(TcxLookAndFeel* lookAndFeel);
    static TcxPCCustomPainter* GetPainterInstance(TcxPCPainterClass painterClass, TcxCustomTabControl* control);
    static void FreePainter(TcxPCCustomPainter* painter);
    // Whether the registry exists now (it is freed with its last class).
    static bool Exists();
};
