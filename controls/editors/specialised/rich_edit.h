#pragma once

#include "controls/editors/memo.h"
#include "controls/editors/specialised/rich_edit_properties.h"
#include "controls/editors/specialised/rich_inner_edit.h"

#include <memory>

class TPopupMenu;

// The rich-text editor: a memo whose inner window is a rich edit. Its value is the document as
// rich text source (plain text with PlainText or MemoMode), Null until a value is set or the
// text changes; Lines loads and saves whole documents. Without a menu of its own it offers a
// standard context menu for undo, redo and the clipboard.
class TcxCustomRichEdit : public TcxCustomMemo
{
    DECLARE_CLASS(TcxCustomRichEdit, TcxCustomMemo)

public:
    explicit TcxCustomRichEdit(TComponent* owner);
    ~TcxCustomRichEdit() override;

    TcxCustomRichEditProperties* GetRichProperties() const;
    TcxCustomRichEditProperties* GetActiveRichProperties();
    TcxRichInnerEdit* GetRichInnerEdit() const;
    // The inner edit's lines (TcxRichEditStrings); writing assigns the given lines.
    TStrings* GetRichLines() const;
    void SetRichLines(TStrings* value);
    // The value holds the whole document, formatting and all; the lines are stored only without it.
    bool IsRichLinesStored() const { return !IsEditValueStored(); }

    void GetEditValue(Variant& value) override;
    using TcxCustomEdit::GetEditValue;
    void PrepareEditValue(const Variant& displayValue, Variant& editValue, bool focused) override;
    void PropertiesChanged(TObject* sender) override;
    void CutToClipboard() override;
    void PasteFromClipboard() override;
    void ClearSelection() override;
    void Undo() override;
    void Print(const AnsiString& caption);
    void SetParent(TWinControl* parent) override;

    // The standard context menu, made on first use.
    TPopupMenu* GetStandardPopupMenu();
    // Enables the standard menu's items for the editor's state now.
    void UpdateStandardPopupMenu(TPopupMenu* menu);
    // Page Up, Page Down, End and Home with any shift keys; the arrows without.
    static bool IsNavigationKey(Word key, TShiftState shift);
    bool IsInPropertiesChanged() const { return FInPropertiesChanged; }
    bool IsNullEditValue() const { return FIsNullEditValue; }

    // For the inner edit: its rich events, routed to the editor's own and the active properties'.
    void InnerProtectChange(TObject* sender, Integer startPos, Integer endPos, bool& allowChange);
    void InnerResizeRequest(TObject* sender, TRect rect);
    void InnerSaveClipboard(TObject* sender, Integer numObjects, Integer numChars, bool& saveClipboard);
    void InnerSelectionChange(TObject* sender);
    bool InnerCanKeyDownModifyEdit(Word key, TShiftState shift) { return CanKeyDownModifyEdit(key, shift); }
    void InnerFocusChanged() { FocusChanged(); }
    bool InnerWantTabKey() { return WantTabKey(); }
    // Paints the corner between the painted scroll bars again.
    void RepaintSizeGrip();

protected:
    TcxCustomRichEdit(TComponent* owner, const TcxCustomEditKind& kind);

    bool DoShowPopupMenu(TComponent* menu, Integer x, Integer y) override;
    bool CanFocusOnClick() override;
    void Scroll(TScrollBarKind kind, TScrollCode code, Integer& position) override;
    bool CanKeyDownModifyEdit(Word key, TShiftState shift) override;
    void DataChange(TObject* sender) override;
    void InternalSetEditValue(const Variant& value, bool validateEditValue) override;
    void SetInnerEditDisplayValue(const Variant&) override {}
    void SynchronizeDisplayValue() override {}
    void SynchronizeEditValue() override {}
    void ResetEditValue() override;
    bool NeedsDisplaySyncOnEnter() override { return false; }
    void SyncInnerEditLook() override;
    void WndProc(TMessage& message) override;

private:
    void InitializeRichEdit();
    void StandardMenuClick(TObject* sender);
    bool IsStandaloneBound();

    TPopupMenu* FStandardPopupMenu = nullptr;  // owned through the component tree
    bool FIsNullEditValue = true;
    bool FInPropertiesChanged = false;
};

// The published rich-text editor.
class TcxRichEdit : public TcxCustomRichEdit
{
    DECLARE_CLASS(TcxRichEdit, TcxCustomRichEdit)

public:
    explicit TcxRichEdit(TComponent* owner);
    TcxRichEditProperties* GetProperties() const;
    TcxRichEditProperties* GetActiveProperties();
    void SetProperties(TcxRichEditProperties* value);
};

// Registers the rich-text kind; the end unregisters it and frees the hidden edits and the library.
void InitializeRichEditUnit();
void FinalizeRichEditUnit();
