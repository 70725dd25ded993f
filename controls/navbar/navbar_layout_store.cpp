/*
 * Saves a navigation bar's layout to an ini store and loads it back: view, styles, items, groups
 * with their links, active group and bar styles. One Layout section holds the counts and bar-wide
 * values, and numbered sections such as Item12 hold one element each, so elements refer to one
 * another by position. A save erases the old layout sections and then writes in collection order.
 * A load rebuilds the styles, then the items, then the groups, because each step resolves indexes
 * into what came before it. Stored counts, indexes, enumerations and pictures are checked before
 * use, and a missing key mostly leaves the bar's current value standing.
 */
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
#include <optional>
#include <typeinfo>
#include <type_traits>
#include <utility>
#include <vector>

namespace
{

// The section for bar-wide values and counts. IsNavBarLayoutSection spells the same name on its
// own, so a change here must be made there too, or a save would no longer erase the old section.
const AnsiString kLayout = "Layout";

// Names numbered sections and keys ("Item12", "Link3ItemIndex") in one string kept from name to
// name, since a layout names thousands. A name holds until the next is made.
class TNumberedName
{
public:
    // The suffix is kept as a view, not copied, so its text must outlive this object; the callers
    // pass string literals.
    explicit TNumberedName(std::string_view prefix, std::string_view suffix = {})
        : FName(prefix), FPrefixSize(prefix.size()), FSuffix(suffix)
    {
    }

    // Returns a reference to the shared string, which the next call overwrites. The save keeps a
    // section name from one object while a second object makes the link keys, so the two do not
    // disturb each other.
    const AnsiString& operator()(Integer index)
    {
        // The digits come without a terminating null, so they are appended by length. Room for 16
        // characters covers a 32-bit number with its sign, which needs at most 11.
        char digits[16];
        const char* end = std::to_chars(std::begin(digits), std::end(digits), index).ptr;
        // Cuts the string back to the prefix before the new number goes on. With prefix "Link",
        // suffix "ItemIndex" and index 3, "Link2ItemIndex" shrinks to "Link" and becomes
        // "Link3ItemIndex".
        FName.resize(FPrefixSize);
        FName.append(digits, std::size_t(end - digits)).append(FSuffix);
        return FName;
    }

private:
    // Starts with the prefix at all times; what follows it belongs to the latest call.
    AnsiString FName;
    std::size_t FPrefixSize;
    std::string_view FSuffix;
};

// --- Style references ------------------------------------------------------------------------

// The keys are made once: a load looks each of them up for every item or group, most often to
// find it missing.

struct BarStyleKey
{
    AnsiString Key;
    TdxCustomNavBar::BarStyleSlot Slot;
};
// These keys go into the Layout section. "StyleBackgroundStyleIndex" also stands in the group
// table, but there it is written to a group's own section, so the two do not meet. Both save and
// load walk this table, so renaming a key makes stores already written lose that reference.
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

// An item offers no public access to its styles by slot, so the getter and setter are held as
// member pointers and called on the item at hand.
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
    // Serves both directions: GetStyleAt reads this slot on a save and SetStyleAt fills it on a
    // load.
    TdxNavBarGroup::StyleSlot Slot;
};
const GroupStyleKey kGroupStyleKeys[] = {
    {"StyleBackgroundStyleIndex", TdxNavBarGroup::ssBackground},
    {"StyleHeaderStyleIndex", TdxNavBarGroup::ssHeader},
    {"StyleHeaderActiveStyleIndex", TdxNavBarGroup::ssHeaderActive},
    {"StyleHeaderHotTrackedStyleIndex", TdxNavBarGroup::ssHeaderHotTracked},
    {"StyleHeaderPressedStyleIndex", TdxNavBarGroup::ssHeaderPressed},
};

// Stores the style's position among the bar's style items, which is also the number of its Style
// section. A null style leaves no key, and the load then leaves that slot as it finds it.
void WriteStyleReference(TCustomIniFile* store, const AnsiString& section, const AnsiString& key,
                         TdxNavBarStyleItem* style)
{
    if (style != nullptr)
        store->WriteInteger(section, key, style->GetIndex());
}

