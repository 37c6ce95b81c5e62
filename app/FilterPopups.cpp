// The custom-filter dialogs.

#include "app/FilterPopups.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "app/HelpBox.h"
#include "display/Texts.h"
#include "resources/CustomFilterIds.h"

int PnlFilter1x1 = 0, PnlFilter3x3 = 0, PnlFilter5x5 = 0, PnlFilter1C = 0;

namespace {

// The name comes first in every dialog, the numbers follow it in the order of the record's
// fields.
constexpr int NameCtrl = FILTER1X1_NAME;
constexpr int FirstField = FILTER1X1_MULT;
static_assert(FILTER3X3_NAME == NameCtrl && FILTER5X5_NAME == NameCtrl
              && FILTER1C_NAME == NameCtrl);
static_assert(FILTER3X3_MAT_UL == FirstField && FILTER5X5_MAT_11 == FirstField
              && FILTER1C_R_FROM_R == FirstField);
static_assert(FILTER3X3_BIAS == FirstField + 10 && FILTER5X5_BIAS == FirstField + 26
              && FILTER1C_A_BIAS == FirstField + 23);

// One dialog: its panel, the record being edited (its name and its numbers in control order),
// and whether its loop is running, so that a late click cannot end another loop.
struct Dialog {
    int *panel;
    int resource;
    char *nameBuffer;
    std::size_t nameSize;  // the buffer's size, terminator included
    const char **name = nullptr;
    std::vector<int32_t *> fields{};
    bool running = false;
};

Dialog Dialog1x1{.panel = &PnlFilter1x1,
                 .resource = RES_PNL_FILTER1X1,
                 .nameBuffer = FilterCustom1x1Name,
                 .nameSize = FilterCustomNameSize1x1};
Dialog Dialog3x3{.panel = &PnlFilter3x3,
                 .resource = RES_PNL_FILTER3X3,
                 .nameBuffer = FilterCustom3x3Name,
                 .nameSize = FilterCustomNameSize3x3};
Dialog Dialog5x5{.panel = &PnlFilter5x5,
                 .resource = RES_PNL_FILTER5X5,
                 .nameBuffer = FilterCustom5x5Name,
                 .nameSize = FilterCustomNameSize5x5};
Dialog Dialog1C{.panel = &PnlFilter1C,
                .resource = RES_PNL_FILTER1C,
                .nameBuffer = FilterCustom1CName,
                .nameSize = FilterCustomNameSize1C};

// The nine alpha controls of the channel dialog: the alpha column, then the alpha row.
constexpr int AlphaCtrls[] = {FILTER1C_R_FROM_A, FILTER1C_G_FROM_A, FILTER1C_B_FROM_A,
                              FILTER1C_A_FROM_R, FILTER1C_A_FROM_G, FILTER1C_A_FROM_B,
                              FILTER1C_A_FROM_A, FILTER1C_A_DIV,    FILTER1C_A_BIAS};

// Loads the dialog's panel when it is not loaded yet: 0, or the load's negative status, after a
// message box that names the file.
int Load(Dialog &d)
{
    if (*d.panel > 0)
        return 0;
    const int handle = LoadPanel(0, "CustomFilter.uir", d.resource);
    if (handle < 0) {
        MessagePopup("Error", "File CustomFilter.uir missing !");
        return handle;
    }
    *d.panel = handle;
    return 0;
}

// Fills the controls from the record, then shows the dialog and runs its loop until OK or
// Cancel ends it.
int Run(Dialog &d, const char **name, std::vector<int32_t *> fields)
{
    d.name = name;
    d.fields = std::move(fields);
    SetCtrlVal(*d.panel, NameCtrl, *name ? *name : "");
    for (std::size_t i = 0; i < d.fields.size(); ++i)
        SetCtrlVal(*d.panel, FirstField + static_cast<int>(i), *d.fields[i]);
    InstallPopup(*d.panel);
    d.running = true;
    const int result = RunUserInterface();
    d.running = false;
    RemovePopup(0);
    HidePanel(*d.panel);
    return result;
}

void End(Dialog &d)
{
    if (!d.running)
        return;
    d.running = false;
    QuitUserInterface(0);
}

// The controls into the record: the name cut to its buffer, every number as it stands.
void Take(Dialog &d)
{
    const std::string name = CutText(GetCtrlString(*d.panel, NameCtrl), d.nameSize - 1);
    std::memcpy(d.nameBuffer, name.c_str(), name.size() + 1);
    *d.name = d.nameBuffer;
    for (std::size_t i = 0; i < d.fields.size(); ++i)
        GetCtrlVal(*d.panel, FirstField + static_cast<int>(i), d.fields[i]);
}

int OkCallback(Dialog &d, int event)
{
    if (ShowHelp(event,
                 {"Confirm Custom Filter values", "Apply the custom values of your filter."}))
        return 0;
    if (event == EVENT_COMMIT && d.running) {
        Take(d);
        End(d);
    }
    return 0;
}

Dialog *DialogOf(int panel)
{
    for (Dialog *d : {&Dialog1x1, &Dialog3x3, &Dialog5x5, &Dialog1C})
        if (panel > 0 && *d->panel == panel)
            return d;
    return nullptr;
}

}  // namespace

