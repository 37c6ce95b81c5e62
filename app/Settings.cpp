// The settings tables and the routines that read, write and show them.

#include "app/Settings.h"

#include "app/PictureCommands.h"
#include "display/Annotations.h"
#include "display/Box.h"
#include "display/HistogramStretch.h"
#include "display/Texts.h"
#include "display/View.h"
#include "display/Zoom.h"
#include "engine/Geometry.h"
#include "geo/Grid.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/Mapping.h"
#include "view3d/OglView.h"

const char *const RegPath = "Software\\Corvanel\\Tessaview";

namespace {

// Merges the lambdas into one visitor, so std::visit calls the lambda matching the variant's
// current type. Each SettingVariable alternative needs its own lambda, or the visit does not
// compile.
template <class... F> struct Overload : F... {
    using F::operator()...;
};

// Sizes of the text buffers the values are read into, terminating zero included.
constexpr std::size_t PathNameSize = 260;
// Buffer size for the author and description texts, so a stored text can hold at most 255
// characters.
constexpr std::size_t TxtSize = 256;

// The program-wide settings in their reading order. The grid colours are shown by the Grid
// command each time it opens, the last path nowhere.
const SettingRow ProgramRows[] = {
    {"PathName", TextSetting{&PathName, PathNameSize}},
    {"TxtAuthor", TextSetting{&TxtAuthor, TxtSize}, &PnlOpt, OPT_TXT_AUTHOR},
    {"TxtDescription", TextSetting{&TxtDescription, TxtSize}, &PnlOpt, OPT_TXT_DESCRIPTION},
    {"StretchThreshold", &StretchThreshold, &PnlOpt, OPT_STRETCH_THRESHOLD},
    {"StretchIgnore", &StretchIgnore, &PnlOpt, OPT_STRETCH_IGNORE},
    {"ZBox", &ZBox, &PnlOpt, OPT_ZBOX},
    {"JpgComp", &JpgComp, &PnlOpt, OPT_JPG_COMP},
    {"PngComp", &PngComp, &PnlOpt, OPT_PNG_COMP},
    {"PngGamma", &PngGamma, &PnlOpt, OPT_PNG_GAMMA},
    {"PngResolution", &PngResolution, &PnlOpt, OPT_PNG_RESOLUTION},
    {"PngInterlace", &PngInterlace, &PnlOpt, OPT_PNG_INTERLACE},
    {"PngAlpha32", &PngAlpha32, &PnlOpt, OPT_PNG_ALPHA32},
    {"InterpolateColors", &InterpolateColors, &PnlMap, MAP_INTERPOLATE_COLORS},
    {"AutoUpdate", &AutoUpdate, &PnlOpt, OPT_AUTO_UPDATE},
    {"ScaleWidth", &ScaleWidth, &PnlOpt, OPT_SCALE_WIDTH},
    {"BoxColor", &BoxColor, &PnlOpt, OPT_BOX_COLOR},
    {"ArrowColor", &ArrowColor, &PnlOpt, OPT_ARROW_COLOR},
    {"ArrowTextColor", &ArrowTextColor, &PnlOpt, OPT_ARROW_TEXT_COLOR},
    {"ArrowTextBackground", &ArrowTextBackground, &PnlOpt, OPT_ARROW_TEXT_BACKGROUND},
    {"MissingColor", &MissingColor, &PnlMap, MAP_MISSING_COLOR},
    {"GridColor", &GridColor},
    {"GridBcgColor", &GridBcgColor},
};

}  // namespace