// Calls apply with the style item a stored index names; a missing key or an index outside the
// style items changes nothing, so a damaged store never stops a load half applied.
template <typename Apply>
void ReadStyleReference(TIniSectionReader& section, const AnsiString& key, TdxNavBarStyles* styles, Apply apply)
{
    // An optional result keeps a missing key apart from a stored number. With three style items,
    // indexes 0 to 2 call apply, while 3 or -1 does nothing.
    const std::optional<Integer> index = section.FindInteger(key);
    if (index && *index >= 0 && *index < styles->Count())
        apply(styles->Items(*index));
}

// --- Style items -------------------------------------------------------------------------------

void WriteStyle(TCustomIniFile* store, const AnsiString& section, TdxNavBarStyleItem* item)
{
    TdxNavBarStyle* style = item->GetStyle();
    // A value that is not assigned is left out of the store, so the load can tell it from a stored
    // one and fall back to what the new style item already has.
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
        // The class name goes along with the bytes because the load must create an object of the
        // right graphic class before it can read them.
        store->WriteString(section, "ImageClass", graphic->ClassName());
        TMemoryStream bytes;
        graphic->SaveToStream(&bytes);
        // Saving the picture left the stream positioned at its end, so it is rewound for the bytes
        // to be read from the first one.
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
void ReadEnum(TIniSectionReader& section, const char* key, Enum current, Integer last, Setter set)
{
    // A missing key yields the current value, which passes the check and is set again. The check
    // is a plain range from 0 to last, so last must be the highest enumerator: one added after it
    // would be ignored on load until the call passes the new one.
    const Integer value = section.ReadInteger(key, Integer(current));
    if (value >= 0 && value <= last)
        set(Enum(value));
}

// Checks the range before narrowing, since the cast alone would turn 256 into 0 and -1 into 255.
// An outside value leaves the current one in place.
template <typename Setter>
void ReadByte(TIniSectionReader& section, const char* key, Integer current, Setter set)
{
    const Integer value = section.ReadInteger(key, current);
    if (value >= 0 && value <= 255)
        set(Byte(value));
}

// The picture of a stored "ImageClass" and "Image": a registered graphic class and whole
// hexadecimal pairs, else nothing.
std::unique_ptr<TGraphic> ReadGraphic(TIniSectionReader& section)
{
    if (!section.HasValue("Image"))
        return nullptr;
    const TClass cls = GetClass(section.ReadString("ImageClass", ""));
    // The name comes from the store, so the class must prove to be a graphic before the
    // static_cast below may treat its object as one. A class without a factory cannot be created
    // by name.
    if (cls == nullptr || !InheritsFrom(cls, ClassOf<TGraphic>()) || cls->Factory == nullptr)
        return nullptr;
    TMemoryStream bytes;
    try {
        // A stream of no bytes counts as no picture, and the style then keeps the image it has.
        if (section.File()->ReadBinaryStream(section.Section(), "Image", bytes) == 0)
            return nullptr;
        bytes.SetPosition(0);
        // Owned from the moment it is created, so a LoadFromStream that throws still frees the
        // half-read graphic on the way to the handler.
        std::unique_ptr<TGraphic> graphic(static_cast<TGraphic*>(CreateObject(cls)));
        graphic->LoadFromStream(&bytes);
        if (graphic->Empty())
            return nullptr;
        return graphic;
    } catch (const Exception&) {
        return nullptr;  // odd digits, a stray character or bytes the class cannot read
    }
}

// Takes the item's current values as fallbacks for absent keys. LoadLayout calls it with an item
// just added, so whatever the save left out stays as the new item was created.
void ReadStyle(TIniSectionReader& section, TdxNavBarStyleItem* item)
{
    TdxNavBarStyle* style = item->GetStyle();
    style->SetBackColor(section.ReadInteger("BackColor", style->GetBackColor()));
    style->SetBackColor2(section.ReadInteger("BackColor2", style->GetBackColor2()));
    ReadByte(section, "AlphaBlending", style->GetAlphaBlending(), [&](Byte v) { style->SetAlphaBlending(v); });
    ReadByte(section, "AlphaBlending2", style->GetAlphaBlending2(), [&](Byte v) { style->SetAlphaBlending2(v); });
    TFont* font = style->GetFont();
    ReadByte(section, "FontCharset", font->GetCharset(), [&](Byte v) { font->SetCharset(v); });
    font->SetColor(section.ReadInteger("FontColor", font->GetColor()));
    font->SetHeight(section.ReadInteger("FontHeight", font->GetHeight()));
    font->SetName(section.ReadString("FontName", font->GetName()));
    ReadEnum(section, "FontPitch", font->GetPitch(), fpFixed, [&](TFontPitch v) { font->SetPitch(v); });
    font->SetSize(section.ReadInteger("FontSize", font->GetSize()));
    TFontStyles styles = font->GetStyle();
    constexpr std::pair<const char*, TFontStyle> kStyleKeys[] = {{"FontStyleBold", fsBold},
                                                                 {"FontStyleItalic", fsItalic},
                                                                 {"FontStyleUnderline", fsUnderline},
                                                                 {"FontStyleStrikeOut", fsStrikeOut}};
    for (const auto& [key, fontStyle] : kStyleKeys)
        if (section.ReadBool(key, false))
            styles.Include(fontStyle);
    font->SetStyle(styles);
    ReadEnum(section, "GradientMode", style->GetGradientMode(), gmBackwardDiagonal,
             [&](TdxBarStyleGradientMode v) { style->SetGradientMode(v); });
    // Ownership is not handed over: the local pointer frees the picture when this statement ends,
    // so SetGraphic has to copy it and must not keep the pointer.
    if (std::unique_ptr<TGraphic> graphic = ReadGraphic(section))
        style->GetImage()->SetGraphic(graphic.get());
    ReadEnum(section, "HAlignment", style->GetHAlignment(), haRight,
             [&](TdxBarStyleHAlignment v) { style->SetHAlignment(v); });
    ReadEnum(section, "VAlignment", style->GetVAlignment(), vaBottom,
             [&](TdxBarStyleVAlignment v) { style->SetVAlignment(v); });
    item->SetTag(section.ReadInteger("Tag", item->Tag()));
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

    // Takes a snapshot of the collection. FItems and FByName grow in step, so the position the
    // index answers with is the position of the item in FItems.
    explicit TItemFinder(Collection* collection) : FCollection(collection)
    {
        FItems.reserve(std::size_t(collection->Count()));
        for (Integer i = 0; i < collection->Count(); ++i) {
            FItems.push_back(collection->Items(i));
            FByName.Append(NameIndex::HashOf(FItems.back()->Name()));
        }
    }

    // A stored Name that matches nothing still falls through to the Caption, and a section with
    // neither adds a new element. The name is not given to the added element. The caption search
    // runs over the live collection, so it also sees elements added or renamed by earlier sections
    // of the same load.
    Item* FindOrAdd(TIniSectionReader& section)
    {
        const AnsiString name = section.ReadString("Name", "");
        if (!name.empty()) {
            // The index folds case; names match exactly.
            const std::size_t found = FByName.Find(NameIndex::HashOf(name),
                                                   [&](std::size_t at) { return FItems[at]->Name() == name; });
            if (found != NameIndex::npos)
                return FItems[found];
        }
        const AnsiString caption = section.ReadString("Caption", "");
        if (!caption.empty())
            if (auto* found = FCollection->ItemByCaption(caption))
                return static_cast<Item*>(found);
        // The new element is not put into FItems or the index; later sections can reach it by
        // caption.
        return FCollection->Add();
    }

private:
    // Not owned; the finder must not outlive the bar's collection.
    Collection* FCollection;
    // Being a copy, it stays valid while the group load moves groups about with SetIndex, which
    // changes their positions in the collection.
    std::vector<Item*> FItems;  // in collection order when the load began
    NameIndex FByName;
};

// How many sections the store holds: a memory file counts them instead of listing their names. A
// file deriving from it may list others, and is asked through its calls.
Integer SectionCount(TCustomIniFile* store)
{
    if (typeid(*store) == typeid(TMemIniFile))
        return static_cast<TMemIniFile*>(store)->SectionCount();
    TStringList sections;
    store->ReadSections(sections);
    return sections.Count();
}

// Counts come from outside: none is followed past what the store could hold (each needs a
// section or a key of its own), so a damaged count cannot make the bar grow without bound.
Integer ReadCount(TIniSectionReader& section, const char* key, Integer current, Integer bound)
{
    // Negative counts become 0, and a missing key gives current. For a bar with 3 items and a
    // store of 10 sections the bound is 13, so a stored ItemCount of 5000 is read as 13.
    return std::clamp(section.ReadInteger(key, current), 0, bound);
}

// The items a group's stored links name, in order. The stored count comes from outside, so the
// links read are no more than the section's keys (each needs one). Every link read so far that
// named an item had a key of its own, besides the count's, so the keys need counting only once a
// link names none: a whole layout is read without listing a section.
void ReadLinkedItems(TIniSectionReader& section, TNumberedName& linkKey, TdxNavBarItems* items,
                     std::vector<TdxNavBarItem*>& linked)
{
    // The caller reuses one vector for all groups, so the links of the previous group are dropped
    // first.
    linked.clear();
    // Without a LinkCount the list comes out empty and the group loses its links; unlike most
    // values, there is no falling back to the present ones.
    Integer bound = std::max(section.ReadInteger("LinkCount", 0), 0);
    bool keysCounted = false;
    for (Integer j = 0; j < bound; ++j) {
        const Integer index = section.ReadInteger(linkKey(j), -1);
        if (index >= 0 && index < items->Count()) {
            linked.push_back(items->Items(index));
        } else if (!keysCounted) {
            // For a section holding LinkCount=1000, Link0ItemIndex and Link1ItemIndex, links 0 and
            // 1 are taken, link 2 names no item, the count finds 3 keys, and the bound falls from
            // 1000 to 3, which ends the loop.
            TStringList keys;
            section.File()->ReadSection(section.Section(), keys);
            bound = std::min(bound, keys.Count());
            keysCounted = true;
        }
    }
}

}  // namespace

