#pragma once

#include "controls/bars/bar_skin_interface.h"
#include "platform/classes/interfaces.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_object.h"
#include "controls/foundation/office2003_colors.h"

#include <algorithm>
#include <string>
#include <vector>

// A skin for tests: it records every call (what was asked, the part or colour id, the state and
// the rectangle) and, when painting is on, paints each part as a solid colour of its own with its
// id written in it, so that a picture shows which part landed where.
class TRecordingSkin : public TObject, public IdxSkin
{
public:
    enum class Call
    {
        DrawPart,
        DrawPartText,
        GetColor
    };
    struct Record
    {
        Call Kind;
        int Id;
        int State;
        TRect Rect;
        AnsiString Text;
    };

    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        return QueryInterfaces<IdxSkin, IInterface>(this, iid, object);
    }
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }

    void DrawPart(HDC dc, const TRect& rect, int partId, int state) override
    {
        Records.push_back({Call::DrawPart, partId, state, rect, {}});
        if (!Paints || rect.Right <= rect.Left || rect.Bottom <= rect.Top)
            return;
        FillRectSolid(dc, rect, ColorOf(partId, state));
        // The id in small black figures at the part's bottom-right corner, where it has room, so
        // that the captions drawn on the part stay readable.
        if (rect.Width() >= 12 && rect.Height() >= 7) {
            const std::string id = std::to_string(partId);
            LOGFONT lf{};
            lf.lfHeight = -7;
            lf.lfWeight = FW_NORMAL;
            HFONT small = CreateFontIndirect(&lf);
            HGDIOBJ oldFont = SelectObject(dc, small);
            TRect text{rect.Left, rect.Top, rect.Right - 1, rect.Bottom};
            const int oldMode = SetBkMode(dc, TRANSPARENT);
            const COLORREF oldColor = SetTextColor(dc, RGB(0, 0, 0));
            DrawText(dc, id.c_str(), int(id.size()), &text, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM | DT_NOPREFIX);
            SetTextColor(dc, oldColor);
            SetBkMode(dc, oldMode);
            SelectObject(dc, oldFont);
            DeleteObject(small);
        }
    }
    void DrawPartText(HDC dc, const AnsiString& text, const TRect& rect, int partId, int state) override
    {
        Records.push_back({Call::DrawPartText, partId, state, rect, text});
        if (!Paints)
            return;
        TRect r = rect;
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        DrawText(dc, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
        SetBkMode(dc, oldMode);
    }
    TRect GetPartContentRect(const TRect& rect, int) override
    {
        return {rect.Left + Borders.Left, rect.Top + ContentTop, rect.Right - Borders.Right,
                rect.Top + Borders.Top};
    }
    TRect GetPartBorders(int partId) override { return partId == 1 ? Borders : ButtonBorders; }
    TColor GetPartColor(int partId, int state) override
    {
        Records.push_back({Call::GetColor, partId, state, {}, {}});
        return ColorOf(partId, state);
    }
    int GetPartOffset(int) override { return Offset; }

    // A colour of its own for every id and state: the id spread over the hue circle, lighter for
    // higher states.
    static TColor ColorOf(int id, int state)
    {
        // Item text stays dark so that captions read on every part.
        if (id == kTextColorId)
            return state == 1 ? TColor(RGB(110, 110, 110)) : TColor(RGB(0, 0, 0));
        const int hue = (id * 47) % 360;
        const int light = 150 + (state % 5) * 20;
        auto channel = [&](int shift) {
            const int h = (hue + shift) % 360;
            const int v = h < 120 ? light : h < 240 ? light - (h - 120) / 2 : light - 60;
            return std::max(0, std::min(255, v));
        };
        return TColor(RGB(channel(0), channel(120), channel(240)));
    }

    static constexpr int kTextColorId = 335;

    std::vector<Record> PartsDrawn() const
    {
        std::vector<Record> parts;
        for (const Record& r : Records)
            if (r.Kind == Call::DrawPart)
                parts.push_back(r);
        return parts;
    }
    bool Drew(int partId) const
    {
        for (const Record& r : Records)
            if (r.Kind == Call::DrawPart && r.Id == partId)
                return true;
        return false;
    }
    std::vector<Record> Records;
    bool Paints = false;
    // The borders of part 1 (a floating bar's frame: the top one holds the caption strip from
    // ContentTop on), of every other part, and the style metric.
    TRect Borders{3, 18, 3, 3};
    int ContentTop = 3;
    TRect ButtonBorders{2, 2, 2, 2};
    int Offset = 0;
};

// An object without the skin interface: the painter draws no part through it.
class TPlainSkinObject : public TNoRefCountObject
{
};
