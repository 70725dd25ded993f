#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"
#include "report/report_fwd.h"

#include <memory>
#include <string_view>
#include <vector>

class TCanvas;

// Object kind codes; each heads an object record.
inline constexpr Byte gtMemo = 0;
inline constexpr Byte gtPicture = 1;
inline constexpr Byte gtBand = 2;
inline constexpr Byte gtSubReport = 3;
inline constexpr Byte gtLine = 4;
inline constexpr Byte gtAddIn = 10;

// Frame line bits of FrameTyp.
inline constexpr Word frRight = 0x01;
inline constexpr Word frBottom = 0x02;
inline constexpr Word frLeft = 0x04;
inline constexpr Word frTop = 0x08;

// The object record version written: 2.0, and 2.1 for band objects (which add Master).
inline constexpr Byte kRecordVersionMajor = 2;
inline constexpr Byte kBandRecordVersionMinor = 1;

inline constexpr Word flStretched = 0x01;
inline constexpr Word flNotify = 0x8000;  // the object is told of every printed text object
inline constexpr Integer kNoFill = 0x1FFFFFFF;
inline constexpr Byte psDouble = 5;

enum TfrBandAlign : Byte
{
    baNone,
    baLeft,
    baRight,
    baCenter,
    baWidth,
    baBottom,
    baTop,
    baRest
};

// Property kind bits (carried for editing tools; the engine only looks names up).
inline constexpr Word frdtString = 0x01;
inline constexpr Word frdtInteger = 0x02;
inline constexpr Word frdtFloat = 0x04;
inline constexpr Word frdtBoolean = 0x08;
inline constexpr Word frdtColor = 0x10;
inline constexpr Word frdtEnum = 0x20;
inline constexpr Word frdtHasEditor = 0x40;
inline constexpr Word frdtSize = 0x80;
inline constexpr Word frdtOneObject = 0x100;

struct TfrPropRec
{
    AnsiString Name;
    Word Kind = 0;
    std::vector<AnsiString> EnumNames;
    std::vector<Integer> EnumValues;
};

// The root of report objects and pages: properties and methods by name, for expressions and
// scripts. Only names in the property list can be reached by name.
class TfrObject
{
public:
    virtual ~TfrObject() = default;

    virtual void SetProperty(const AnsiString& name, const Variant& value);
    virtual Variant GetProperty(const AnsiString& name);
    virtual Variant CallMethod(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3);
    virtual void ListProperties(std::vector<TfrPropRec>& list) = 0;

    // The property record of that name (ignoring case), or nullptr; the list is built first when
    // it is empty.
    const TfrPropRec* FindProperty(std::string_view name);

protected:
    std::vector<TfrPropRec> FProps;
};

// A report object of a template page: geometry, frame, fill, text, script, and its record.
class TfrView : public TfrObject
{
public:
    TfrView();
    ~TfrView() override;

    void SetProperty(const AnsiString& name, const Variant& value) override;
    Variant GetProperty(const AnsiString& name) override;
    Variant CallMethod(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3) override;
    void ListProperties(std::vector<TfrPropRec>& list) override;

    virtual void DrawBackground();
    virtual void DrawFrame();
    virtual void LoadFromField(ReportTable& table, Integer field);
    virtual void ScaleGeometry();
    virtual void RestoreGeometry();
    virtual void Draw(TCanvas* canvas) = 0;
    virtual void Print(ReportWriter& stream);
    // Hands the object to the export filter in use (its object operation); text objects and
    // check boxes also hand over their text lines.
    virtual void Export();
    virtual void LoadFromStream(ReportReader& stream);
    virtual void SaveToStream(ReportWriter& stream);
    // Runs once the whole template is read.
    virtual void AfterLoad() {}

    bool IsStretcheable() const { return FStretcheable; }
    void SetBounds(Integer left, Integer top, Integer width, Integer height);
    // Gives the object the first free name of its base name and 1 .. 10000 among the report's
    // objects; when every one is taken the kind's base name and the object id make one, so a
    // name is never left empty.
    void MakeUniqueName();
    // Replaces every [expression] of text by its value's text, without expanding inserted text.
    AnsiString ExpandText(std::string_view text);
    // Writes the kind byte, the class name of an add-in, and the record in prepared form.
    void WriteObjectHeader(ReportWriter& stream) const;
    // The class name that follows the kind byte of an add-in object.
    virtual AnsiString AddInClassName() const { return {}; }
    // Sets the canvas, makes this the current object and applies BandAlign.
    void PrepareDraw(TCanvas* canvas);
    // Runs the compiled script (page preparation compiles Script into CompiledScript).
    void RunScript();

