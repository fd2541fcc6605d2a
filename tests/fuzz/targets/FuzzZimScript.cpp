// The image script: the input runs as a script on a fresh picture, with a small archive of
// image items as its file source, the alpha switch on, and a text renderer whose info set
// holds texts with layout keys (ordinary ones, every key at the ends of the 32-bit range,
// an image in place of the text, scale-to-fit with the smallest step) and a system font.
// The seeds in corpus/zim_script hold every command line; the picture limits keep each
// run's memory bounded.
#include "data/CZorInfo.h"
#include "framework/CZorText.h"
#include "game/puzzles/zim/ZimScript.h"
#include "lib/ImageKit/CKitImage.h"
#include "orv32/libs/DDrawMgr/CDirectSurfCustomImageDecoderBase.h"
#include "rez/CRezMgr.h"
#include "rez/CZorRezWrapRezMgr.h"
#include "tests/game/puzzles/ZimTestArchive.h"
#include "tools/rezpack/CRezWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
const char kInfo[] =
    "[font]\nname=Sans\nfile=DejaVuSans.ttf\nsystem=true\ndefault=true\n"
    "[text_defaults]\nscale_font_to_fit_rect_enabled=true\nscale_font_to_fit_rect_min_font_size=320\n"
    "[text]\nid=PLAIN\nval=Plain text\nscale_font_to_fit_rect_enabled=false\n"
    "[text]\nid=LINES\nval=A longer text that wraps over the lines of a narrow box\n"
    "[text]\nid=KEYS\nval=Every key\nxmin_abs=4\nxmin_rel=-2\nymin_rel=1\nxmax_rel=3\nymax_abs=9\n"
    "font_name=No Such Font\nfont_size_x=500\nfont_size_y=700\nfont_color_red=300\nfont_opacity=200\n"
    "font_shadow_x=1\nfont_shadow_y=-1\nfont_shadow_opacity=90\nline_spacing=3\nhoriz_center=right\n"
    "vert_center=top\nword_wrap=false\ndisable_anti_aliasing=true\nspacing_adj=32\n"
    "scale_font_to_fit_rect_top_border=64\nscale_font_to_fit_rect_right_border=-128\n"
    "[text]\nid=EXTREME\nval=At the ends of the range\nxmin_abs=-2147483648\nxmin_rel=-2147483648\n"
    "ymin_abs=2147483647\nxmax_abs=2147483647\nxmax_rel=2147483647\nymax_abs=-2147483648\n"
    "font_size_x=2147483647\nfont_size_y=-2147483648\nfont_shadow_x=-2147483648\nfont_shadow_y=2147483647\n"
    "line_spacing=2147483647\nspacing_adj=-2147483648\nscale_font_to_fit_rect_increment=1\n"
    "scale_font_to_fit_rect_min_font_size=-2147483648\nscale_font_to_fit_rect_bottom_border=2147483647\n"
    "[text]\nid=FIT\nval=Fitted until it fits\nscale_font_to_fit_rect_increment=1\n"
    "scale_font_to_fit_rect_min_font_size=1\nscale_font_to_fit_rect_left_border=-2147483648\n"
    "[text]\nid=NOSTEP\nval=x\nscale_font_to_fit_rect_increment=0\nscale_font_to_fit_rect_min_font_size=0\n"
    "[text]\nid=IMAGE\nval=Not drawn\nimage=ZIM/GRID.PNG\nimage_adj_x=-2147483648\nimage_adj_y=7\n"
    "[text]\nid=PICTURE\nval=x\nimage=ZIM/PAT.PNG\nhoriz_center=RIGHT\nvert_center=BOTTOM\n"
    "[text]\nid=NOFILE\nval=x\nimage=ZIM/NONE.PNG\n";

// The renderer over the info set above, made once.
struct Texts
{
    std::vector<BYTE> bytes;
    CRezMgr mgr;
    CZorRezWrapRezMgr rez{&mgr};
    CZorInfo info;
    CZorText text;
    Texts()
    {
        CRezWriter writer;
        std::string strError;
        writer.AddFile("INFO", "TEXTS.ZIF", kInfo, sizeof(kInfo) - 1);
        writer.Write(bytes, strError);
        mgr.OpenFromMemory(bytes.data(), (DWORD)bytes.size());
        info.Load("INFO/TEXTS.ZIF", &rez);
        text.Init(&info, nullptr, CZorText::kHostFontFolder, true);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static zimtest::Archive s_archive;
    static Texts s_texts;
    if (nSize > 0xFFFFFFFFu)
        return 0;
    g_bPngAlpha = true;
    CKitImage image;
    ZimRunScript(&s_archive.rez, pData, (DWORD)nSize, &image, 7, 24, &s_texts.text);
    return 0;
}
