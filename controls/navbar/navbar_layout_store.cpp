#include "controls/navbar/navbar_layout_store.h"

#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_group_control.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/ini_files.h"
#include "platform/classes/name_index.h"
#include "platform/forms/graphic.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace
{

const AnsiString kLayout = "Layout";
// A value no store holds: tells a missing key from an empty one without listing the section.
const AnsiString kMissing = "\x01";

// Names numbered sections and keys ("Item12", "Link3ItemIndex") in one string kept from name to
// name, since a layout names thousands. A name holds until the next is made.
class TNumberedName
{
public:
    explicit TNumberedName(std::string_view prefix, std::string_view suffix = {})
        : FName(prefix), FPrefixSize(prefix.size()), FSuffix(suffix)
    {
    }

    const AnsiString& operator()(Integer index)
    {
        char digits[16];
        const char* end = std::to_chars(std::begin(digits), std::end(digits), index).ptr;
        FName.resize(FPrefixSize);
        FName.append(digits, std::size_t(end - digits)).append(FSuffix);
        return FName;
    }

private:
    AnsiString FName;
    std::size_t FPrefixSize;
    std::string_view FSuffix;
};

bool HasKey(TCustomIniFile* store, const AnsiString& section, const AnsiString& key)
{
    return store->ReadString(section, key, kMissing) != kMissing;
}

// --- Style references ------------------------------------------------------------------------

// The keys are made once: a load looks each of them up for every item or group, most often to
// find it missing.

struct BarStyleKey
{
    AnsiString Key;
    TdxCustomNavBar::BarStyleSlot Slot;
};
const BarStyleKey kBarStyleKeys[] = {
    {"StyleBackgroundStyleIndex", TdxCustomNavBar::bsBackground},
    {"StyleButtonStyleIndex", TdxCustomNavBar::bsButton},
    {"StyleButtonHotTrackedStyleIndex", TdxCustomNavBar::bsButtonHotTracked},
    {"StyleButtonPressedStyleIndex", TdxCustomNavBar::bsButtonPressed},
    {"StyleDropTargetGroupStyleIndex", TdxCustomNavBar::bsDropTargetGroup},
    {"StyleDropTargetLinkStyleIndex", TdxCustomNavBar::bsDropTargetLink},
    {"StyleHintStyleIndex", TdxCustomNavBar::bsHint},
    {"StyleNavigationPaneHeaderStyleIndex", TdxCustomNavBar::bsNavigationPaneHeader},
};

struct ItemStyleKey
{
    AnsiString Key;
    TdxNavBarStyleItem* (TdxNavBarItem::*Get)() const;
    void (TdxNavBarItem::*Set)(TdxNavBarStyleItem*);
};
const ItemStyleKey kItemStyleKeys[] = {
    {"StyleStyleIndex", &TdxNavBarItem::GetStyle, &TdxNavBarItem::SetStyle},
    {"StyleDisabledStyleIndex", &TdxNavBarItem::GetStyleDisabled, &TdxNavBarItem::SetStyleDisabled},
    {"StyleHotTrackedStyleIndex", &TdxNavBarItem::GetStyleHotTracked, &TdxNavBarItem::SetStyleHotTracked},
    {"StylePressedStyleIndex", &TdxNavBarItem::GetStylePressed, &TdxNavBarItem::SetStylePressed},
};

// A group's control style and its two active-and-hot styles are not stored.
struct GroupStyleKey
{
    AnsiString Key;
    TdxNavBarGroup::StyleSlot Slot;
};
const GroupStyleKey kGroupStyleKeys[] = {
    {"StyleBackgroundStyleIndex", TdxNavBarGroup::ssBackground},
    {"StyleHeaderStyleIndex", TdxNavBarGroup::ssHeader},
    {"StyleHeaderActiveStyleIndex", TdxNavBarGroup::ssHeaderActive},
    {"StyleHeaderHotTrackedStyleIndex", TdxNavBarGroup::ssHeaderHotTracked},
    {"StyleHeaderPressedStyleIndex", TdxNavBarGroup::ssHeaderPressed},
};

void WriteStyleReference(TCustomIniFile* store, const AnsiString& section, const AnsiString& key,
                         TdxNavBarStyleItem* style)
{
    if (style != nullptr)
        store->WriteInteger(section, key, style->GetIndex());
}

// Calls apply with the style item a stored index names; a missing key or an index outside the
// style items changes nothing, so a damaged store never stops a load half applied.
template <typename Apply>
void ReadStyleReference(TCustomIniFile* store, const AnsiString& section, const AnsiString& key, TdxNavBarStyles* styles,
                        Apply apply)
{
    if (!HasKey(store, section, key))
        return;
    const Integer index = store->ReadInteger(section, key, 0);
    if (index >= 0 && index < styles->Count())
        apply(styles->Items(index));
}

// --- Style items -------------------------------------------------------------------------------

void WriteStyle(TCustomIniFile* store, const AnsiString& section, TdxNavBarStyleItem* item)
{
    TdxNavBarStyle* style = item->GetStyle();
    const TdxBarStyleAssignedValues assigned = style->GetAssignedValues();
    if (assigned.Contains(savBackColor))
        store->WriteInteger(section, "BackColor", style->GetBackColor());
    if (assigned.Contains(savBackColor2))
        store->WriteInteger(section, "BackColor2", style->GetBackColor2());
    if (assigned.Contains(savAlphaBlending))
        store->WriteInteger(section, "AlphaBlending", style->GetAlphaBlending());
    if (assigned.Contains(savAlphaBlending2))
        store->WriteInteger(section, "AlphaBlending2", style->GetAlphaBlending2());
    if (assigned.Contains(savFont)) {
        TFont* font = style->GetFont();
        store->WriteInteger(section, "FontCharset", font->GetCharset());
        store->WriteInteger(section, "FontColor", font->GetColor());
        store->WriteInteger(section, "FontHeight", font->GetHeight());
        store->WriteString(section, "FontName", font->GetName());
        store->WriteInteger(section, "FontPitch", Integer(font->GetPitch()));
        store->WriteInteger(section, "FontSize", font->GetSize());
        store->WriteBool(section, "FontStyleBold", font->GetStyle().Contains(fsBold));
        store->WriteBool(section, "FontStyleItalic", font->GetStyle().Contains(fsItalic));
        store->WriteBool(section, "FontStyleUnderline", font->GetStyle().Contains(fsUnderline));
        store->WriteBool(section, "FontStyleStrikeOut", font->GetStyle().Contains(fsStrikeOut));
    }
    if (assigned.Contains(savGradientMode))
        store->WriteInteger(section, "GradientMode", Integer(style->GetGradientMode()));
    TGraphic* graphic = style->GetImage()->GetGraphic();
    if (assigned.Contains(savImage) && graphic != nullptr && !graphic->Empty()) {
        store->WriteString(section, "ImageClass", graphic->ClassName());
        TMemoryStream bytes;
        graphic->SaveToStream(&bytes);
        bytes.SetPosition(0);
        store->WriteBinaryStream(section, "Image", bytes);  // upper-case hexadecimal pairs
    }
    if (assigned.Contains(savHAlignment))
        store->WriteInteger(section, "HAlignment", Integer(style->GetHAlignment()));
    if (assigned.Contains(savVAlignment))
        store->WriteInteger(section, "VAlignment", Integer(style->GetVAlignment()));
    store->WriteInteger(section, "Tag", item->Tag());
}

// Reads an enumeration's stored order; a value outside it keeps the current one.
template <typename Enum, typename Setter>
void ReadEnum(TCustomIniFile* store, const AnsiString& section, const char* key, Enum current, Integer last, Setter set)
{
    const Integer value = store->ReadInteger(section, key, Integer(current));
    if (value >= 0 && value <= last)
        set(Enum(value));
}

template <typename Setter>
void ReadByte(TCustomIniFile* store, const AnsiString& section, const char* key, Integer current, Setter set)
{
    const Integer value = store->ReadInteger(section, key, current);
    if (value >= 0 && value <= 255)
        set(Byte(value));
}

// The picture of a stored "ImageClass" and "Image": a registered graphic class and whole
// hexadecimal pairs, else nothing.
std::unique_ptr<TGraphic> ReadGraphic(TCustomIniFile* store, const AnsiString& section)
{
    if (!HasKey(store, section, "Image"))
        return nullptr;
    const TClass cls = GetClass(store->ReadString(section, "ImageClass", ""));
    if (cls == nullptr || !InheritsFrom(cls, ClassOf<TGraphic>()) || cls->Factory == nullptr)
        return nullptr;
    TMemoryStream bytes;
    try {
        if (store->ReadBinaryStream(section, "Image", bytes) == 0)
            return nullptr;
        bytes.SetPosition(0);
        std::unique_ptr<TGraphic> graphic(static_cast<TGraphic*>(CreateObject(cls)));
        graphic->LoadFromStream(&bytes);
        if (graphic->Empty())
            return nullptr;
        return graphic;
    } catch (const Exception&) {
        return nullptr;  // odd digits, a stray character or bytes the class cannot read
    }
}

void ReadStyle(TCustomIniFile* store, const AnsiString& section, TdxNavBarStyleItem* item)
{
    TdxNavBarStyle* style = item->GetStyle();
    style->SetBackColor(store->ReadInteger(section, "BackColor", style->GetBackColor()));
    style->SetBackColor2(store->ReadInteger(section, "BackColor2", style->GetBackColor2()));
    ReadByte(store, section, "AlphaBlending", style->GetAlphaBlending(), [&](Byte v) { style->SetAlphaBlending(v); });
    ReadByte(store, section, "AlphaBlending2", style->GetAlphaBlending2(), [&](Byte v) { style->SetAlphaBlending2(v); });
    TFont* font = style->GetFont();
    ReadByte(store, section, "FontCharset", font->GetCharset(), [&](Byte v) { font->SetCharset(v); });
    font->SetColor(store->ReadInteger(section, "FontColor", font->GetColor()));
    font->SetHeight(store->ReadInteger(section, "FontHeight", font->GetHeight()));
    font->SetName(store->ReadString(section, "FontName", font->GetName()));
    ReadEnum(store, section, "FontPitch", font->GetPitch(), fpFixed, [&](TFontPitch v) { font->SetPitch(v); });
    font->SetSize(store->ReadInteger(section, "FontSize", font->GetSize()));
    TFontStyles styles = font->GetStyle();
    constexpr std::pair<const char*, TFontStyle> kStyleKeys[] = {{"FontStyleBold", fsBold},
                                                                 {"FontStyleItalic", fsItalic},
                                                                 {"FontStyleUnderline", fsUnderline},
                                                                 {"FontStyleStrikeOut", fsStrikeOut}};
    for (const auto& [key, fontStyle] : kStyleKeys)
        if (store->ReadBool(section, key, false))
            styles.Include(fontStyle);
    font->SetStyle(styles);
    ReadEnum(store, section, "GradientMode", style->GetGradientMode(), gmBackwardDiagonal,
             [&](TdxBarStyleGradientMode v) { style->SetGradientMode(v); });
    if (std::unique_ptr<TGraphic> graphic = ReadGraphic(store, section))
        style->GetImage()->SetGraphic(graphic.get());
    ReadEnum(store, section, "HAlignment", style->GetHAlignment(), haRight,
             [&](TdxBarStyleHAlignment v) { style->SetHAlignment(v); });
    ReadEnum(store, section, "VAlignment", style->GetVAlignment(), vaBottom,
             [&](TdxBarStyleVAlignment v) { style->SetVAlignment(v); });
    item->SetTag(store->ReadInteger(section, "Tag", item->Tag()));
}

// --- Items and groups --------------------------------------------------------------------------

// Finds the item or group a section names: by Name when it has one, else by Caption, else a new
// one. A load sets no names, so the names are indexed once (the first of a name wins, as a search
// in collection order finds); captions change as sections are read and are searched in order.
template <typename Collection>
class TItemFinder
{
public:
    using Item = std::remove_pointer_t<decltype(std::declval<Collection*>()->Add())>;

    explicit TItemFinder(Collection* collection) : FCollection(collection)
    {
        FItems.reserve(std::size_t(collection->Count()));
        for (Integer i = 0; i < collection->Count(); ++i) {
            FItems.push_back(collection->Items(i));
            FByName.Append(NameIndex::HashOf(FItems.back()->Name()));
        }
    }

    Item* FindOrAdd(TCustomIniFile* store, const AnsiString& section)
    {
        const AnsiString name = store->ReadString(section, "Name", "");
        if (!name.empty()) {
            // The index folds case; names match exactly.
            const std::size_t found = FByName.Find(NameIndex::HashOf(name),
                                                   [&](std::size_t at) { return FItems[at]->Name() == name; });
            if (found != NameIndex::npos)
                return FItems[found];
        }
        const AnsiString caption = store->ReadString(section, "Caption", "");
        if (!caption.empty())
            if (auto* found = FCollection->ItemByCaption(caption))
                return static_cast<Item*>(found);
        return FCollection->Add();
    }

private:
    Collection* FCollection;
    std::vector<Item*> FItems;  // in collection order when the load began
    NameIndex FByName;
};

// Counts come from outside: none is followed past what the store could hold (each needs a
// section or a key of its own), so a damaged count cannot make the bar grow without bound.
Integer ReadCount(TCustomIniFile* store, const AnsiString& section, const char* key, Integer current, Integer bound)
{
    return std::clamp(store->ReadInteger(section, key, current), 0, bound);
}

// The items a group's stored links name, in order. The stored count comes from outside, so the
// links read are no more than the section's keys (each needs one). Every link read so far that
// named an item had a key of its own, besides the count's, so the keys need counting only once a
// link names none: a whole layout is read without listing a section.
void ReadLinkedItems(TCustomIniFile* store, const AnsiString& section, TNumberedName& linkKey, TdxNavBarItems* items,
                     std::vector<TdxNavBarItem*>& linked)
{
    linked.clear();
    Integer bound = std::max(store->ReadInteger(section, "LinkCount", 0), 0);
    bool keysCounted = false;
    for (Integer j = 0; j < bound; ++j) {
        const Integer index = store->ReadInteger(section, linkKey(j), -1);
        if (index >= 0 && index < items->Count()) {
            linked.push_back(items->Items(index));
        } else if (!keysCounted) {
            TStringList keys;
            store->ReadSection(section, keys);
            bound = std::min(bound, keys.Count());
            keysCounted = true;
        }
    }
}

}  // namespace

