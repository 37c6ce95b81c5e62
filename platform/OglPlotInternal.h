#pragma once

// The 3D plot control's model, shared by its sources: the attributes of the control and of
// its surfaces, and the rendering behind them (OglPlotGraph.cpp), which exists only while
// an OpenGL context can be made.

#include "platform/OglPlot.h"
#include "platform/UiControlModel.h"

#include <QImage>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace tvui {

class OglGraph;

struct OglPlotModel {
    int handle = 0;
    int columns = 0, rows = 0;
    int dataType = VAL_DOUBLE;
    double xSpacing = 1, xFirst = 0, ySpacing = 1, yFirst = 0;
    std::vector<float> heights;  // columns x rows, row-major; NaN for holes
    float low = 0, high = 0;     // the finite heights' range
    bool anyHeight = false;      // some height is finite
    std::map<int, UiValue> attributes;
    std::vector<OglColorEntry> table;
    std::vector<unsigned> colors;  // scheme 5: colorWidth x colorHeight, 0x00RRGGBB
    int colorWidth = 0, colorHeight = 0;
    int Int(int attribute) const;
    double Double(int attribute) const;
};

struct OglControlModel {
    std::map<int, UiValue> attributes;
    std::map<int, OglPlotModel> plots;  // by handle, in the order made
    int nextPlot = 1;
    QImage picture;  // the last rendering asked for (OGLCopyScaledCtrlBitmap)
    unsigned long long pictureGeneration = 0;
    unsigned long long generation = 1;  // grows with every change that alters the picture
    OglGraph *graph = nullptr;          // the rendering, made on demand
    QPointer<QWidget> host;
    ~OglControlModel();  // leaves the rendering to its window, which goes with the panel
    int Int(int attribute) const;
    double Double(int attribute) const;
    QString Text(int attribute) const;
    void Changed() { ++generation; }
};

// What each attribute takes: its kind and its default.
struct OglAttributeInfo {
    int attribute;
    UiValue::Kind kind;
    double number;     // default of numbers
    const char *text;  // default of texts
    double low, high;  // accepted range of numbers (low > high: any)
    bool readOnly;
};
const OglAttributeInfo *FindCtrlAttribute(int attribute);
const OglAttributeInfo *FindPlotAttribute(int attribute);

// The control's model, or null when (panel, control) is no 3D control.
OglControlModel *FindOglModel(int panel, int control);

// Whether the OpenGL context probed is drawn by software (Mesa's llvmpipe and the like).
bool OglSoftwareRenderer();

// The rendering (OglPlotGraph.cpp). Each call makes the OpenGL window first when a context
// can be made and the host exists; without one they do nothing.
OglGraph *EnsureGraph(OglControlModel &m);
void DestroyGraph(OglControlModel &m);
void GraphSyncControl(OglControlModel &m);  // the control attributes onto the graph
void GraphSyncPlots(OglControlModel &m);    // the surfaces (added, removed, changed)
// One surface's attributes and colours; its mesh made anew when the heights shown changed.
void GraphSyncPlotLook(OglControlModel &m, int plot, bool heightsChanged);
void GraphRefresh(OglControlModel &m);
// The rendering at the rendering rectangle's size, full detail; null without OpenGL.
QImage GraphRender(OglControlModel &m);
// The host widget of the control: the frame that holds the OpenGL window.
QWidget *CreateOglHost(Control &c, QWidget *parent);
void PlaceGraph(OglControlModel &m, const Control &c);

// The properties dialog (OglPlotDialog.cpp).
int RunOglPropertiesDialog(int panel, int control, OglControlModel &m);

// A plot attribute set from the properties dialog or the input (picking), as OGLSetPlotAttribute.
int SetOglPlotAttribute(OglControlModel &m, int plot, int attribute, const UiValue &value);
int SetOglCtrlAttribute(OglControlModel &m, int attribute, const UiValue &value);

}  // namespace tvui
