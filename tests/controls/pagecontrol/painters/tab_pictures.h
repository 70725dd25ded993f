/*
 * Draws small tab pictures with plain canvas calls, so tests get image lists without loading
 * files. Each picture is painted over a magenta square and added with magenta as its mask, which
 * leaves the surroundings transparent. Two fillers build whole lists in a fixed order, and a
 * picture's place in that order is the index the pages use, so both expect an empty list.
 */
#pragma once

#include "platform/forms/bitmap.h"
#include "platform/forms/image_list.h"

#include <vector>

// 16 x 16 tab pictures drawn in code on a magenta mask colour.
enum class TabPicture
{
    Folder,
    Globe,
    Book,
    Info,
    Magnifier,
    Star,
    Clock
};

// Expects a 16 x 16 canvas already filled with the mask colour, and leaves its own pen and brush
// colours set. None of its colours may be clFuchsia, or those pixels would turn transparent.
inline void DrawTabPicture(TCanvas* c, TabPicture picture)
{
    switch (picture) {
    case TabPicture::Folder: {
        c->GetPen()->SetColor(TColor(0x1878B0));
        c->GetBrush()->SetColor(TColor(0x4AC8F0));
        const std::vector<TPoint> shape{{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}};
        c->Polygon(shape);
        c->GetPen()->SetColor(TColor(0x90E8FF));
        c->MoveTo(2, 7);
        // LineTo does not paint its end point, so the line covers x 2 to 13 and leaves the outline
        // at 14 intact.
        c->LineTo(14, 7);
        break;
    }
    case TabPicture::Globe:
        c->GetPen()->SetColor(TColor(0x804010));
        c->GetBrush()->SetColor(TColor(0xE0A040));
        // Right and bottom are exclusive: the circle covers 1 to 14 and keeps a one-pixel border
        // of mask colour.
        c->Ellipse(1, 1, 15, 15);
        c->GetPen()->SetColor(TColor(0x40A040));
        c->GetBrush()->SetColor(TColor(0x40B050));
        c->Ellipse(4, 4, 9, 9);
        c->Ellipse(8, 8, 12, 12);
        break;
    case TabPicture::Book:
        c->GetPen()->SetColor(TColor(0x20206A));
        c->GetBrush()->SetColor(TColor(0x3030C0));
        c->Rectangle(3, 1, 13, 15);
        c->GetBrush()->SetColor(clWhite);
        c->GetPen()->SetColor(clWhite);
        c->Rectangle(5, 3, 11, 6);
        break;
    case TabPicture::Info:
        c->GetPen()->SetColor(TColor(0x904000));
        c->GetBrush()->SetColor(TColor(0xE08020));
        c->Ellipse(1, 1, 15, 15);
        c->GetPen()->SetColor(clWhite);
        c->GetBrush()->SetColor(clWhite);
        c->Rectangle(7, 3, 9, 5);
        // The stem starts at row 6 and the dot above ends at row 4, so row 5 stays blue between
        // them.
        c->Rectangle(7, 6, 9, 12);
        break;
    case TabPicture::Magnifier:
        c->GetPen()->SetColor(TColor(0x404040));
        c->GetBrush()->SetColor(TColor(0xFFF0D0));
        c->Ellipse(1, 1, 10, 10);
        c->GetPen()->SetColor(TColor(0x205080));
        // Two lines one pixel apart make the handle thicker.
        for (int i = 0; i < 2; ++i) {
            c->MoveTo(8 + i, 9);
            c->LineTo(14 + i, 15);
        }
        break;
    case TabPicture::Star: {
        c->GetPen()->SetColor(TColor(0x0080C0));
        c->GetBrush()->SetColor(TColor(0x00C8FF));
        const std::vector<TPoint> star{{8, 1}, {10, 6}, {15, 6}, {11, 9}, {13, 14}, {8, 11}, {3, 14}, {5, 9}, {1, 6}, {6, 6}};
        c->Polygon(star);
        break;
    }
    case TabPicture::Clock:
        c->GetPen()->SetColor(TColor(0x404040));
        c->GetBrush()->SetColor(clWhite);
        c->Ellipse(1, 1, 15, 15);
        c->MoveTo(8, 3);
        c->LineTo(8, 8);
        // The second hand continues from 8, 8, where the first one ended.
        c->LineTo(12, 8);
        break;
    }
}

inline void AddTabPicture(TCustomImageList& images, TabPicture picture)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(16, 16);
    TCanvas* c = bitmap.GetCanvas();
    c->GetBrush()->SetColor(clFuchsia);
    c->FillRect({0, 0, 16, 16});
    DrawTabPicture(c, picture);
    images.AddMasked(&bitmap, clFuchsia);
}

// The condition pages' pictures: 1 the map's globe, 2 the rubricator's book, 3 the about page's
// information sign.
inline void AddConditionPictures(TCustomImageList& images)
{
    images.SetSize(16, 16);
    // The order gives the indexes: folder 0, globe 1, book 2, information sign 3.
    for (TabPicture picture : {TabPicture::Folder, TabPicture::Globe, TabPicture::Book, TabPicture::Info})
        AddTabPicture(images, picture);
}

// The program's small pictures as the results pages index them: 43 the found list's magnifier,
// 55 the favourites' star; the others are folders.
inline void AddSmallPictures(TCustomImageList& images)
{
    images.SetSize(16, 16);
    // The list needs 56 entries for index 55 to exist; the folders fill the places between.
    for (int i = 0; i < 56; ++i)
        AddTabPicture(images, i == 43 ? TabPicture::Magnifier : i == 55 ? TabPicture::Star : TabPicture::Folder);
}