// Rows are read strictly in table order. A later row can therefore overwrite what an earlier row's
// commit callback set, which is how Width, Height and Skip override the size-list pick in the file
// description.
void ReadSettings(const RegKeyPath &key, std::span<const SettingRow> rows)
{
    for (const SettingRow &row : rows) {
        std::visit(
            Overload{
                [&](int *v) { WT_RegReadULong(HKEY_CURRENT_USER, key, row.name, v, 1); },
                [&](uint32_t *v) { WT_RegReadULong(HKEY_CURRENT_USER, key, row.name, v, 1); },
                [&](float *v) { WT_RegReadULong(HKEY_CURRENT_USER, key, row.name, v, 1); },
                [&](double *v) {
                    WT_RegReadBinary(HKEY_CURRENT_USER, key, row.name, v, sizeof *v);
                },
                [&](TextSetting t) {
                    WT_RegReadString(HKEY_CURRENT_USER, key, row.name, *t.text, t.size);
                },
            },
            row.variable);
        // The commit needs both a callback and a panel. The single row is shown first through a
        // one-element span, so the callback reads the value just loaded from the store rather than
        // the control's old contents.
        if (row.commit && row.panel) {
            ShowSettings({&row, 1});
            row.commit(*row.panel, row.control, EVENT_COMMIT, nullptr, 0, 0);
        }
    }
}

// Each variable type is written in the same stored form ReadSettings reads it back in: a DWORD, 8
// binary bytes, or a text.
void WriteSettings(const RegKeyPath &key, std::span<const SettingRow> rows)
{
    for (const SettingRow &row : rows) {
        std::visit(
            Overload{
                [&](int *v) { WT_RegWriteULong(HKEY_CURRENT_USER, key, row.name, *v, 1); },
                [&](uint32_t *v) { WT_RegWriteULong(HKEY_CURRENT_USER, key, row.name, *v, 1); },
                [&](float *v) { WT_RegWriteULong(HKEY_CURRENT_USER, key, row.name, *v, 1); },
                [&](double *v) {
                    WT_RegWriteBinary(HKEY_CURRENT_USER, key, row.name, v, sizeof *v);
                },
                [&](TextSetting t) {
                    WT_RegWriteString(HKEY_CURRENT_USER, key, row.name, *t.text);
                },
            },
            row.variable);
    }
}

// Rows without a panel, such as PathName and the grid colours, are skipped.
void ShowSettings(std::span<const SettingRow> rows)
{
    for (const SettingRow &row : rows) {
        if (!row.panel)
            continue;
        const int panel = *row.panel;
        std::visit(Overload{
                       [&](int *v) { SetCtrlVal(panel, row.control, *v); },
                       [&](uint32_t *v) { SetCtrlVal(panel, row.control, *v); },
                       [&](float *v) { SetCtrlVal(panel, row.control, static_cast<double>(*v)); },
                       [&](double *v) { SetCtrlVal(panel, row.control, *v); },
                       [&](TextSetting t) { SetCtrlVal(panel, row.control, *t.text); },
                   },
                   row.variable);
    }
}

// A float goes through a double initialised from the current value and is stored back only when
// GetCtrlVal succeeds. A text is taken only when the control really returns text; it is cut to
// size - 1 characters, so 256 gives 255, and a size of 0 gives 0.
void TakeSettings(std::span<const SettingRow> rows)
{
    for (const SettingRow &row : rows) {
        if (!row.panel)
            continue;
        const int panel = *row.panel;
        std::visit(Overload{
                       [&](int *v) { GetCtrlVal(panel, row.control, v); },
                       [&](uint32_t *v) { GetCtrlVal(panel, row.control, v); },
                       [&](float *v) {
                           double value = *v;
                           if (GetCtrlVal(panel, row.control, &value) >= 0)
                               *v = static_cast<float>(value);
                       },
                       [&](double *v) { GetCtrlVal(panel, row.control, v); },
                       [&](TextSetting t) {
                           UiValue value;
                           if (GetCtrlValue(panel, row.control, value) >= 0
                               && value.kind == UiValue::Text)
                               *t.text = CutText(value.text, t.size > 0 ? t.size - 1 : 0);
                       },
                   },
                   row.variable);
    }
}

std::span<const SettingRow> ProgramSettings()
{
    return ProgramRows;
}

void InitFromRegistry()
{
    // ReadSettings shows only rows that have a commit callback, so ShowSettings then puts every
    // row that has a panel into its control.
    ReadSettings(RegKeyPath(RegPath), ProgramRows);
    ShowSettings(ProgramRows);
}

void SaveToRegistry()
{
    // The batch lives for the whole of WriteSettings, so every value written falls within it.
    RegWriteBatch batch;  // the 22 values replace the store file once
    WriteSettings(RegKeyPath(RegPath), ProgramRows);
}