bool IsNavBarLayoutSection(std::string_view name)
{
    if (SameText(name, "Layout"))
        return true;
    for (std::string_view word : {std::string_view("Style"), std::string_view("Item"), std::string_view("Group")}) {
        if (name.size() <= word.size() || !SameText(name.substr(0, word.size()), word))
            continue;
        const std::string_view digits = name.substr(word.size());
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    }
    return false;
}

void TdxCustomNavBar::SaveLayout(TCustomIniFile* store, bool withStyles)
{
    if (auto* memory = dynamic_cast<TMemIniFile*>(store)) {
        memory->EraseSections([](const AnsiString& name) { return IsNavBarLayoutSection(name); });
    } else {
        TStringList sections;
        store->ReadSections(sections);
        for (Integer i = 0; i < sections.Count(); ++i)
            if (IsNavBarLayoutSection(sections.Strings(i)))
                store->EraseSection(sections.Strings(i));
    }
    const bool styleRefs = withStyles && FStyles->Count() > 0;
    store->WriteInteger(kLayout, "View", FView);
    if (withStyles) {
        store->WriteInteger(kLayout, "StyleCount", FStyles->Count());
        TNumberedName styleSection("Style");
        for (Integer i = 0; i < FStyles->Count(); ++i)
            WriteStyle(store, styleSection(i), FStyles->Items(i));
    }
    store->WriteInteger(kLayout, "ItemCount", FItems->Count());
    TNumberedName itemSection("Item");
    for (Integer i = 0; i < FItems->Count(); ++i) {
        TdxNavBarItem* item = FItems->Items(i);
        const AnsiString& section = itemSection(i);
        store->WriteString(section, "Caption", item->GetCaption());
        store->WriteBool(section, "Enabled", item->GetEnabled());
        store->WriteString(section, "Hint", item->GetHint());
        store->WriteInteger(section, "LargeImageIndex", item->GetLargeImageIndex());
        store->WriteString(section, "Name", item->Name());
        store->WriteInteger(section, "SmallImageIndex", item->GetSmallImageIndex());
        if (styleRefs)
            for (const ItemStyleKey& key : kItemStyleKeys)
                WriteStyleReference(store, section, key.Key, (item->*key.Get)());
        store->WriteInteger(section, "Tag", item->Tag());
        store->WriteBool(section, "Visible", item->GetVisible());
    }
    store->WriteInteger(kLayout, "GroupCount", FGroups->Count());
    TNumberedName groupSection("Group");
    TNumberedName linkKey("Link", "ItemIndex");
    for (Integer i = 0; i < FGroups->Count(); ++i) {
        TdxNavBarGroup* group = FGroups->Items(i);
        const AnsiString& section = groupSection(i);
        store->WriteString(section, "Caption", group->GetCaption());
        store->WriteBool(section, "Expanded", group->GetExpanded());
        store->WriteString(section, "Hint", group->GetHint());
        store->WriteInteger(section, "LargeImageIndex", group->GetLargeImageIndex());
        store->WriteInteger(section, "LinkCount", group->LinkCount());
        for (Integer j = 0; j < group->LinkCount(); ++j)
            if (TdxNavBarItem* item = group->Links(j)->GetItem())
                store->WriteInteger(section, linkKey(j), item->GetIndex());
        store->WriteBool(section, "LinksUseSmallImages", group->GetLinksUseSmallImages());
        store->WriteString(section, "Name", group->Name());
        store->WriteInteger(section, "SelectedLinkIndex", group->GetSelectedLinkIndex());
        store->WriteBool(section, "ShowControl", group->GetShowControl());
        store->WriteBool(section, "ShowAsIconView", group->GetShowAsIconView());
        store->WriteBool(section, "ShowExpandButton", group->GetShowExpandButton());
        store->WriteInteger(section, "SmallImageIndex", group->GetSmallImageIndex());
        if (styleRefs)
            for (const GroupStyleKey& key : kGroupStyleKeys)
                WriteStyleReference(store, section, key.Key, group->GetStyleAt(key.Slot));
        store->WriteInteger(section, "Tag", group->Tag());
        store->WriteInteger(section, "TopVisibleLinkIndex", group->GetTopVisibleLinkIndex());
        store->WriteBool(section, "UseSmallImages", group->GetUseSmallImages());
        store->WriteBool(section, "Visible", group->GetVisible());
        store->WriteBool(section, "UseControl", group->GetUseControl());
        if (group->GetUseControl()) {
            store->WriteBool(section, "ShowControl", group->GetShowControl());
            if (group->GetControl() != nullptr)
                store->WriteString(section, "ControlName", group->GetControl()->Name());
        }
    }
    if (styleRefs)
        for (const BarStyleKey& key : kBarStyleKeys)
            WriteStyleReference(store, kLayout, key.Key, GetBarStyle(key.Slot));
    store->WriteInteger(kLayout, "ActiveGroup", GetActiveGroupIndex());
    store->WriteInteger(kLayout, "NavigationPaneMaxVisibleGroups", FNavigationPaneMaxVisibleGroups);
}

