// The zoom state and everything that shows it.

#include "display/Zoom.h"

#include <cstdint>
#include <cstdio>

#include "codecs/Png.h"
#include "display/Annotations.h"
#include "display/Units.h"
#include "display/ViewState.h"
#include "engine/Geometry.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/Mapping.h"

std::string TxtDescription;

namespace {

// "ViewMinMaxText" starts with this prefix, which the 3D title leaves out.
constexpr std::size_t MinMaxPrefixLength = 14;

// Prints one number with a fixed format; the result may be of any length.
template <typename T> std::string Number(const char *format, T value)
{
    char small[64];
    const int n = std::snprintf(small, sizeof small, format, value);
    if (n < 0)
        return std::string();
    if (static_cast<std::size_t>(n) < sizeof small)
        return std::string(small, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), format, value);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

// The viewed size, " - WxHunit" in physical units or " - WxHpix" in file pixels. The file
// pixel counts are the products Zoom x view size in unsigned 32-bit arithmetic.
std::string ViewedSize()
{
    const uint32_t w = static_cast<uint32_t>(Zoom) * ViewWidth;
    const uint32_t h = static_cast<uint32_t>(Zoom) * ViewHeight;
    if (HasPhysicalUnit()) {
        const double units = UnitsPerPixel;
        return " - " + Number("%.0f", w * units) + "x" + Number("%.0f", h * units) + Unit;
    }
    return " - " + Number("%d", static_cast<int32_t>(w)) + "x"
           + Number("%d", static_cast<int32_t>(h)) + "pix";
}

}  // namespace

std::string ViewWindowTitle()
{
    return "Tessaview View " + FileName + " - 1:" + Number("%d", Zoom) + ViewedSize();
}

std::string OglWindowTitle()
{
    std::string title = "Tessaview 3D View - Elevation " + FileName;
    if (MapFile != NoMapFile)
        title += " - Mapping " + std::string(MapFileName);
    const std::string range = ViewMinMaxText.size() > MinMaxPrefixLength
                                  ? ViewMinMaxText.substr(MinMaxPrefixLength)
                                  : std::string();
    return title + ViewedSize() + " - " + range;
}

void RenewTitles()
{
    SetPanelAttribute(PnlView, ATTR_TITLE, ViewWindowTitle());
    const std::string oglTitle = OglWindowTitle();
    SetPanelAttribute(PnlOgl, ATTR_TITLE, oglTitle);

    // Whichever picture is saved next carries the 3D title and the user's description.
    const std::string description = oglTitle + "\n" + TxtDescription;
    Png_SetTextDescription(description.c_str(), 0);
}

void SetZoom(int z)
{
    Zoom = z < MinZoom ? MinZoom : (z > MaxZoom ? MaxZoom : z);
    SetCtrlVal(PnlCtrl, CTRL_ZOOM, Zoom);

    RenewTitles();

    // Both reductions give the same picture at 1:1; Resample reads Zoom x Zoom samples per pixel.
    SetMenuBarAttribute(Menu, MENU_SKIP, ATTR_DIMMED, Zoom == 1);
    SetMenuBarAttribute(Menu, MENU_RESAMPLE, ATTR_DIMMED, Zoom == 1);
    SetMenuBarAttribute(Menu, MENU_RESAMPLE, ATTR_ITEM_NAME,
                        "Resample (" + Number("%d", Zoom * Zoom) + " times slower)");

    DrawScale();
}
