#pragma once

#include "controls/foundation/cx_timer.h"
#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_group_control.h"
#include "controls/navbar/navbar_hint_window.h"
#include "controls/navbar/navbar_scroll_bar.h"
#include "controls/navbar/navbar_unit.h"
#include "controls/navbar/navbar_view_info.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/font_substitution.h"
#include "platform/gdi/fonts.h"
#include "tests/controls/foundation/foundation_app_test_support.h"

#include <vector>

// Every Invalidate kind any stand-in painter was told, in order.
inline std::vector<TdxNavBarChangeType> gInvalidations;

// The layout the stand-in views use: the base layout in the deterministic test font, plus, like
// the views that scroll, the active group taking the rest of the height (its links scroll with the
// two buttons) and, when asked, the whole bar scrolling with the window's scroll bar.
class TStandInViewInfo : public TdxNavBarViewInfo
{
public:
    using TdxNavBarViewInfo::TdxNavBarViewInfo;

    // The base layout comes first and its rectangles are then adjusted. If both switches are on,
    // scrolling with the window's bar wins and the active group is not grown.
    void CalculateBounds() override
    {
        TdxNavBarViewInfo::CalculateBounds();
        if (GroupCount() == 0)
            return;
        if (!GrowsActiveGroup && !ScrollsWithWindowBar)
            return;
        if (ScrollsWithWindowBar) {
            // Measured before the groups are offset, so it is the full height of the content and
            // does not depend on the scroll position.
            const Integer content = Groups(GroupCount() - 1)->Rect().Bottom;
            TdxNavBarScrollBar* bar = Bar()->ScrollBar();
            if (content > ClientHeight()) {
                bar->SetVisible(true);
                // Must come before the loop, because it clamps the position that the loop reads.
                // With content 500, height 300 and an old position of 450, the position becomes
                // 200 and the groups move up by 200, not 450.
                bar->SetParams(0, content, ClientHeight(), bar->Position());
                // The step for one line, on which the mouse tests rely when they expect 16 per
                // line or wheel notch.
                bar->SetSmallChange(16);
                for (Integer i = 0; i < GroupCount(); ++i)
                    Groups(i)->Offset(0, -bar->Position());
            } else {
                bar->SetVisible(false);
            }
            return;
        }
        TdxNavBarGroupViewInfo* active = ActiveGroupViewInfo();
        if (active == nullptr)
            return;
        // The groups after the active one go to the bottom; the active one takes the room left.
        const Integer bottom = Groups(GroupCount() - 1)->Rect().Bottom;
        // Can be negative. If the last group ends at 120 in a bar 300 high, 180 is left to hand
        // out; if it ends at 400, the value is -100, so the active group shrinks and the groups
        // after it move up to end at 300.
        const Integer spare = ClientHeight() - bottom;
        bool after = false;
        for (Integer i = 0; i < GroupCount(); ++i) {
            if (after)
                Groups(i)->Offset(0, spare);
            // Set only after the active group has had its turn in the loop, so that group keeps
            // its top and only those behind it move.
            if (Groups(i) == active)
                after = true;
        }
        active->Grow(0, spare);
        // Comes last because the buttons are placed for the active group at its final size.
        CalcScrollButtonRects();
    }

    void AssignDefaultGroupHeaderStyle(TdxBaseNavBarStyle* style) override
    {
        // The base fills in the whole style first; the face is replaced afterwards so that text
        // measures the same wherever the tests run.
        TdxNavBarViewInfo::AssignDefaultGroupHeaderStyle(style);
        style->GetFont()->SetName(kTestFontFace);
    }
    void AssignDefaultItemStyle(TdxBaseNavBarStyle* style) override
    {
        TdxNavBarViewInfo::AssignDefaultItemStyle(style);
        style->GetFont()->SetName(kTestFontFace);
        style->GetFont()->SetColor(clBlack);
    }
    void AssignDefaultHintStyle(TdxBaseNavBarStyle* style) override
    {
        TdxNavBarViewInfo::AssignDefaultHintStyle(style);
        style->GetFont()->SetName(kTestFontFace);
    }

    // Static, so a test can set it before the bar has created its layout. NavBarFormTest::SetUp
    // clears both switches, so a value set earlier than that is lost.
    inline static bool GrowsActiveGroup = false;
    inline static bool ScrollsWithWindowBar = false;
};