void TdxCustomNavBar::LoadLayout(TCustomIniFile* store, bool withStyles)
{
    SetView(store->ReadInteger(kLayout, "View", FView));
    TStringList sections;
    store->ReadSections(sections);
    const Integer sectionCount = sections.Count();

    if (withStyles && HasKey(store, kLayout, "StyleCount")) {
        const Integer count = ReadCount(store, kLayout, "StyleCount", 0, sectionCount);
        while (FStyles->Count() > 0)
            delete FStyles->Items(FStyles->Count() - 1);
        TNumberedName styleSection("Style");
        for (Integer i = 0; i < count; ++i)
            ReadStyle(store, styleSection(i), FStyles->Add());
    }
    const bool styleRefs = withStyles && FStyles->Count() > 0;

    if (HasKey(store, kLayout, "ItemCount")) {
        const Integer count = ReadCount(store, kLayout, "ItemCount", FItems->Count(), FItems->Count() + sectionCount);
        TItemFinder finder(FItems.get());
        TNumberedName itemSection("Item");
        for (Integer i = 0; i < count; ++i) {
            const AnsiString& section = itemSection(i);
            TdxNavBarItem* item = finder.FindOrAdd(store, section);
            item->SetCaption(store->ReadString(section, "Caption", item->GetCaption()));
            item->SetEnabled(store->ReadBool(section, "Enabled", item->GetEnabled()));
            item->SetHint(store->ReadString(section, "Hint", item->GetHint()));
            item->SetLargeImageIndex(store->ReadInteger(section, "LargeImageIndex", item->GetLargeImageIndex()));
            item->SetSmallImageIndex(store->ReadInteger(section, "SmallImageIndex", item->GetSmallImageIndex()));
            if (styleRefs)
                for (const ItemStyleKey& key : kItemStyleKeys)
                    ReadStyleReference(store, section, key.Key, FStyles.get(),
                                       [&](TdxNavBarStyleItem* style) { (item->*key.Set)(style); });
            item->SetTag(store->ReadInteger(section, "Tag", item->Tag()));
            item->SetVisible(store->ReadBool(section, "Visible", item->GetVisible()));
        }
    }

    if (HasKey(store, kLayout, "GroupCount")) {
        // Hosted controls leave their groups; the groups that still name them take them back.
        std::vector<TdxNavBarGroupControl*> detached;
        for (Integer i = 0; i < FGroups->Count(); ++i) {
            TdxNavBarGroup* group = FGroups->Items(i);
            if (group->GetUseControl() && group->GetControl() != nullptr) {
                detached.push_back(group->GetControl());
                group->DetachControl();
            }
        }
        const Integer count = ReadCount(store, kLayout, "GroupCount", FGroups->Count(), FGroups->Count() + sectionCount);
        std::vector<TdxNavBarItem*> linked;
        TItemFinder finder(FGroups.get());
        TNumberedName groupSection("Group");
        TNumberedName linkKey("Link", "ItemIndex");
        for (Integer i = 0; i < count; ++i) {
            const AnsiString& section = groupSection(i);
            TdxNavBarGroup* group = finder.FindOrAdd(store, section);
            group->SetCaption(store->ReadString(section, "Caption", group->GetCaption()));
            group->SetExpanded(store->ReadBool(section, "Expanded", group->GetExpanded()));
            group->SetHint(store->ReadString(section, "Hint", group->GetHint()));
            group->SetLargeImageIndex(store->ReadInteger(section, "LargeImageIndex", group->GetLargeImageIndex()));
            group->SetLinksUseSmallImages(
                store->ReadBool(section, "LinksUseSmallImages", group->GetLinksUseSmallImages()));
            ReadLinkedItems(store, section, linkKey, FItems.get(), linked);
            group->SetLinkedItems(linked);
            group->SetSelectedLinkIndex(store->ReadInteger(section, "SelectedLinkIndex", group->GetSelectedLinkIndex()));
            group->SetShowAsIconView(store->ReadBool(section, "ShowAsIconView", group->GetShowAsIconView()));
            group->SetShowExpandButton(store->ReadBool(section, "ShowExpandButton", group->GetShowExpandButton()));
            group->SetSmallImageIndex(store->ReadInteger(section, "SmallImageIndex", group->GetSmallImageIndex()));
            if (styleRefs)
                for (const GroupStyleKey& key : kGroupStyleKeys)
                    ReadStyleReference(store, section, key.Key, FStyles.get(),
                                       [&](TdxNavBarStyleItem* style) { group->SetStyleAt(key.Slot, style); });
            group->SetTag(store->ReadInteger(section, "Tag", group->Tag()));
            group->SetTopVisibleLinkIndex(
                store->ReadInteger(section, "TopVisibleLinkIndex", group->GetTopVisibleLinkIndex()));
            group->SetUseSmallImages(store->ReadBool(section, "UseSmallImages", group->GetUseSmallImages()));
            group->SetVisible(store->ReadBool(section, "Visible", group->GetVisible()));
            if (store->ReadBool(section, "UseControl", false)) {
                TComponent* owner = group->Owner();
                TComponent* named =
                    owner != nullptr ? owner->FindComponent(store->ReadString(section, "ControlName", "")) : nullptr;
                auto* control = dynamic_cast<TdxNavBarGroupControl*>(named);
                // Only a control no other group holds: two groups never share one.
                if (control != nullptr && (control->GetGroup() == nullptr || control->GetGroup() == group)) {
                    group->AttachControl(control);
                    if (group->GetControl() == control) {
                        group->SetUseControl(true);
                        group->SetShowControl(store->ReadBool(section, "ShowControl", group->GetShowControl()));
                    }
                }
            }
            group->SetIndex(i);
        }
        for (TdxNavBarGroupControl* control : detached)
            if (control->GetGroup() == nullptr)
                delete control;
    }

    const Integer active = store->ReadInteger(kLayout, "ActiveGroup", GetActiveGroupIndex());
    if (active >= 0 && active < FGroups->Count())
        SetActiveGroupIndex(active);
    SetNavigationPaneMaxVisibleGroups(
        store->ReadInteger(kLayout, "NavigationPaneMaxVisibleGroups", FNavigationPaneMaxVisibleGroups));
    if (styleRefs)
        for (const BarStyleKey& key : kBarStyleKeys)
            ReadStyleReference(store, kLayout, key.Key, FStyles.get(),
                               [&](TdxNavBarStyleItem* style) { SetBarStyle(key.Slot, style); });
}
