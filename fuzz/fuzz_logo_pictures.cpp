// The region's pictures as the main window shows them when "logo.dat" is short or damaged: the
// input is a count n (at most 16), n pairs of a picture kind and a 32-bit offset into the picture
// file, and the rest of the bytes as "logo.dat". Organisation k (1..n) has the k-th picture. The
// found list draws every organisation with its logo in both views, each banner is put in the
// still picture or the GIF animator as the banner rotation does, every picture is drawn as the
// rubricator draws its own, and the first failure is taken as the main window tells it.
#include "stored_input.h"

#include "app/org_list_painter.h"
#include "directory/img_cache.h"
#include "directory/org_list.h"
#include "imaging/gif_picture.h"
#include "imaging/imaging_startup.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/picture.h"
#include "platform/forms/std_image.h"
#include "platform/rtl/byte_reader.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/streams.h"
#include "utilctl/gif_animator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr Integer kMaxPictures = 16;
constexpr Integer kBannerKinds[] = {kPictureLeftBanner, kPictureRightBanner, kPictureBottomBanner};

// Organisations 1..count, each with a name, as the found list shows them.
void FillOrgs(TOrgList& orgs, Integer count)
{
    for (Integer code = 1; code <= count; ++code) {
        TOrgRecord org;
        org.SetI32(org_field::Code, code);
        org.SetText(org_field::Name, org_field::NameWidth, "Организация с логотипом"_cp);
        orgs.Append(org.Bytes.data(), 1);
    }
}

void PaintFoundList(TImgCache& cache, TOrgList& orgs)
{
    OrgListSources sources;
    sources.Orgs = &orgs;
    sources.Pictures = &cache;
    OrgListPainter painter(sources);
    TBitmap bitmap;
    bitmap.SetSize(400, 120);
    TCanvas* canvas = bitmap.GetCanvas();
    for (const OrgListView view : {OrgListView::Cards, OrgListView::Table}) {
        painter.SetView(view);
        std::vector<Integer> widths(std::size_t(painter.ColumnCount()), 120);
        for (Integer row = 1; row <= orgs.GetOrgCount(); ++row) {
            const Integer height = painter.RowHeight(canvas, row, widths, kOrgListDefaultRowHeight);
            for (Integer col = 0; col < painter.ColumnCount(); ++col)
                painter.DrawCell(canvas, col, row, TRect{0, 0, 120, std::min<Integer>(height, 120)}, {});
        }
    }
}

void ShowBanners(TImgCache& cache)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 480, 120);
    auto* still = new TImage(&form);
    still->SetParent(&form);
    still->SetBounds(0, 0, 468, 60);
    auto* animated = new TRxGIFAnimator(&form);
    animated->SetParent(&form);
    animated->SetBounds(0, 60, 468, 60);
    form.Show();
    for (const Integer kind : kBannerKinds)
        for (Integer n = 0; n < cache.CountOfKind(kind); ++n) {
            TGraphic* picture = cache.GetImageByNumber(n, kind);
            if (auto* gif = dynamic_cast<TGIFImage*>(picture)) {
                animated->SetImage(gif);
                animated->SetAnimate(true);
            } else {
                still->GetPicture()->Assign(picture);
            }
            PaintWhatWasRead(form);
            animated->SetAnimate(false);
        }
}

void DrawEveryPicture(TImgCache& cache, Integer count)
{
    TBitmap bitmap;
    bitmap.SetSize(64, 64);
    for (Integer code = 1; code <= count; ++code)
        for (const Integer kind : {kPictureLogo, kPictureRubric})
            if (TGraphic* picture = cache.GetImage(code, kind))
                bitmap.GetCanvas()->StretchDraw(TRect{0, 0, 64, 64}, picture);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitializeHeadlessForms();
    static const bool imaging = (InitializeImaging(), true);
    (void)imaging;
    ByteReader input({data, size});
    TImgCache cache;
    Integer count = 0;
    try {
        count = std::min<Integer>(input.ReadU8(), kMaxPictures);
        TLinearStorage index(TPayedRecord::kSize);
        for (Integer code = 1; code <= count; ++code) {
            TPayedRecord record;
            const Integer kind = input.ReadU8();
            record.Set(code, input.ReadI32LE(), kind, "Баннер"_cp);
            index.Append(record.Bytes.data(), 1);
        }
        TMemoryStream stream;
        index.SaveRecordList(&stream);
        stream.SetPosition(0);
        cache.LoadIndex(&stream);
    } catch (const Exception&) {
        return 0; // too short to name its pictures
    }
    const std::string logo = InputFolder() + "fuzz_logo_pictures_" + std::to_string(getpid()) + ".dat";
    if (std::FILE* out = std::fopen(logo.c_str(), "wb")) {
        std::fwrite(data + input.Position(), 1, size - input.Position(), out);
        std::fclose(out);
    }
    cache.SetPictureFile(SystemPath(logo));
    TOrgList orgs;
    FillOrgs(orgs, count);
    PaintFoundList(cache, orgs);
    ShowBanners(cache);
    DrawEveryPicture(cache, count);
    (void)cache.TakeFailure();
    std::remove(logo.c_str());
    return 0;
}