// Draws the layout plainly (a stand-in until the views exist) and records every Invalidate kind.
class TStandInPainter : public TdxNavBarCustomPainter
{
    DECLARE_CLASS(TStandInPainter, TdxNavBarCustomPainter)

public:
    explicit TStandInPainter(TdxCustomNavBar* bar) : TdxNavBarCustomPainter(bar) {}

    TdxNavBarViewInfo* CreateViewInfo() override { return new TStandInViewInfo(this); }
    void Invalidate(TdxNavBarChangeType kind) override
    {
        // Recorded before the base acts, so anything the base sets off in turn is listed after its
        // cause.
        gInvalidations.push_back(kind);
        TdxNavBarCustomPainter::Invalidate(kind);
    }
    // Paints from back to front: background, item areas, group captions, links, and last the
    // scroll buttons, which would otherwise be covered by the links they overlap.
    void DrawControl() override
    {
        ++DrawCount;
        TCanvas* canvas = Canvas();
        TdxNavBarViewInfo* info = ViewInfo();
        canvas->GetBrush()->SetColor(info->BackgroundBackColor());
        canvas->FillRect(TRect{0, 0, info->ClientWidth(), info->ClientHeight()});
        for (Integer g = 0; g < info->GroupCount(); ++g) {
            TdxNavBarGroupViewInfo* group = info->Groups(g);
            canvas->GetBrush()->SetColor(clWindow);
            canvas->FillRect(group->ItemsRect());
            if (group->IsCaptionVisible()) {
                canvas->GetBrush()->SetColor(group->CaptionBackColor());
                canvas->FillRect(group->CaptionRect());
                // With a clear brush the text leaves the filled caption visible behind it. The
                // brush is set back to solid afterwards for the fills that follow.
                canvas->GetBrush()->SetStyle(bsClear);
                canvas->GetFont()->Assign(group->CaptionFont());
                // A copy, because DrawText takes a pointer to a rectangle it may change and the
                // layout must stay as it is.
                TRect r = group->CaptionTextRect();
                DrawText(canvas->GetHandle(), group->Group()->GetCaption().c_str(), -1, &r,
                         group->CaptionDrawTextFlags());
                canvas->GetBrush()->SetStyle(bsSolid);
            }
            for (Integer l = 0; l < group->LinkCount(); ++l) {
                TdxNavBarLinkViewInfo* link = group->Links(l);
                // The highlight is filled before the image and the caption, which would otherwise
                // disappear under it.
                if (link->State().Contains(esHotTracked)) {
                    canvas->GetBrush()->SetColor(clInfoBk);
                    canvas->FillRect(link->Rect());
                }
                canvas->GetBrush()->SetColor(clBtnShadow);
                canvas->FillRect(link->ImageRect());
                canvas->GetBrush()->SetStyle(bsClear);
                canvas->GetFont()->Assign(link->Font());
                TRect r = link->CaptionRect();
                DrawText(canvas->GetHandle(), link->Item()->GetCaption().c_str(), -1, &r,
                         link->DrawTextFlags() | DT_END_ELLIPSIS);
                canvas->GetBrush()->SetStyle(bsSolid);
            }
        }
        // An empty rectangle means that the button is not shown in this layout.
        for (const TRect& r : {info->TopScrollButtonRect(), info->BottomScrollButtonRect()})
            if (!IsRectEmpty(r)) {
                canvas->GetBrush()->SetColor(clBtnFace);
                canvas->FillRect(r);
            }
    }
    void DrawGroupControl(TCanvas* canvas, const TRect& rect, TdxNavBarGroupViewInfo* groupViewInfo) override
    {
        canvas->GetBrush()->SetColor(groupViewInfo->ControlBackColor());
        canvas->FillRect(rect);
    }
    void DrawHint() override
    {
        TCanvas* canvas = HintCanvas();
        canvas->GetBrush()->SetColor(clInfoBk);
        canvas->FillRect(Owner()->HintWindow()->GetClientRect());
    }

    // Not reset by the fixtures, so compare it with a value taken earlier in the same test.
    inline static int DrawCount = 0;
};

// Registers the stand-in painter under the given ids (all fourteen by default).
inline void RegisterStandInViews(std::initializer_list<Integer> ids = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})
{
    // Id 12 is registered as "StandIn12". An id already in use makes Register throw, so call this
    // once per id while the unit is running.
    for (Integer id : ids)
        TdxNavBarViewsFactory::Instance()->Register(id, "StandIn" + std::to_string(id), ClassOf<TStandInPainter>());
}