namespace {

// An opening: the panel loaded, the record checked, `prepare` run on the loaded panel, then the
// dialog run on the record's name and its numbers in control order.
template <typename Record, typename Fields>
int Open(Dialog &d, Record *record, Fields fields, void (*prepare)(int is32Bits) = nullptr,
         int is32Bits = 0)
{
    if (int rc = Load(d); rc < 0)
        return rc;
    if (!record)
        return -1;
    if (prepare)
        prepare(is32Bits);
    return Run(d, &record->Name, fields(*record));
}

// The matrix, then the divisor and the bias, of a convolution record.
template <typename Record> std::vector<int32_t *> MatDivBias(Record &r)
{
    std::vector<int32_t *> fields;
    for (int32_t &m : r.Mat)
        fields.push_back(&m);
    fields.push_back(&r.Div);
    fields.push_back(&r.Bias);
    return fields;
}

// The channel record's lines: for each new channel its four weights, its divisor, its bias.
std::vector<int32_t *> ChannelFields(Filter1CDef &r)
{
    std::vector<int32_t *> fields;
    for (int c = 0; c < 4; ++c) {
        for (int32_t &m : r.Mat[c])
            fields.push_back(&m);
        fields.push_back(&r.Div[c]);
        fields.push_back(&r.Bias[c]);
    }
    return fields;
}

void DimAlpha(int is32Bits)
{
    for (int control : AlphaCtrls)
        SetCtrlAttribute(PnlFilter1C, control, ATTR_DIMMED, is32Bits ? 0 : 1);
}

}  // namespace

int Filter1x1Popup(Filter1x1Def *record)
{
    return Open(Dialog1x1, record, [](Filter1x1Def &r) {
        return std::vector<int32_t *>{&r.Mult, &r.Div, &r.Bias};
    });
}

int Filter3x3Popup(Filter3x3Def *record)
{
    return Open(Dialog3x3, record, MatDivBias<Filter3x3Def>);
}

int Filter5x5Popup(Filter5x5Def *record)
{
    return Open(Dialog5x5, record, MatDivBias<Filter5x5Def>);
}

int Filter1CPopup(Filter1CDef *record, int is32Bits)
{
    return Open(Dialog1C, record, ChannelFields, DimAlpha, is32Bits);
}

int cb_Filter1x1OK(int, int, int event, void *, int, int)
{
    return OkCallback(Dialog1x1, event);
}
int cb_Filter3x3OK(int, int, int event, void *, int, int)
{
    return OkCallback(Dialog3x3, event);
}
int cb_Filter5x5OK(int, int, int event, void *, int, int)
{
    return OkCallback(Dialog5x5, event);
}
int cb_Filter1COK(int, int, int event, void *, int, int)
{
    return OkCallback(Dialog1C, event);
}

int cb_FilterCancel(int panel, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        if (Dialog *d = DialogOf(panel))
            End(*d);
    return 0;
}

int cbp_FilterPopup(int panel, int event, void *, int, int)
{
    Dialog *d = DialogOf(panel);
    if (!d)
        return 0;
    if (event == EVENT_CLOSE) {
        End(*d);
        return 0;
    }
    return 0;
}

// The help titles are crossed over as the program has always had them: the 1x1 dialog's help is
// titled for the 3x3 filter and the 3x3 dialog's for no size.
int cb_Filter1x1Help(int, int, int event, void *, int, int)
{
    ShowHelp(
        event,
        {"Custom 3x3 Filter Help",
         "A custom filter takes the values of a pixel and its 8 surrounding pixels\nand computes a "
         "new color based on some parameters.\nThe global formula is:\nNewPixelValue = ( "
         "OldPixelValue * Mult ) / Div + Bias\n\nExamples: (M D B)\n 1 1    0  Changes nothing\n-1 "
         "1  255  Negative\n 1 1   32  Lighter\n 2 1 -128 Contrast More\n\nWhen you write a filter "
         "bear in mind that:\n- Div must be >0\n- The values of all parameters should be better "
         "kept between -128 and 127.\n- The Bias should be >0 for a lighter image but more "
         "generally...\n- if you want the average brightness to stay constant\n  you should have "
         "the Mult/Div + Bias = 1\n- 1x1 filters are equivalent to 3x3 filters with all Matrix "
         "values to 0 except the center one which is Mult.\n\nPlay around with it, it's very "
         "powerful to enhance pictures. All the predefined filters use this method."});
    return 0;
}

