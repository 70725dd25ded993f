#pragma once

#include "report/report_view.h"

#include <memory>

class TGraphic;
class TPicture;

inline constexpr Word flPictureCenter = 0x02;
inline constexpr Word flPictureKeepAspect = 0x04;

// Blob types: the graphic class a picture loaded from a data field gets.
inline constexpr Byte btBMP = 0;
inline constexpr Byte btJPG = 1;
inline constexpr Byte btICO = 2;
inline constexpr Byte btWMF = 3;

// Graphic kinds of a picture record. Kinds 0 to 3 are the classic ones; a picture of any other
// registered class (JPEG, PNG, GIF) is written as kind 4 with the file extension its class is
// registered under, so that it survives a save and reload.
inline constexpr Byte gkNone = 0;
inline constexpr Byte gkBitmap = 1;
inline constexpr Byte gkMetafile = 2;
inline constexpr Byte gkIcon = 3;
inline constexpr Byte gkRegistered = 4;

class TfrPictureView : public TfrView
{
public:
    TfrPictureView();
    ~TfrPictureView() override;

    void SetProperty(const AnsiString& name, const Variant& value) override;
    Variant GetProperty(const AnsiString& name) override;
    Variant CallMethod(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3) override;
    void ListProperties(std::vector<TfrPropRec>& list) override;
    void Draw(TCanvas* canvas) override;
    void LoadFromField(ReportTable& table, Integer field) override;
    void LoadFromStream(ReportReader& stream) override;
    void SaveToStream(ReportWriter& stream) override;

    TPicture* Picture() const { return FPicture.get(); }
    Byte BlobType = btBMP;

private:
    std::unique_ptr<TPicture> FPicture;
};

// A graphic of the class registered for a file extension, loaded from bytes; nullptr when no
// class is registered for it or the bytes are not such a picture.
std::unique_ptr<TGraphic> LoadGraphicOfExtension(std::string_view extension, std::span<const std::uint8_t> bytes);