    // Fields, as stored and named by properties.
    TfrBand* Parent = nullptr;  // link: the run-time band the object prints in
    AnsiString BaseName = "View";
    TCanvas* Canvas = nullptr;  // link: the canvas of the current drawing
    TRect DRect;
    TStringList Memo1;  // the expanded text; what prepared pages keep
    ReportTable* BoundTable = nullptr;  // link: set by page preparation for a field reference
    Integer BoundField = -1;
    Integer OriginalHeight = 0;
    bool IsPrepared = false;
    AnsiString Name;
    Byte Typ = gtAddIn;
    Byte VersionMajor = 2;
    Byte VersionMinor = 0;
    Integer ID = 0;
    bool Selected = false;
    TRect OriginalRect;
    double ScaleX = 1.0;
    double ScaleY = 1.0;
    Integer OffsetX = 0;
    Integer OffsetY = 0;
    bool IsPrinting = false;
    Integer Left = 0;
    Integer Top = 0;
    Integer Width = 0;
    Integer Height = 0;
    Word Flags = flStretched;
    Word FrameTyp = 0;
    float FrameWidth = 1.0f;
    Integer FrameColor = 0;
    Word FrameStyle = 0;
    Integer FillColor = kNoFill;
    Integer Format = 0;
    AnsiString FormatStr;
    Word Visible = 0xFFFF;
    Integer GapX = 2;
    Integer GapY = 1;
    Word Restrictions = 0;
    AnsiString Tag;
    TStringList Memo;
    TStringList Script;
    TStringList CompiledScript;
    Byte BandAlign = baNone;

protected:
    bool IsVisible() const { return Visible != 0; }
    bool HasFrameLine(Word line) const { return (FrameTyp & line) != 0; }
    // The edge of the scaled rectangle: Round(scale × (saved position + saved size) + offset).
    Integer ScaledRight() const;
    Integer ScaledBottom() const;
    void DrawFrameLine(Integer x1, Integer y1, Integer x2, Integer y2, bool vertical);
    // The page being drawn, in canvas pixels (the canvas's clip box when no page is current).
    TRect PageArea() const;
    // Places the object against its band for baBottom, baTop and baWidth of a cross band.
    void ApplyPrintAlign();
    // The steps before an object's record is written: drawing set-up, the before-print handler,
    // the script, Tag expansion and band alignment; false for an invisible object. EndPrint
    // restores Tag.
    bool BeginPrint();
    void EndPrint();
    bool FStretcheable = false;

private:
    void ApplyBandAlign();
    AnsiString FSavedTag;
    struct SavedGeometry
    {
        Integer Left, Top, Width, Height, GapX, GapY;
        float FrameWidth;
    } FSaved{};
};

// An object whose height can follow its contents (text and lines); a band splits it in parts.
class TfrStretcheable : public TfrView
{
public:
    TfrStretcheable() { FStretcheable = true; }
    virtual Integer CalcHeight() = 0;
    virtual Integer MinHeight() = 0;
    virtual Integer RemainHeight() = 0;

    Integer ActualHeight = 0;  // the height total of a split object
    Byte DrawMode = 0;         // 0 normal, 1 calculating the height, 2 printing the part that fits
};

// Creates the object of a kind code: an add-in by its class name from the add-in table; kinds 5
// to 9 create nothing. An add-in class the table lacks sets the engine's error flag, appends the
// name to the error text and raises EClassNotFound with it.
std::unique_ptr<TfrView> MakeReportObject(Byte kind, std::string_view className);

// The frame width as stored: whole widths up to 10 as themselves, every other width as
// thousandths; DecodeFrameWidth reads a stored value back (values above 10 are thousandths).
std::int32_t EncodeFrameWidth(float width);
float DecodeFrameWidth(std::int32_t stored);

// "A.B" text to an object and a property name: PAGEn.B names template page n, A an object of the
// report, else (as in Font.Name) the current object with the whole text.
struct ResolvedProperty
{
    TfrObject* Object = nullptr;
    AnsiString Property;
};
ResolvedProperty ResolveObjectProperty(const AnsiString& text);

// Runs the list methods (SETINDEXPROPERTY, GETINDEXPROPERTY, <list>.ADD, .CLEAR, .DELETE,
// .INDEXOF) on one of an object's string lists.
void CallListMethod(TStrings& list, const AnsiString& name, Variant& result, const Variant& p1, const Variant& p2,
                    const Variant& p3, std::string_view listName);
