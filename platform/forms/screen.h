#pragma once

#include "platform/classes/component.h"
#include "platform/forms/canvas.h"
#include "platform/forms/control_types.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/windows_types.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

class TCustomForm;
class TWinControl;

// One display as the screen object reports it.
class TMonitor : public TObject
{
public:
    HMONITOR Handle() const { return FHandle; }
    Integer MonitorNum() const { return FMonitorNum; }
    bool Primary() const { return FPrimary; }
    TRect BoundsRect() const;
    TRect WorkareaRect() const;
    Integer Left() const { return BoundsRect().Left; }
    Integer Top() const { return BoundsRect().Top; }
    Integer Width() const { return BoundsRect().Width(); }
    Integer Height() const { return BoundsRect().Height(); }

private:
    friend class TScreen;
    HMONITOR FHandle = nullptr;
    Integer FMonitorNum = 0;
    bool FPrimary = false;
};

// The screen: its size and monitors, the application's forms and data modules, the active form
// and control, the fonts, and the cursor table. One instance, Screen(), made by the forms
// start-up.
class TScreen : public TComponent
{
    DECLARE_CLASS(TScreen, TComponent)

public:
    explicit TScreen(TComponent* owner);
    ~TScreen() override;

    Integer Width() const;
    Integer Height() const;
    Integer PixelsPerInch() const { return FPixelsPerInch; }
    Integer DesktopLeft() const;
    Integer DesktopTop() const;
    Integer DesktopWidth() const;
    Integer DesktopHeight() const;
    TRect DesktopRect() const;
    TRect WorkAreaRect() const;
    Integer WorkAreaLeft() const { return WorkAreaRect().Left; }
    Integer WorkAreaTop() const { return WorkAreaRect().Top; }
    Integer WorkAreaWidth() const { return WorkAreaRect().Width(); }
    Integer WorkAreaHeight() const { return WorkAreaRect().Height(); }

    Integer MonitorCount();
    TMonitor* Monitors(Integer index);
    TMonitor* MonitorFromPoint(const TPoint& point);
    TMonitor* MonitorFromWindow(HWND wnd);

    // Forms in creation order and data modules; forms add themselves.
    Integer FormCount() const { return Integer(FForms.size()); }
    TCustomForm* Forms(Integer index) const;
    Integer CustomFormCount() const { return FormCount(); }
    Integer DataModuleCount() const { return Integer(FDataModules.size()); }
    TComponent* DataModules(Integer index) const;
    void AddDataModule(TComponent* dataModule);
    void RemoveDataModule(TComponent* dataModule);
    // The form, else the data module, of this name (case-insensitive); nullptr when none is.
    TComponent* FindFormOrDataModule(std::string_view name) const;
    TCustomForm* ActiveForm() const { return FActiveForm; }
    TCustomForm* ActiveCustomForm() const { return FActiveForm; }
    TWinControl* ActiveControl() const { return FActiveControl; }
    TNotifyEvent OnActiveFormChange;
    TNotifyEvent OnActiveControlChange;

    // Screen font names, sorted; read once.
    TStrings* Fonts();
    TFont* MenuFont() const { return FMenuFont.get(); }
    TFont* HintFont() const { return FHintFont.get(); }
    TFont* IconFont() const { return FIconFont.get(); }
    // A canvas on a screen DC, for measuring text before any window exists.
    TCanvas* Canvas();

    // The cursor shown over every window (crDefault: each control's own).
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor value);
    // The cursor table: the standard entries, and entries callers register from their resources.
    // An unknown index answers the default (arrow) cursor.
    HCURSOR GetCursors(TCursor index) const;
    // Registers (or replaces) an entry; a nullptr handle removes a caller's entry. The table owns
    // caller entries and destroys them when replaced or at the end.
    void SetCursors(TCursor index, HCURSOR handle);
    HCURSOR DefaultCursor() const { return FDefaultCursor; }

    // Inert, kept for callers that set them.
    void* DefaultKbLayout() const { return nullptr; }
    AnsiString DefaultIme() const { return ""; }

    // Bookkeeping for forms.
    void AddForm(TCustomForm* form);
    void RemoveForm(TCustomForm* form);
    void SetActiveForm(TCustomForm* form);
    void SetActiveControl(TWinControl* control);

private:
    void LoadStandardCursors();
    void LoadFonts();
    void ReadMonitors();

    Integer FPixelsPerInch = 96;
    std::vector<TCustomForm*> FForms;
    std::vector<TComponent*> FDataModules;
    TCustomForm* FActiveForm = nullptr;
    TWinControl* FActiveControl = nullptr;
    std::unique_ptr<TStringList> FFonts;
    std::unique_ptr<TFont> FMenuFont;
    std::unique_ptr<TFont> FHintFont;
    std::unique_ptr<TFont> FIconFont;
    std::unique_ptr<TCanvas> FCanvas;
    HDC FCanvasDC = nullptr;
    TCursor FCursor = crDefault;
    HCURSOR FDefaultCursor = nullptr;
    std::map<TCursor, HCURSOR> FCursors;
    std::map<TCursor, bool> FOwnedCursors;  // entries the table destroys
    std::vector<std::unique_ptr<TMonitor>> FMonitors;
};

// The one screen object (nullptr before the forms start-up).
TScreen* Screen();

// Sets Screen()->Cursor for a scope and puts back the previous cursor on every way out, an
// exception included: the hour-glass for a long operation.
class TScreenCursorScope
{
public:
    explicit TScreenCursorScope(TCursor cursor = crHourGlass);
    ~TScreenCursorScope();
    TScreenCursorScope(const TScreenCursorScope&) = delete;
    TScreenCursorScope& operator=(const TScreenCursorScope&) = delete;

private:
    TCursor FSaved;
};
