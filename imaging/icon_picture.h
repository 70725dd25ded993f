#pragma once

#include "imaging/animated_cursor.h"
#include "platform/classes/persistent.h"
#include "platform/forms/colors.h"
#include "platform/forms/icon.h"
#include "platform/rtl/delegate.h"

#include <memory>
#include <vector>

class TBitmap;
class TStream;

// A list of icons that form descriptions can store (property "Icons"). Every icon's change
// notification points at the list, so changing an icon fires the list's OnChange.
class TIconList : public TPersistent
{
    DECLARE_CLASS(TIconList, TPersistent)

public:
    TIconList() = default;
    ~TIconList() override;

    void Assign(TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

    virtual void Changed();
    // nullptr for an empty entry.
    virtual TIcon* IconAt(Integer index) const;
    virtual Integer IconCount() const { return Integer(FIcons.size()); }
    // An index equal to the count appends.
    virtual void PutIcon(Integer index, TIcon* icon);
    virtual Integer AddCopy(TIcon* icon);
    virtual Integer AddResourceIcon(HINSTANCE module, const char* name);
    virtual void ClearAll();
    virtual void DeleteAt(Integer index);
    virtual void SwapEntries(Integer index1, Integer index2);
    virtual Integer IndexOfIcon(TIcon* icon) const;
    virtual void InsertCopy(Integer index, TIcon* icon);
    virtual void InsertResourceIcon(Integer index, HINSTANCE module, const char* name);
    // The icon list stream: a 32-bit count, then per entry a 32-bit size and an icon file (0: empty).
    virtual void ReadIcons(TStream& stream);
    virtual void MoveEntry(Integer from, Integer to);
    virtual void WriteIcons(TStream& stream) const;

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    TNotifyEvent OnChange;

private:
    void Hook(TIcon* icon);
    void IconChanged(TObject* sender);
    void CheckIndex(Integer index, Integer limit) const;

    std::vector<std::unique_ptr<TIcon>> FIcons; // an entry may be empty (nullptr)
    int FUpdateCount = 0;
};

// One step of an animated cursor: its own icon, where it came from, its hot spot and timing.
class TIconFrame : public TPersistent
{
    DECLARE_CLASS(TIconFrame, TPersistent)

public:
    TIconFrame();
    ~TIconFrame() override;
    void Assign(TPersistent* source) override;

    TIcon* Icon() const { return FIcon.get(); }
    bool IsIcon = false;
    std::array<char, 4> ChunkId{};
    std::uint32_t ChunkSize = 0;
    TPoint HotSpot{};
    std::uint32_t Jiffies = 0;
    std::int32_t Sequence = -1;

private:
    friend class TAnimatedCursorImage;
    std::unique_ptr<TIcon> FIcon;
};

// An animated cursor file read into steps, handed on as icons, a strip bitmap or an icon list.
class TAnimatedCursorImage : public TPersistent
{
    DECLARE_CLASS(TAnimatedCursorImage, TPersistent)

public:
    TAnimatedCursorImage() = default;
    ~TAnimatedCursorImage() override;

    void Assign(TPersistent* source) override;
    void ClearAll();
    // Reads everything from the stream's position; malformed data raises EReadError.
    void LoadFromStream(TStream& stream);
    void LoadFromFile(const AnsiString& fileName);
    // Writing animated cursors is not offered: shows "Function not yet implemented" and aborts.
    void SaveToStream(TStream& stream);
    // The steps side by side (or stacked) on a bitmap filled with backColour.
    void PaintStrip(TBitmap& destination, TColor backColour, bool vertical, bool reduceColours) const;
    // A cursor handle of one step for the window manager's cursor table (the caller destroys it);
    // nullptr for an index out of range.
    HCURSOR CreateStepCursor(Integer index) const;

    Integer StepCount() const { return Integer(FSteps.size()); }
    TIconFrame* Step(Integer index) const { return FSteps.at(std::size_t(index)).get(); }
    const AniHeader& Header() const { return FHeader; }
    const AnsiString& Title() const { return FTitle; }
    const AnsiString& Author() const { return FAuthor; }
    std::uint16_t MaxColours() const { return FMaxColours; }

protected:
    void AssignTo(TPersistent* dest) override;

private:
    void TakeFromEngine(const AnimatedCursor& cursor);

    AniHeader FHeader;
    AnsiString FTitle;
    AnsiString FAuthor;
    std::vector<std::unique_ptr<TIconFrame>> FSteps;
    std::uint16_t FMaxColours = 0;
};

// The icon clipboard format: an icon picture that travels as its icon file under "Morvex Icon".
class TClipboardIcon : public TIcon
{
    DECLARE_CLASS(TClipboardIcon, TIcon)

public:
    void LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette) override;
    void SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette) override;
};

// The number of "Morvex Icon" (0 before InitializeImaging).
UINT IconClipboardFormat();
void RegisterIconClipboardFormat();
void UnregisterIconClipboardFormat();
