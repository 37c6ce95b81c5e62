// The 3D plot control's own properties dialog: the view (angles, distance, projection,
// light) and the look of the current surface (the last one made). OK applies what was
// changed; Cancel and Esc leave everything as it was.

#include "platform/OglPlotInternal.h"

#include "platform/UiInternal.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <vector>

namespace tvui {

namespace {

// A button showing a colour; a click picks another.
class ColorButton : public QPushButton {
public:
    // Starts with the given 0x00RRGGBB colour shown; a click opens the colour dialog on it, and a
    // cancelled dialog (an invalid colour) keeps the old one.
    ColorButton(int color, QWidget *parent) : QPushButton(parent), color(color)
    {
        Show();
        connect(this, &QPushButton::clicked, this, [this] {
            const QColor c = QColorDialog::getColor(ToQColor(this->color), this);
            if (c.isValid()) {
                this->color = FromQColor(c);
                Show();
            }
        });
    }
    // The colour picked so far; only the dialog's apply step reads it after OK, so picking alone
    // changes no plot.
    int color;

private:
    // Shows the colour as six upper-case hex digits, zero-padded, and paints the button with it:
    // 0x0000FF80 reads "#00FF80".
    void Show()
    {
        setText(QStringLiteral("#%1").arg(color, 6, 16, QLatin1Char('0')).toUpper());
        setStyleSheet(QStringLiteral("background-color: #%1").arg(color, 6, 16, QLatin1Char('0')));
    }
};

// Keeps S().modalBoxes raised for as long as the scope lives, and lowers it again on any way out
// of the scope.
struct ModalScope {
    ModalScope() { ++S().modalBoxes; }
    ~ModalScope() { --S().modalBoxes; }
};

// The range is set before the value, so the value is not clamped to the spin box's default range:
// an azimuth of -90 stays -90 instead of becoming 0.
QDoubleSpinBox *Number(double value, double low, double high, double step, int decimals,
                       const char *name)
{
    auto *box = new QDoubleSpinBox;
    box->setRange(low, high);
    box->setDecimals(decimals);
    box->setSingleStep(step);
    box->setValue(value);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Each item's int is kept as its data. A value no item holds selects the first item, so a
// projection of 3 shows, and on OK applies, 1 (orthographic).
QComboBox *Choice(std::initializer_list<std::pair<const char *, int>> items, int value,
                  const char *name)
{
    auto *box = new QComboBox;
    for (const auto &[text, v] : items)
        box->addItem(QString::fromUtf8(text), v);
    const int index = box->findData(value);
    box->setCurrentIndex(index < 0 ? 0 : index);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Any non-zero value checks the box.
QCheckBox *Flag(const char *text, int value, const char *name)
{
    auto *box = new QCheckBox(QString::fromUtf8(text));
    box->setChecked(value != 0);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

}  // namespace

// Reads the current values into the widgets. Each group adds a step to apply that writes its
// widgets back through SetOglCtrlAttribute or SetOglPlotAttribute. The steps run only after OK,
// and only if the model is still this control's. Returns 1 when they ran, else 0.
int RunOglPropertiesDialog(int panel, int control, OglControlModel &m)
{
    // Shows nothing and answers as Cancel would, so no attribute changes.
    if (!DialogsCanBeAnswered()) {
        std::fprintf(stderr,
                     "[popup] 3D properties: nobody to answer on a display-less platform\n");
        return 0;
    }
    // The group boxes and widgets end up owned by the dialog through its layouts, so they go with
    // it when the function returns.
    QDialog dialog(DialogOwner());
    dialog.setWindowTitle(QStringLiteral("3D View Properties"));
    auto *layout = new QVBoxLayout(&dialog);

    // Each row remembers how to apply itself.
    std::vector<std::function<void()>> apply;

    auto *view = new QGroupBox(QStringLiteral("View"));
    auto *viewForm = new QFormLayout(view);
    auto *azimuth = Number(m.Double(OGLATTR_VIEW_AZIMUTH), -180, 180, 5, 1, "azimuth");
    auto *elevation = Number(m.Double(OGLATTR_VIEW_ELEVATION), -90, 90, 5, 1, "elevation");
    auto *distance = Number(m.Double(OGLATTR_VIEW_DISTANCE), 0.5, 20, 0.1, 2, "distance");
    auto *projection =
        Choice({{"Orthographic", 1}, {"Perspective", 2}}, m.Int(OGLATTR_PROJECTION), "projection");
    auto *lighting =
        Flag("Lit surface (else its colours unshaded)", m.Int(OGLATTR_LIGHTING), "lighting");
    auto *ambient = Number(m.Double(OGLATTR_AMBIENT_LIGHT), 0, 1, 0.05, 2, "ambient");
    auto *grid = Flag("Grid lines", m.Int(OGLATTR_GRID_VISIBLE), "grid");
    auto *labels = Flag("Axis numbers and names", m.Int(OGLATTR_LABELS_VISIBLE), "labels");
    viewForm->addRow(QStringLiteral("Turn (degrees)"), azimuth);
    viewForm->addRow(QStringLiteral("Height of the eye (degrees)"), elevation);
    viewForm->addRow(QStringLiteral("Distance"), distance);
    viewForm->addRow(QStringLiteral("Projection"), projection);
    viewForm->addRow(lighting);
    viewForm->addRow(QStringLiteral("Light from all sides"), ambient);
    viewForm->addRow(grid);
    viewForm->addRow(labels);
    layout->addWidget(view);
    // Captures by reference: m and the widget pointers are this function's own and outlive the
    // step, which runs before the function returns.
    apply.push_back([&] {
        SetOglCtrlAttribute(m, OGLATTR_VIEW_AZIMUTH, UiValue::Of(azimuth->value()));
        SetOglCtrlAttribute(m, OGLATTR_VIEW_ELEVATION, UiValue::Of(elevation->value()));
        SetOglCtrlAttribute(m, OGLATTR_VIEW_DISTANCE, UiValue::Of(distance->value()));
        SetOglCtrlAttribute(m, OGLATTR_PROJECTION, UiValue::Of(projection->currentData().toInt()));
        SetOglCtrlAttribute(m, OGLATTR_LIGHTING, UiValue::Of(lighting->isChecked() ? 1 : 0));
        SetOglCtrlAttribute(m, OGLATTR_AMBIENT_LIGHT, UiValue::Of(ambient->value()));
        SetOglCtrlAttribute(m, OGLATTR_GRID_VISIBLE, UiValue::Of(grid->isChecked() ? 1 : 0));
        SetOglCtrlAttribute(m, OGLATTR_LABELS_VISIBLE, UiValue::Of(labels->isChecked() ? 1 : 0));
    });

    // The surface group is shown only when a plot exists. It edits the plot with the largest
    // handle, the map's last entry.
    if (!m.plots.empty()) {
        const int plot = m.plots.rbegin()->first;
        const OglPlotModel &p = m.plots.rbegin()->second;
        auto *look = new QGroupBox(QStringLiteral("Surface"));
        auto *form = new QFormLayout(look);
        auto *style = Choice({{"Surface", 1}, {"Wire mesh", 2}, {"Surface and mesh", 3}},
                             p.Int(OGLATTR_DRAW_STYLE), "style");
        std::initializer_list<std::pair<const char *, int>> schemes = {
            {"One colour", OGLSCHEME_ONE_COLOR},
            {"Grey by height", OGLSCHEME_GREY},
            {"Colours by height", OGLSCHEME_HEIGHTS},
            {"Terrain", OGLSCHEME_TERRAIN}};
        auto *scheme = Choice(schemes, p.Int(OGLATTR_COLOR_SCHEME), "scheme");
        // The table and colour-array schemes are offered only when the plot holds a table or
        // colours to use.
        if (!p.table.empty())
            scheme->addItem(QStringLiteral("Colour table"), OGLSCHEME_TABLE);
        if (!p.colors.empty())
            scheme->addItem(QStringLiteral("Mapping colours"), OGLSCHEME_COLOR_ARRAY);
        // Selected again now that those entries exist: a plot on scheme 4 first fell back to "One
        // colour" in Choice, and here finds "Colour table".
        if (int i = scheme->findData(p.Int(OGLATTR_COLOR_SCHEME)); i >= 0)
            scheme->setCurrentIndex(i);
        // Both colour buttons are built whatever the scheme, so OK writes the scheme colour and
        // the mesh colour even when they were not changed.
        auto *color = new ColorButton(p.Int(OGLATTR_SCHEME_COLOR), look);
        color->setObjectName(QStringLiteral("color"));
        auto *mesh = new ColorButton(p.Int(OGLATTR_MESH_COLOR), look);
        mesh->setObjectName(QStringLiteral("mesh"));
        auto *flat = Flag("Flat shading", p.Int(OGLATTR_FLAT_SHADING), "flat");
        auto *picking = Flag("A click picks a point", p.Int(OGLATTR_PICKING), "picking");
        auto *slice = Choice({{"Nothing more", 0}, {"Its row", 1}, {"Its column", 2}},
                             p.Int(OGLATTR_SLICE), "slice");
        form->addRow(QStringLiteral("Drawn as"), style);
        form->addRow(QStringLiteral("Colours"), scheme);
        form->addRow(QStringLiteral("The one colour"), color);
        form->addRow(QStringLiteral("Mesh colour"), mesh);
        form->addRow(flat);
        form->addRow(picking);
        form->addRow(QStringLiteral("A pick also shows"), slice);
        layout->addWidget(look);
        // Captures plot and the pointers by value, because plot is local to this block, which ends
        // before the step runs.
        apply.push_back([&m, plot, style, scheme, color, mesh, flat, picking, slice] {
            SetOglPlotAttribute(m, plot, OGLATTR_DRAW_STYLE,
                                UiValue::Of(style->currentData().toInt()));
            SetOglPlotAttribute(m, plot, OGLATTR_COLOR_SCHEME,
                                UiValue::Of(scheme->currentData().toInt()));
            SetOglPlotAttribute(m, plot, OGLATTR_SCHEME_COLOR, UiValue::Of(color->color));
            SetOglPlotAttribute(m, plot, OGLATTR_MESH_COLOR, UiValue::Of(mesh->color));
            SetOglPlotAttribute(m, plot, OGLATTR_FLAT_SHADING,
                                UiValue::Of(flat->isChecked() ? 1 : 0));
            SetOglPlotAttribute(m, plot, OGLATTR_PICKING,
                                UiValue::Of(picking->isChecked() ? 1 : 0));
            SetOglPlotAttribute(m, plot, OGLATTR_SLICE, UiValue::Of(slice->currentData().toInt()));
        });
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    // ModalScope is confined to this block, so the count is lowered before any attribute is
    // applied.
    int result;
    {
        ModalScope modal;
        result = RunDialog(dialog);
    }
    // Cancel, Esc or closing the window returns 0 with nothing applied.
    if (result != QDialog::Accepted)
        return 0;
    // The dialog may have outlived the control (a callback discarded it while it was up).
    if (FindOglModel(panel, control) != &m)
        return 0;
    // The view's settings are applied first, then the surface's, in the order the groups were
    // built.
    for (auto &f : apply)
        f();
    // One refresh after all the settings, rather than one per attribute.
    GraphRefresh(m);
    return 1;
}

}  // namespace tvui
