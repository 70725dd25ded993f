#pragma once

#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item_kinds.h"

#include <memory>

class TChangeLink;
class TCustomImageList;

// A string combo whose strings each carry an image of Images. String i keeps its image index in
// its object slot as index + 1 (nil: no image). The indexes travel in form descriptions as the
// list "ImageIndexes", one value per string.
class TdxBarImageCombo : public TdxBarCustomCombo
{
    DECLARE_CLASS(TdxBarImageCombo, TdxBarCustomCombo)

public:
    explicit TdxBarImageCombo(TComponent* owner);
    ~TdxBarImageCombo() override;

    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* value);
    bool GetShowText() const { return FShowText; }
    void SetShowText(bool value);
    Integer GetItemImageIndex(Integer index) const;
    void SetItemImageIndex(Integer index, Integer imageIndex);
    // Every control of the item lays its bar window out again.
    virtual void ImagesChanged();

    void DrawItem(TCanvas* canvas, Integer index, const TRect& r, TOwnerDrawState state) override;
    Integer MeasureItem(TCanvas* canvas, Integer index) override;
    Integer MeasureItemWidth(TCanvas* canvas, Integer index) override;
    bool DrawsShownEntry() const override { return FImages != nullptr; }
    // Without an OnClick handler the "Select item" dialog picks the entry.
    void Click() override;
    // The dialog's layout for a "0" of charWidth x charHeight, rows of rowHeight and a list
    // client width: list, OK and Cancel rectangles and the client size.
    struct DialogLayout
    {
        TRect List, OkButton, CancelButton;
        int ClientWidth = 0, ClientHeight = 0;
    };
    DialogLayout CalcDialogLayout(int charWidth, int charHeight, int rowHeight, int listWidth) const;
    // Whether the shown entry's editor has the focus (an image index without image keeps its box).
    bool EditorFocused() const;

protected:
    void DefineProperties(TFiler& filer) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void ReadImageIndexes(TReader& reader);
    void WriteImageIndexes(TWriter& writer);
    bool ShowSelectDialog();

    TCustomImageList* FImages = nullptr;  // link; a component of the form
    std::unique_ptr<TChangeLink> FImageChangeLink;
    bool FShowText = true;
};

class TdxBarImageComboControl : public TdxBarComboControl
{
    DECLARE_CLASS(TdxBarImageComboControl, TdxBarComboControl)

public:
    explicit TdxBarImageComboControl(TdxBarItemLink* link) : TdxBarComboControl(link) {}

    TdxBarImageCombo* GetImageCombo() const;
    virtual void ImagesChanged();
    int GetHeight() override;
};
