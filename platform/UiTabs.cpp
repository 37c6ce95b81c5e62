// Tab sheets: a canvas of a panel turned into a tab control whose sheets are child panels
// of that panel. Each sheet keeps its own size inside a page of the tab control, which grows
// to hold the largest sheet.

#include "platform/UiInternal.h"

#include <QTabBar>
#include <QTabWidget>

namespace tvui {

namespace {

struct TabState {
    std::vector<int> sheets;  // panel handles, in tab order
};

TabState &Tabs(Control &c)
{
    return TypeState<TabState>(c);
}

QWidget *CreateTabs(Control &, QWidget *parent)
{
    auto *tabs = new QTabWidget(parent);
    tabs->setDocumentMode(false);
    return tabs;
}

// A tab control: a canvas already turned into one (its widget the tab widget).
int TabsOf(int panel, int control, Control **out)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_TAB, &c); rc < 0)
        return rc;
    if (!qobject_cast<QTabWidget *>(c->widget.data()))
        return UIEWrongType;
    *out = c;
    return 0;
}

// The tab control takes at least the room of its largest sheet below its tab bar.
void FitSheets(Control &c)
{
    auto *tabs = qobject_cast<QTabWidget *>(c.widget.data());
    if (!tabs)
        return;
    int w = 0, h = 0;
    for (int handle : Tabs(c).sheets) {
        if (Panel *p = FindPanel(handle)) {
            w = std::max(w, p->width);
            h = std::max(h, p->height);
        }
    }
    const int barHeight = tabs->tabBar()->sizeHint().height();
    c.width = std::max(c.width, w + 6);
    c.height = std::max(c.height, h + barHeight + 6);
    tabs->setGeometry(c.left, c.top, c.width, c.height);
}

int AddSheet(Control &c, int handle)
{
    Panel *sheet = FindPanel(handle);
    if (!sheet || !sheet->window || sheet->parent != c.panel)
        return UIEBadPanelHandle;
    TabState &t = Tabs(c);
    if (std::find(t.sheets.begin(), t.sheets.end(), handle) != t.sheets.end())
        return UIEBadAttributeValue;
    auto *tabs = static_cast<QTabWidget *>(c.widget.data());
    // The sheet sits in a page of its own so that the tab control never resizes the panel.
    auto *page = new QWidget;
    sheet->window->setParent(page);
    sheet->window->move(0, 0);
    sheet->window->show();
    tabs->addTab(page, sheet->window->windowTitle());
    t.sheets.push_back(handle);
    FitSheets(c);
    return 0;
}

}  // namespace

void RegisterTabControlType()
{
    RegisterControlType({.name = QStringLiteral("tab"),
                         .style = CTRL_TAB,
                         .showsLabel = false,
                         .create = CreateTabs});
}

}  // namespace tvui

using namespace tvui;

int EasyTab_ConvertFromCanvas(int panel, int canvas)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->client)
        return UIEBadPanelHandle;
    Control *c = FindCtrl(panel, canvas);
    if (!c)
        return UIEBadControlId;
    if (c->style != CTRL_CANVAS)
        return UIEWrongType;
    const ControlType *type = FindControlType(QStringLiteral("tab"));
    if (!type)
        return UIEOperationFailed;
    if (c->widget) {
        c->widget->hide();
        c->widget->deleteLater();
    }
    if (c->label)
        c->label->hide();
    c->type = type;
    c->style = CTRL_TAB;
    c->data = TabState{};
    c->widget = type->create(*c, p->client);
    c->widget->setProperty("tvCtrl", c->id);
    c->widget->setGeometry(c->left, c->top, std::max(0, c->width), std::max(0, c->height));
    c->widget->setVisible(c->visible);
    c->widget->setEnabled(!c->dimmed);
    ApplyZOrder(*p);
    return canvas;
}

int EasyTab_LoadPanels(int panel, int tabCtrl, int, const char *fileName,
                       std::initializer_list<EasyTabSheet> sheets)
{
    Control *c;
    if (int rc = TabsOf(panel, tabCtrl, &c); rc < 0)
        return rc;
    for (const EasyTabSheet &s : sheets) {
        const int handle = LoadPanel(panel, fileName, s.resourceId);
        if (handle < 0)
            return handle;
        if (s.panelHandle)
            *s.panelHandle = handle;
        c = FindCtrl(panel, tabCtrl);
        if (!c)
            return UIEBadControlId;
        if (int rc = AddSheet(*c, handle); rc < 0)
            return rc;
    }
    return 0;
}

int EasyTab_AddPanels(int panel, int tabCtrl, int, std::initializer_list<int> panels)
{
    Control *c;
    if (int rc = TabsOf(panel, tabCtrl, &c); rc < 0)
        return rc;
    for (int handle : panels)
        if (int rc = AddSheet(*c, handle); rc < 0)
            return rc;
    return 0;
}

namespace {
// The tab control for a call on one of its attributes: the active sheet's is the only one.
int TabsAttribute(int panel, int tabCtrl, int attribute, Control **out)
{
    if (int rc = TabsOf(panel, tabCtrl, out); rc < 0)
        return rc;
    return attribute == ATTR_EASY_TAB_ACTIVE_PANEL ? 0 : UIEInvalidAttribute;
}
}  // namespace

int EasyTab_SetAttribute(int panel, int tabCtrl, int attribute, int value)
{
    Control *c;
    if (int rc = TabsAttribute(panel, tabCtrl, attribute, &c); rc < 0)
        return rc;
    const auto &sheets = Tabs(*c).sheets;
    auto it = std::find(sheets.begin(), sheets.end(), value);
    if (it == sheets.end())
        return UIEBadPanelHandle;
    static_cast<QTabWidget *>(c->widget.data())
        ->setCurrentIndex(static_cast<int>(it - sheets.begin()));
    return 0;
}

int EasyTab_GetAttribute(int panel, int tabCtrl, int attribute, int *value)
{
    Control *c;
    if (int rc = TabsAttribute(panel, tabCtrl, attribute, &c); rc < 0)
        return rc;
    const auto &sheets = Tabs(*c).sheets;
    const int index = static_cast<QTabWidget *>(c->widget.data())->currentIndex();
    if (value)
        *value = index >= 0 && index < static_cast<int>(sheets.size()) ? sheets[index] : 0;
    return 0;
}