// Tells the sections a layout owns from others kept in the same store, ignoring case. "Layout",
// "Item12" and "group0" match; "Items", "Item" and "Item12b" do not.
bool IsNavBarLayoutSection(std::string_view name)
{
    if (SameText(name, "Layout"))
        return true;
    for (std::string_view word : {std::string_view("Style"), std::string_view("Item"), std::string_view("Group")}) {
        // The word alone must fail here, because the digit test below is true for an empty rest
        // and would accept a bare "Item".
        if (name.size() <= word.size() || !SameText(name.substr(0, word.size()), word))
            continue;
        const std::string_view digits = name.substr(word.size());
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    }
    return false;
}

// Writes the bar's state in the numbering LoadLayout expects: section Item5 is the item at index
// 5, which is the number the group links store.
void TdxCustomNavBar::SaveLayout(TCustomIniFile* store, bool withStyles)
{
    // Old layout sections go first; otherwise a bar that shrank from eight items to five would
    // leave Item5 to Item7 behind. Style sections go too, even when withStyles is false, so such a
    // save leaves no styles in the store. Sections that are not part of a layout stay.
    if (auto* memory = dynamic_cast<TMemIniFile*>(store)) {
        memory->EraseSections([](const AnsiString& name) { return IsNavBarLayoutSection(name); });
    } else {
        TStringList sections;
        // The names are copied into a list before anything is erased, so removing sections does
        // not shift the ones still to be visited.
        store->ReadSections(sections);
        for (Integer i = 0; i < sections.Count(); ++i)
            if (IsNavBarLayoutSection(sections.Strings(i)))
                store->EraseSection(sections.Strings(i));
    }
    // Style indexes mean something just when the style items are stored beside them, so without
    // styles no element writes a reference.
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
        // Counts links without an item as well, though the loop below writes no key for them. With
        // three links and the middle one empty, the count is 3 and the keys are Link0ItemIndex and
        // Link2ItemIndex; the load skips the gap and makes two links.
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
            // A hosted control is stored by component name alone. Its contents are not saved, and
            // the load does not create it but looks for it in the group's owner.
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

// Applies a stored layout to the bar as it stands. Items and groups are matched and updated rather
// than replaced, and those the store does not mention are kept; style items, when loaded, are
// replaced as a whole.
void TdxCustomNavBar::LoadLayout(TCustomIniFile* store, bool withStyles)
{
    TIniSectionReader layout(store, kLayout);
    SetView(layout.ReadInteger("View", FView));
    // Taken once, as the ceiling for all three counts.
    const Integer sectionCount = SectionCount(store);

    // A store saved without styles has no StyleCount, and the bar then keeps its own style items
    // instead of losing them.
    if (withStyles && layout.HasValue("StyleCount")) {
        const Integer count = ReadCount(layout, "StyleCount", 0, sectionCount);
        // Works from the end, and finishes because deleting a style item takes it out of the
        // collection; were that to change, the loop would not end.
        while (FStyles->Count() > 0)
            delete FStyles->Items(FStyles->Count() - 1);
        TNumberedName styleSection("Style");
        for (Integer i = 0; i < count; ++i) {
            TIniSectionReader section(store, styleSection(i));
            ReadStyle(section, FStyles->Add());
        }
    }
    // Worked out after the styles are rebuilt, since the references below are resolved against the
    // new style items.
    const bool styleRefs = withStyles && FStyles->Count() > 0;

    if (layout.HasValue("ItemCount")) {
        // The items already present are added to the bound, so a missing or honest count is not
        // cut down by a store with few sections.
        const Integer count = ReadCount(layout, "ItemCount", FItems->Count(), FItems->Count() + sectionCount);
        TItemFinder finder(FItems.get());
        TNumberedName itemSection("Item");
        for (Integer i = 0; i < count; ++i) {
            TIniSectionReader section(store, itemSection(i));
            // Creating the finder before the loop indexes the names once; a matched item keeps its
            // identity, so whatever refers to it stays valid.
            TdxNavBarItem* item = finder.FindOrAdd(section);
            item->SetCaption(section.ReadString("Caption", item->GetCaption()));
            item->SetEnabled(section.ReadBool("Enabled", item->GetEnabled()));
            item->SetHint(section.ReadString("Hint", item->GetHint()));
            item->SetLargeImageIndex(section.ReadInteger("LargeImageIndex", item->GetLargeImageIndex()));
            item->SetSmallImageIndex(section.ReadInteger("SmallImageIndex", item->GetSmallImageIndex()));
            if (styleRefs)
                for (const ItemStyleKey& key : kItemStyleKeys)
                    ReadStyleReference(section, key.Key, FStyles.get(),
                                       [&](TdxNavBarStyleItem* style) { (item->*key.Set)(style); });
            item->SetTag(section.ReadInteger("Tag", item->Tag()));
            item->SetVisible(section.ReadBool("Visible", item->GetVisible()));
        }
    }

    if (layout.HasValue("GroupCount")) {
        // Hosted controls leave their groups; the groups that still name them take them back.
        std::vector<TdxNavBarGroupControl*> detached;
        // All groups let go before the first section is read, because a layout may move a control
        // from one group to another. Were group B read while group A still held the control, the
        // check further down would refuse it to B.
        for (Integer i = 0; i < FGroups->Count(); ++i) {
            TdxNavBarGroup* group = FGroups->Items(i);
            if (group->GetUseControl() && group->GetControl() != nullptr) {
                detached.push_back(group->GetControl());
                group->DetachControl();
            }
        }
        const Integer count = ReadCount(layout, "GroupCount", FGroups->Count(), FGroups->Count() + sectionCount);
        std::vector<TdxNavBarItem*> linked;
        TItemFinder finder(FGroups.get());
        TNumberedName groupSection("Group");
        TNumberedName linkKey("Link", "ItemIndex");
        for (Integer i = 0; i < count; ++i) {
            TIniSectionReader section(store, groupSection(i));
            TdxNavBarGroup* group = finder.FindOrAdd(section);
            group->SetCaption(section.ReadString("Caption", group->GetCaption()));
            group->SetExpanded(section.ReadBool("Expanded", group->GetExpanded()));
            group->SetHint(section.ReadString("Hint", group->GetHint()));
            group->SetLargeImageIndex(section.ReadInteger("LargeImageIndex", group->GetLargeImageIndex()));
            group->SetLinksUseSmallImages(
                section.ReadBool("LinksUseSmallImages", group->GetLinksUseSmallImages()));
            // Needs the items in their loaded state, since each link is stored as an index into
            // them. The selected and top link indexes are read later because they point into the
            // links set here, and SetLinkedItems clears the selection.
            ReadLinkedItems(section, linkKey, FItems.get(), linked);
            group->SetLinkedItems(linked);
            group->SetSelectedLinkIndex(section.ReadInteger("SelectedLinkIndex", group->GetSelectedLinkIndex()));
            group->SetShowAsIconView(section.ReadBool("ShowAsIconView", group->GetShowAsIconView()));
            group->SetShowExpandButton(section.ReadBool("ShowExpandButton", group->GetShowExpandButton()));
            group->SetSmallImageIndex(section.ReadInteger("SmallImageIndex", group->GetSmallImageIndex()));
            if (styleRefs)
                for (const GroupStyleKey& key : kGroupStyleKeys)
                    ReadStyleReference(section, key.Key, FStyles.get(),
                                       [&](TdxNavBarStyleItem* style) { group->SetStyleAt(key.Slot, style); });
            group->SetTag(section.ReadInteger("Tag", group->Tag()));
            group->SetTopVisibleLinkIndex(
                section.ReadInteger("TopVisibleLinkIndex", group->GetTopVisibleLinkIndex()));
            group->SetUseSmallImages(section.ReadBool("UseSmallImages", group->GetUseSmallImages()));
            group->SetVisible(section.ReadBool("Visible", group->GetVisible()));
            if (section.ReadBool("UseControl", false)) {
                TComponent* owner = group->Owner();
                // Searched in the group's owner, so a control belonging to another owner is not
                // found. The cast turns a component of some other class into null, and the group
                // then gets no control.
                TComponent* named =
                    owner != nullptr ? owner->FindComponent(section.ReadString("ControlName", "")) : nullptr;
                auto* control = dynamic_cast<TdxNavBarGroupControl*>(named);
                // Only a control no other group holds: two groups never share one.
                if (control != nullptr && (control->GetGroup() == nullptr || control->GetGroup() == group)) {
                    group->AttachControl(control);
                    // The control settings are applied after confirming that the group really
                    // holds the control.
                    if (group->GetControl() == control) {
                        group->SetUseControl(true);
                        group->SetShowControl(section.ReadBool("ShowControl", group->GetShowControl()));
                    }
                }
            }
            // Moves the group to its section's position. With groups A, B, C and a store listing B
            // then A, B goes to 0 and A to 1, leaving C, which the store does not name, at the
            // end.
            group->SetIndex(i);
        }
        // A control that no group took back would be left without a place in the bar, so it is
        // freed here. One attached again has a group and survives.
        for (TdxNavBarGroupControl* control : detached)
            if (control->GetGroup() == nullptr)
                delete control;
    }

    // Read after the groups have reached their final positions, because the index refers to the
    // stored order. With four groups, 0 to 3 is applied; -1 or 4 leaves the active group alone.
    const Integer active = layout.ReadInteger("ActiveGroup", GetActiveGroupIndex());
    if (active >= 0 && active < FGroups->Count())
        SetActiveGroupIndex(active);
    SetNavigationPaneMaxVisibleGroups(
        layout.ReadInteger("NavigationPaneMaxVisibleGroups", FNavigationPaneMaxVisibleGroups));
    // The bar's own style references sit in the Layout section, so they are read through the
    // layout reader.
    if (styleRefs)
        for (const BarStyleKey& key : kBarStyleKeys)
            ReadStyleReference(layout, key.Key, FStyles.get(),
                               [&](TdxNavBarStyleItem* style) { SetBarStyle(key.Slot, style); });
}