// A shown form with the bar's unit started and the stand-in views registered; every face is the
// deterministic test font.
class NavBarFormTest : public FoundationFormTest
{
protected:
    void SetUp() override
    {
        FoundationFormTest::SetUp();
        Form->SetBounds(50, 50, 400, 420);  // room for the whole 300-pixel bar
        SetTestFontForAllFaces(true);
        // The unit is started before the views are registered and ended after the bar is gone.
        InitializeNavBarUnit();
        RegisterViews();
        // Drops what earlier tests recorded; invalidations caused by MakeBar come later and do
        // stay in the list.
        gInvalidations.clear();
        TStandInViewInfo::ScrollsWithWindowBar = false;
        TStandInViewInfo::GrowsActiveGroup = false;
    }
    void TearDown() override
    {
        // The bar goes first, while its views and the unit still exist. Deleting null is harmless,
        // so a test that made no bar needs no special case.
        delete Bar;
        Bar = nullptr;
        UnregisterViews();
        FinalizeNavBarUnit();
        SetTestFontForAllFaces(false);
        FoundationFormTest::TearDown();
    }
    // The views the bar can show: the stand-ins under every id here.
    virtual void RegisterViews() { RegisterStandInViews(); }
    virtual void UnregisterViews() {}
    // A bar on the form, 150 x 300 at (0, 0), in view 12.
    TdxNavBar* MakeBar(Integer width = 150, Integer height = 300)
    {
        // The form becomes the owner, but TearDown deletes the bar explicitly so that it does not
        // outlive the unit. Call this once per test, since Bar remembers a single bar.
        Bar = new TdxNavBar(Form);
        Bar->SetView(12);
        Bar->SetParent(Form);
        Bar->SetBounds(0, 0, width, height);
        return Bar;
    }
    TdxNavBarGroup* AddGroup(const AnsiString& caption)
    {
        TdxNavBarGroup* group = Bar->GetGroups()->Add();
        group->SetCaption(caption);
        return group;
    }
    TdxNavBarItem* AddItem(TdxNavBarGroup* group, const AnsiString& caption, Integer tag = 0)
    {
        // The item belongs to the bar and the group only gets a link to it, so the returned item
        // can be linked into further groups with CreateLink.
        TdxNavBarItem* item = Bar->GetItems()->Add();
        item->SetCaption(caption);
        item->SetTag(tag);
        group->CreateLink(item);
        return item;
    }
    // Lays the bar out as a paint would.
    TdxNavBarViewInfo* Layout()
    {
        TdxNavBarViewInfo* info = Bar->ViewInfo();
        // Builds the entries for groups and links, which CalculateBounds then places; after groups
        // or links have been added, both steps are needed in this order.
        info->CreateInfo();
        info->CalculateBounds();
        return info;
    }
    TdxNavBar* Bar = nullptr;
};

// A form like the region dialog: it owns what its description holds and publishes the items'
// click handler, which records the clicked item's Tag and Caption.
class TNavBarHostForm : public TForm
{
    DECLARE_CLASS(TNavBarHostForm, TForm)

public:
    explicit TNavBarHostForm(TComponent* owner) : TForm(owner) {}
    void nbiClick(TObject* sender)
    {
        // The cast is unchecked, so this handler may only be bound to events whose sender is an
        // item.
        auto* item = static_cast<TdxNavBarItem*>(sender);
        Clicked.push_back({item->Tag(), item->GetCaption()});
    }
    struct Click
    {
        Integer Tag;
        AnsiString Caption;
        // Lets a test compare the whole list of clicks with an expected one.
        bool operator==(const Click&) const = default;
    };
    std::vector<Click> Clicked;
};