int cb_Filter3x3Help(int, int, int event, void *, int, int)
{
    ShowHelp(
        event,
        {"Custom Filter Help",
         "A custom filter takes the values of a pixel and computes a new color based on some "
         "parameters.\nThe global formula is:\nNewPixelCC=\n  (MatUL*PosUL + MatUC*PosUC + "
         "MatUR*PosUR +\n   MatCL*PosCL + MatCC*PosCC + MatCR*PosCR +\n   MatDL*PosDL + "
         "MatDC*PosDC + MatDR*PosDR )\n  / Div + Bias\nWhere L is the left pixel, U the upper "
         "pixel, C the center one...\n\nExamples:\n0 0 0  Changes nothing\n0 1 0  Div=1 "
         "Bias=0\n0 0 0  \n\n0 0 0  Contrast More\n0 2 0  Div=1 Bias=-128\n0 0 0  \n\n-1 -1 -1  "
         "Sharpen\n-1 16 -1  Div=8 Bias=0\n-1 -1 -1  \n\nWhen you write a filter bear in mind "
         "that:\n- Div must be >0\n- MatCC is the current pixel value, so it's often weighted "
         "more.\n- The values of all parameters should be better kept between -128 and 127.\n- "
         "The Bias should be >0 for a lighter image but more generally...\n- if you want the "
         "average brightness to stay constant\n  you should have the (sum of matrix "
         "coeficiant)/Div + Bias = 1\n- if you only want to act on colors, put all Mat to 0 "
         "except the center one.\n\nPlay around with it, it's very powerful to enhance pictures. "
         "All the predefined filters use this method."});
    return 0;
}

int cb_Filter5x5Help(int, int, int event, void *, int, int)
{
    ShowHelp(event, {"Custom 5x5 Filter Help",
                     "This is very similar to 3x3 filters but it uses the 25 surrounding pixels."});
    return 0;
}

int cb_Filter1CHelp(int, int, int event, void *, int, int)
{
    ShowHelp(
        event,
        {"Custom Inter-Channel Filter Help",
         "This filter allows you to mix the color channels of each pixel.\nThis filter works only "
         "on RGB or RGBA images (24 or 32 bits).\nEach new color is computed this way:\nR = ( "
         "Mrr.R+Mrg.G+Mrb.B+Mra.A ) / Dr + Br\nG = ( Mgr.R+Mgg.G+Mgb.B+Mga.A ) / Dg + Bg\nB = ( "
         "Mbr.R+Mbg.G+Mbb.B+Mba.A ) / Db + Bb\nA = ( Mar.R+Mag.G+Mab.B+Maa.A ) / Da + Ba\n(If the "
         "image is 24 bits, ignore anything with A in it)\nExample: \nMrr=0, Mrg=1, Mrb=0, Dr=1, "
         "Br=0\nMrr=0, Mrg=0, Mrb=1, Dr=1, Br=0\nMrr=1, Mrg=0, Mrb=0, Dr=1, Br=0\nWill transform "
         "Green to red, Blue to Green and Red to Blue\n\nMrr=1, Mrg=1, Mrb=1, Dr=3, Br=0\nMrr=1, "
         "Mrg=1, Mrb=1, Dr=3, Br=0\nMrr=1, Mrg=1, Mrb=1, Dr=3, Br=0\nWill produce a greyscale "
         "image from a color one."});
    return 0;
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cb_Filter1x1OK", .ctrl = cb_Filter1x1OK},
    {.name = "cb_Filter3x3OK", .ctrl = cb_Filter3x3OK},
    {.name = "cb_Filter5x5OK", .ctrl = cb_Filter5x5OK},
    {.name = "cb_Filter1COK", .ctrl = cb_Filter1COK},
    {.name = "cb_FilterCancel", .ctrl = cb_FilterCancel},
    {.name = "cb_Filter1x1Help", .ctrl = cb_Filter1x1Help},
    {.name = "cb_Filter3x3Help", .ctrl = cb_Filter3x3Help},
    {.name = "cb_Filter5x5Help", .ctrl = cb_Filter5x5Help},
    {.name = "cb_Filter1CHelp", .ctrl = cb_Filter1CHelp},
    {.name = "cbp_FilterPopup", .panel = cbp_FilterPopup},
};
}  // namespace
const CallbackTable FilterPopupCallbacks = MakeCallbackTable(Rows);
