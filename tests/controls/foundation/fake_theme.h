#pragma once

#include "controls/foundation/visual_styles.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// A fake visual-styles library: the Luna theme in the colour named by Color, themes that open for
// the classes listed in Known (any class when Known is empty), numbered handles, and a log of every
// open and close.
struct FakeTheme
{
    static inline bool Active = true;
    static inline std::u16string Color = u"NormalColor";
    static inline std::vector<std::u16string> Known;
    static inline std::vector<std::string> Log;
    static inline int NextHandle = 1;

    static void Reset(const std::u16string& color, std::vector<std::u16string> known = {})
    {
        Active = true;
        Color = color;
        Known = std::move(known);
        Log.clear();
        NextHandle = 1;
    }

    // Replaces the absent library with this fake, and back.
    static void Install()
    {
        FinalizeVisualStyles();
        InstallThemeTable(Table());
        InitializeVisualStyles();
    }
    static void Remove()
    {
        FinalizeVisualStyles();
        RemoveThemeTable();
        InitializeVisualStyles();
    }

    // The table Install enters; a test may add entries before entering it itself.
    static ThemeTable Table()
    {
        ThemeTable t;
        t.OpenThemeData = &Open;
        t.CloseThemeData = &Close;
        t.IsThemeActive = &IsActive;
        t.GetCurrentThemeName = &Name;
        return t;
    }

private:
    static std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }
    static void Copy(const std::u16string& text, WideChar* buffer)
    {
        std::copy(text.begin(), text.end(), buffer);
        buffer[text.size()] = 0;
    }
    static HTHEME Open(HWND, const WideChar* classList)
    {
        Log.push_back("open " + Narrow(classList));
        if (!Known.empty() && std::find(Known.begin(), Known.end(), classList) == Known.end())
            return nullptr;
        return reinterpret_cast<HTHEME>(std::intptr_t(NextHandle++));
    }
    static HRESULT Close(HTHEME theme)
    {
        Log.push_back("close " + std::to_string(reinterpret_cast<std::intptr_t>(theme)));
        return 0;
    }
    static BOOL IsActive() { return Active ? TRUE : FALSE; }
    static HRESULT Name(WideChar* file, int, WideChar* color, int, WideChar* size, int)
    {
        Copy(u"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", file);
        Copy(Color, color);
        size[0] = 0;
        return 0;
    }
};
