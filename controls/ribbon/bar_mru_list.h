#pragma once

#include "controls/bars/bar_sub_items.h"

// The width the display text of a recently used entry may take, in pixels of the screen font.
inline constexpr int kMRUDisplayWidth = 300;

// Shortens a path to width pixels of the screen's default font with an ellipsis inside the path,
// however long the path is.
AnsiString ShortenMRUPath(const AnsiString& text, int width = kMRUDisplayWidth);

// A list of recently used strings (typically file names) shortened with an ellipsis in the middle
// of the path. MaxItemCount trims the list from its end (0: no limit); a clicked entry may leave
// the list.
class TdxBarMRUListItem : public TdxBarListItem
{
    DECLARE_CLASS(TdxBarMRUListItem, TdxBarListItem)

public:
    explicit TdxBarMRUListItem(TComponent* owner) : TdxBarListItem(owner) {}

    Integer GetMaxItemCount() const { return FMaxItemCount; }
    void SetMaxItemCount(Integer value);
    bool RemoveItemOnClick = false;

    // Deletes the string equal to text or, for an empty text, the first string holding object.
    void RemoveItem(const AnsiString& text, TObject* object);

    void GetDisplayText(const AnsiString& text, AnsiString& displayText) override;
    void Click() override;
    void OpeningClick() override;

private:
    Integer FMaxItemCount = 5;
    bool FOpening = false;
};
