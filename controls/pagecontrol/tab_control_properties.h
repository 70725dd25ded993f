/*
 * Fills a class table with the properties and events of a tab control, so that several classes can
 * publish the same set by one call. It records names, accessors and, for many entries, a default
 * value, and it touches no live control. Being inline, it can be included in several source files
 * without a duplicate definition.
 */
#pragma once

#include "controls/pagecontrol/tab_control.h"
#include "platform/forms/image_list.h"
#include "platform/rtl/class_tables.h"

// The published properties of a tab control, for the classes that publish them.
inline void DescribeTabControlProperties(TClassTables& t)
{
    using C = TcxCustomTabControl;
    t.Property("Focusable", &C::GetFocusable, &C::SetFocusable).Default(true);
    t.Property("HideTabs", &C::GetHideTabs, &C::SetHideTabs).Default(false);
    t.Property("HotTrack", &C::GetHotTrack, &C::SetHotTrack).Default(false);
    t.Property("ImageBorder", &C::GetImageBorder, &C::SetImageBorder).Default(0);
    t.Property("Images", &C::GetImages, &C::SetImages);
    t.Property("LookAndFeel", &C::GetPublishedLookAndFeel, &C::SetPublishedLookAndFeel);
    t.Property("MaxRotatedTabWidth", &C::GetPublishedMaxRotatedTabWidth, &C::SetMaxRotatedTabWidth).Default(0);
    t.Property("MultiLine", &C::GetMultiLine, &C::SetMultiLine).Default(false);
    // Enumeration and set properties pass an extra info object along with their accessors; the
    // plain numbers and flags do without.
    t.Property("NavigatorPosition", &C::GetNavigatorPosition, &C::SetNavigatorPosition, NavigatorPositionInfo)
        .Default(npRightTop);
    // The default is a whole option set, built from a bit mask.
    t.Property("Options", &C::GetOptions, &C::SetOptions, PCOptionInfo).Default(TcxPCOptions::FromMask(kDefaultPCOptions));
    t.Property("OwnerDraw", &C::GetOwnerDraw, &C::SetOwnerDraw).Default(false);
    t.Property("ParentBackground", &C::GetParentBackground, &C::SetParentBackground).Default(true);
    // The getter belongs to TControl and the setter to TcxControl. The cast turns the getter into
    // a member pointer of TcxControl, so both name the same class.
    t.Property("PopupMenu", static_cast<TComponent* (TcxControl::*)() const>(&TControl::GetPopupMenu),
               &TcxControl::SetPopupMenu);
    t.Property("RaggedRight", &C::GetRaggedRight, &C::SetRaggedRight).Default(false);
    t.Property("Rotate", &C::GetRotate, &C::SetRotate).Default(false);
    t.Property("ScrollOpposite", &C::GetScrollOpposite, &C::SetScrollOpposite).Default(false);
    t.Property("ShowFrame", &C::GetShowFrame, &C::SetShowFrame).Default(false);
    t.Property("Style", &C::GetStyle, &C::SetStyle).Default(0);
    t.Property("TabHeight", &C::GetTabHeight, &C::SetTabHeight).Default(short(0));
    t.Property("TabPosition", &C::GetTabPosition, &C::SetTabPosition, TabPositionInfo).Default(tpTop);
    t.Property("TabSlants", &C::GetTabSlants, &C::SetTabSlants);
    t.Property("TabWidth", &C::GetTabWidth, &C::SetTabWidth).Default(short(0));
    // Events are registered by their data member, without a getter and setter.
    t.Field("OnCanClose", &C::OnCanClose);
    t.Field("OnChange", &C::OnChange);
    t.Field("OnDrawTab", &C::OnDrawTab);
    t.Field("OnDrawTabEx", &C::OnDrawTabEx);
    t.Field("OnGetImageIndex", &C::OnGetImageIndex);
}
