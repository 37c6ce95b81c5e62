// Controls that only hold their place for now: graphs, tables, placeholders (which another
// part of the program turns into something else) and decorations. Each has its position,
// size, label and visibility; their own behaviour is added in their own type files.

#include "platform/control_model.h"

#include <QFrame>
#include <QHeaderView>
#include <QJsonArray>
#include <QTableWidget>

namespace tvui {

namespace {

QWidget *CreateFrame(Control &c, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setFrameShape(c.style == CTRL_DECORATION ? QFrame::Box : QFrame::StyledPanel);
    if (c.style == CTRL_DECORATION) frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

struct TableColumns {
    QStringList labels;
    std::vector<int> widths;
};

void ReadTable(Control &c, const QJsonObject &json)
{
    TableColumns columns;
    for (const QJsonValue &col : json.value(QLatin1String("columns")).toArray()) {
        columns.labels << col.toObject().value(QLatin1String("label")).toString();
        columns.widths.push_back(JsonInt(col.toObject().value(QLatin1String("width")), 0));
    }
    c.data = columns;
}

QWidget *CreateTable(Control &c, QWidget *parent)
{
    auto *table = new QTableWidget(parent);
    if (const auto *columns = std::any_cast<TableColumns>(&c.data)) {
        table->setColumnCount(static_cast<int>(columns->labels.size()));
        table->setHorizontalHeaderLabels(columns->labels);
        for (size_t i = 0; i < columns->widths.size(); ++i) {
            if (columns->widths[i] > 0) table->setColumnWidth(static_cast<int>(i), columns->widths[i]);
        }
    }
    return table;
}

} // namespace

void RegisterPlaceholderControlTypes()
{
    ControlType t;
    t.create = CreateFrame;

    t.name = QStringLiteral("graph");
    t.style = CTRL_GRAPH;
    RegisterControlType(t);

    t.name = QStringLiteral("placeholder");
    t.style = CTRL_PLACEHOLDER;
    RegisterControlType(t);

    t.name = QStringLiteral("decoration");
    t.style = CTRL_DECORATION;
    t.showsLabel = false;
    RegisterControlType(t);

    t = ControlType{};
    t.name = QStringLiteral("table");
    t.style = CTRL_TABLE;
    t.read = ReadTable;
    t.create = CreateTable;
    RegisterControlType(t);
}

} // namespace tvui
