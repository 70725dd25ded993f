#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"
#include "platform/web/html_images_private.h"
#include "platform/web/html_limits.h"
#include "platform/web/html_view.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <litehtml/litehtml.h>

class TCanvas;

// The default style sheet: what an element looks like before the page's own styles.
extern const char* const kHtmlMasterCss;
// Rules applied after the page's own styles, where the layout engine would otherwise take a
// page's style further than CSS lets it go.
extern const char* const kHtmlCorrectionsCss;

// litehtml's window onto the platform: fonts from platform/gdi, pictures through the TPicture
// registry, drawing on any DC. Coordinates arrive in page pixels (96 per inch); a drawing scale
// other than 1 (printing) multiplies them, and fonts are made again at the scaled size so text
// keeps the layout's shape at the printer's resolution.
class HtmlContainer : public litehtml::document_container
{
public:
    explicit HtmlContainer(const HtmlLimits& limits);
    ~HtmlContainer();

    // Between these two the container draws on dc. Not nested.
    void BeginDraw(HDC dc, double scale);
    void EndDraw();

    // A new page: its address, and no style sheet imported yet.
    void SetBaseAddress(const AnsiString& address)
    {
        FBaseAddress = address;
        FImportedSheets.clear();
    }
    void SetViewport(int width, int height);
    // True while the mouse is over something litehtml marks with a hand cursor (a link).
    bool IsPointerCursor() const { return FCursor == "pointer"; }
    const AnsiString& GetCaption() const { return FCaption; }
    // The link the last button release clicked ("" for none), taken once: navigation must wait
    // until litehtml has returned, since it replaces the document litehtml is working in.
    HtmlLinkClick TakeClickedLink();
    void ForgetPictures() { FImages.Clear(); }

    // litehtml::document_container
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr font) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                    bool redrawOnReady) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                        litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                      const litehtml::position& drawPos, bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* baseUrl) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                    litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius, bool validX,
                  bool validY) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element>
    create_element(const litehtml::tchar_t* tagName, const litehtml::string_map& attributes,
                   const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    struct Font;

    Font* FontOf(litehtml::uint_ptr handle) const;
    HFONT DrawingFont(Font& font);
    TGraphic* Picture(const litehtml::tchar_t* src, const litehtml::tchar_t* baseUrl);
    int Scaled(int value) const;
    TRect ScaledRect(int x, int y, int width, int height) const;
    void Fill(HDC dc, const TRect& rect, litehtml::web_color color);
    // The page rectangle of the DC's current clip: nothing outside it needs drawing.
    TRect VisiblePageRect(HDC dc) const;
    void DrawPicture(HDC dc, TGraphic* picture, const litehtml::background_paint& bg);
    const std::string& ToCp1251(const char* utf8);

    HtmlLimits FLimits;
    HtmlImages FImages;
    HDC FMeasureDC = nullptr;
    HDC FDrawDC = nullptr;
    double FScale = 1.0;
    std::unique_ptr<TCanvas> FCanvas; // draws pictures on FDrawDC
    std::vector<std::unique_ptr<Font>> FFonts;
    int FViewportWidth = 0;
    int FViewportHeight = 0;
    AnsiString FBaseAddress;
    std::set<AnsiString> FImportedSheets; // of the page shown, by address
    AnsiString FCaption;
    std::string FCursor;
    HtmlLinkClick FClickedLink;
    std::string FScratch; // reused for every text conversion
};