// The region dialog's bar: view 12, the first group active, nothing to drag, every item's click
// bound to one handler.
inline const char* const kRegionForm = R"(object fmRegion: TNavBarHostForm
  Left = 100
  Top = 80
  Width = 397
  Height = 513
  object NavBar: TdxNavBar
    Left = 0
    Top = 24
    Width = 397
    Height = 393
    ActiveGroupIndex = 0
    Anchors = [akLeft, akTop, akRight, akBottom]
    DragDropFlags = []
    View = 12
    object nbgCity: TdxNavBarGroup
      Caption = 'Норвель'
      LinksUseSmallImages = True
      SelectedLinkIndex = -1
      ShowAsIconView = False
      ShowControl = False
      TopVisibleLinkIndex = 0
      UseControl = False
      UseSmallImages = True
      Visible = True
      Links = <
        item
          Item = nbi78
        end>
    end
    object nbgDistrict: TdxNavBarGroup
      Caption = 'Северо-Западный федеральный округ'
      LinksUseSmallImages = True
      SelectedLinkIndex = -1
      ShowAsIconView = False
      ShowControl = False
      TopVisibleLinkIndex = 0
      UseControl = False
      UseSmallImages = True
      Visible = True
      Links = <
        item
          Item = nbi29
        end
        item
          Item = nbi10
        end
        item
          Item = nbi11
        end
        item
          Item = nbi35
        end
        item
          Item = nbi39
        end
        item
          Item = nbi47
        end
        item
          Item = nbi51
        end
        item
          Item = nbi53
        end
        item
          Item = nbi60
        end>
    end
    object nbi78: TdxNavBarItem
      Tag = 78
      Caption = 'Норвель и Норвельская область'
      Enabled = True
      LargeImageIndex = -1
      SmallImageIndex = -1
      Visible = True
      OnClick = nbiClick
    end
    object nbi29: TdxNavBarItem
      Tag = 29
      Caption = 'Архангельская область'
      Enabled = True
      LargeImageIndex = -1
      SmallImageIndex = -1
      Visible = True
      OnClick = nbiClick
    end
    object nbi10: TdxNavBarItem
      Tag = 10
      Caption = 'Республика Карелия'
      Enabled = True
      LargeImageIndex = -1
      SmallImageIndex = -1
      Visible = True
      OnClick = nbiClick
    end
    object nbi11: TdxNavBarItem
      Tag = 11
      Caption = 'Республика Коми'
      Enabled = True
      LargeImageIndex = -1
      SmallImageIndex = -1
      Visible = True
      OnClick = nbiClick
    end
    object nbi35: TdxNavBarItem
      Tag = 35
      Caption = 'Вологодская область'
      Enabled = True
      LargeImageIndex = -1
      SmallImageIndex = -1
      Visible = True
      OnClick = nbiClick
    end
    object nbi39: TdxNavBarItem
      Tag = 39
      Caption = 'Калининградская область'
      Enabled = True
      LargeImageIndex = -1
      SmallImageIndex = -1
      Visible = True
      OnClick = nbiClick
    end
    object nbi47: TdxNavBarItem
      Tag = 47
      Caption = 'Ленинградская область'
      Enabled = True
      LargeImageIndex = -1
      SmallImageIndex = -1
      Visible = True
      OnClick = nbiClick
    end
    object nbi51: TdxNavBarItem
      Tag = 51
      Caption = 'Мурманская область'
      Enabled = True
      LargeImageIndex = -1
      SmallImageIndex = -1
      Visible = True
      OnClick = nbiClick
    end
    object nbi53: TdxNavBarItem
      Tag = 53
      Caption = 'Новгородская область'
      Enabled = True
      LargeImageIndex = -1
      SmallImageIndex = -1
      Visible = True
      OnClick = nbiClick
    end
    object nbi60: TdxNavBarItem
      Tag = 60
      Caption = 'Псковская область'
      Enabled = True
      LargeImageIndex = -1
      SmallImageIndex = -1
      Visible = True
      OnClick = nbiClick
    end
  end
end
)";

class NavBarFormDescriptionTest : public NavBarFormTest
{
protected:
    void SetUp() override
    {
        NavBarFormTest::SetUp();
        // The form class has to be known by name while descriptions are read; TearDown removes it
        // again before the base fixture shuts down.
        RegisterClasses({ClassOf<TNavBarHostForm>()});
    }
    void TearDown() override
    {
        // The host owns the bar it was loaded with, so it must go before the base TearDown ends
        // the unit.
        delete Host;
        Host = nullptr;
        UnRegisterClasses({ClassOf<TNavBarHostForm>()});
        NavBarFormTest::TearDown();
    }
    // Creates the host, fills it from the text and returns the component called NavBar, or null if
    // the text has none. Call it once per test, because Host keeps one form and TearDown deletes
    // just that one.
    TdxNavBar* Load(const char* text)
    {
        Host = new TNavBarHostForm(nullptr);
        // Reads into the existing host, so its properties are set in place and the handler name
        // nbiClick in the text is resolved against the host's published method.
        ReadComponentText(Host, text);
        return static_cast<TdxNavBar*>(Host->FindComponent("NavBar"));
    }
    TNavBarHostForm* Host = nullptr;
};

