#include "controls/foundation/palette_notifier.h"

#include "controls/foundation/office2003_colors.h"
#include "platform/forms/control.h"
#include "platform/forms/object_window.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// The shared listener: a hidden window that turns WM_SYSCOLORCHANGE into notifications. It lives
// from the first notifier's creation to the last one's destruction, and holds a reference on the
// Office 2003 colours for that time.
class TcxSystemPaletteChangedListener : public TObject
{
public:
    TcxSystemPaletteChangedListener()
    {
        AddOffice11ColorsRef();
        FWindow = AllocateHWnd(TWndMethod(this, &TcxSystemPaletteChangedListener::WndProc));
    }
    ~TcxSystemPaletteChangedListener() override
    {
        DeallocateHWnd(FWindow);
        RemoveOffice11ColorsRef();
    }
    void Add(TcxSystemPaletteChangedNotifier* notifier)
    {
        (notifier->IsPrimary() ? FPrimary : FNormal).push_back(notifier);
    }
    void Remove(TcxSystemPaletteChangedNotifier* notifier)
    {
        std::erase(FPrimary, notifier);
        std::erase(FNormal, notifier);
    }
    bool IsEmpty() const { return FPrimary.empty() && FNormal.empty(); }
    void Notify()
    {
        UpdateOffice11Colors();
        NotifyFromLast(FPrimary);
        NotifyFromLast(FNormal);
    }

private:
    // A notifier may free others (or itself) while it is told: walk by index, guarding the size.
    static void NotifyFromLast(std::vector<TcxSystemPaletteChangedNotifier*>& list)
    {
        for (std::size_t i = list.size(); i-- > 0;)
            if (i < list.size())
                list[i]->DoChanged();
    }
    void WndProc(TMessage& message)
    {
        if (message.Msg == WM_SYSCOLORCHANGE)
            Notify();
        message.Result = DefWindowProc(FWindow, message.Msg, message.WParam, message.LParam);
    }

    HWND FWindow = nullptr;
    std::vector<TcxSystemPaletteChangedNotifier*> FPrimary;  // links; each removes itself
    std::vector<TcxSystemPaletteChangedNotifier*> FNormal;
};

TcxSystemPaletteChangedListener* gListener = nullptr;  // owned while notifiers exist

}  // namespace

TcxSystemPaletteChangedNotifier::TcxSystemPaletteChangedNotifier(bool isPrimary) : FIsPrimary(isPrimary)
{
    if (gListener == nullptr)
        gListener = std::make_unique<TcxSystemPaletteChangedListener>().release();
    gListener->Add(this);
}

TcxSystemPaletteChangedNotifier::~TcxSystemPaletteChangedNotifier()
{
    gListener->Remove(this);
    if (gListener->IsEmpty()) {
        delete gListener;
        gListener = nullptr;
    }
}

void TcxSystemPaletteChangedNotifier::DoChanged()
{
    if (OnSystemPaletteChanged)
        OnSystemPaletteChanged(this);
}

void NotifySystemPaletteChanged()
{
    if (gListener != nullptr)
        gListener->Notify();
}

bool IsPaletteListenerAlive()
{
    return gListener != nullptr;
}
