// Tables: rows of typed cells (whole numbers, real numbers, texts) under a header of
// columns from the resource file. The cells live in our own model; the widget shows them.
// An edit by the user is checked against the cell's type and range and raises EVENT_COMMIT
// once the editor has closed, so that the callback may rebuild the whole table.

#include "platform/UiInternal.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <cfloat>
#include <climits>
#include <cmath>

namespace tvui {

namespace {

struct Cell {
    int cellType = VAL_CELL_NUMERIC;
    int dataType = VAL_INTEGER;
    int precision = 2;
    double min = INT_MIN, max = INT_MAX;
    int checkRange = VAL_COERCE;
    int maxLength = VAL_TABLE_MAX_STRING;
    double number = 0;
    QString text;
};

struct Column {
    QString label;
    int width = 0;
    Cell prototype;  // what a new row's cell of the column is
};

struct TableState {
    std::vector<Column> columns;
    std::vector<std::vector<Cell>> rows;
};

TableState &Table(Control &c)
{
    return TypeState<TableState>(c);
}

QTableWidget *Widget(Control &c)
{
    return qobject_cast<QTableWidget *>(c.widget.data());
}

bool NumericType(int t)
{
    return t == VAL_INTEGER || t == VAL_UNSIGNED_INTEGER || t == VAL_FLOAT || t == VAL_DOUBLE;
}

Cell MakeCell(const QString &kind)
{
    Cell cell;
    if (kind == QLatin1String("string")) {
        cell.cellType = VAL_CELL_STRING;
        cell.dataType = VAL_STRING;
    } else {
        cell.dataType = kind == QLatin1String("double") ? VAL_DOUBLE : VAL_INTEGER;
        DataTypeRange(cell.dataType, &cell.min, &cell.max);
    }
    return cell;
}

QString Shown(const Cell &cell)
{
    if (cell.cellType == VAL_CELL_STRING)
        return cell.text;
    if (cell.dataType == VAL_FLOAT || cell.dataType == VAL_DOUBLE)
        return QString::number(cell.number, 'f', cell.precision);
    return QString::number(tv_ui_detail::WholeOf(cell.number));
}

// A value into the cell's range by its range rule: kept, refused (false) or brought in.
bool InRange(const Cell &cell, double &v)
{
    if (!(cell.min <= cell.max))
        return true;  // an unordered range checks nothing
    if (v >= cell.min && v <= cell.max)
        return true;
    if (cell.checkRange == VAL_IGNORE)
        return true;
    if (cell.checkRange == VAL_NOTIFY)
        return false;
    v = std::clamp(v, cell.min, cell.max);
    return true;
}

void ShowCell(Control &c, int row, int column)
{
    QTableWidget *w = Widget(c);
    TableState &t = Table(c);
    if (!w || row < 0 || row >= static_cast<int>(t.rows.size()) || column < 0
        || column >= static_cast<int>(t.columns.size()))
        return;
    QTableWidgetItem *item = w->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        w->setItem(row, column, item);
    }
    const Cell &cell = t.rows[row][column];
    item->setText(Shown(cell));
    item->setTextAlignment(cell.cellType == VAL_CELL_STRING ? (Qt::AlignLeft | Qt::AlignVCenter)
                                                            : (Qt::AlignRight | Qt::AlignVCenter));
}

// Reads what the user typed into the cell; false when it is no value of the cell's kind or
// falls outside a range that refuses it.
bool Parse(const Cell &cell, const QString &typed, Cell &out)
{
    out = cell;
    if (cell.cellType == VAL_CELL_STRING) {
        out.text = typed.left(cell.maxLength < 0 ? VAL_TABLE_MAX_STRING : cell.maxLength);
        return true;
    }
    bool ok = false;
    double v = typed.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (cell.dataType != VAL_FLOAT && cell.dataType != VAL_DOUBLE) {
        if (v != std::trunc(v))
            return false;
    }
    if (!InRange(cell, v))
        return false;
    out.number = CoerceToType(cell.dataType, v);
    return true;
}

class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(QObject *parent, int panel, int id)
        : QStyledItemDelegate(parent), panel(panel), id(id)
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (const Cell *cell = At(index)) {
            if (cell->cellType == VAL_CELL_STRING)
                edit->setMaxLength(cell->maxLength < 0 ? VAL_TABLE_MAX_STRING : cell->maxLength);
            else
                edit->setAlignment(Qt::AlignRight);
        }
        return edit;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (const Cell *cell = At(index))
            static_cast<QLineEdit *>(editor)->setText(Shown(*cell));
    }

    void setModelData(QWidget *editor, QAbstractItemModel *,
                      const QModelIndex &index) const override
    {
        Control *c = FindCtrl(panel, id);
        const Cell *cell = At(index);
        if (!c || !cell)
            return;
        Cell parsed;
        if (!Parse(*cell, static_cast<QLineEdit *>(editor)->text(), parsed)) {
            ShowCell(*c, index.row(), index.column());  // refused: the old value stays
            return;
        }
        const bool changed = parsed.cellType == VAL_CELL_STRING ? parsed.text != cell->text
                                                                : parsed.number != cell->number;
        Table(*c).rows[index.row()][index.column()] = parsed;
        ShowCell(*c, index.row(), index.column());
        if (!changed)
            return;
        // After the editor has gone, so that the callback may delete and rebuild rows.
        const int p = panel, ctrl = id, row = index.row() + 1, column = index.column() + 1;
        QMetaObject::invokeMethod(
            c->widget,
            [p, ctrl, row, column] {
                if (FindCtrl(p, ctrl) && LoopEventsAllowed(p))
                    CallCtrl(p, ctrl, EVENT_COMMIT, row, column);
            },
            Qt::QueuedConnection);
    }

private:
    const Cell *At(const QModelIndex &index) const
    {
        Control *c = FindCtrl(panel, id);
        if (!c)
            return nullptr;
        TableState &t = Table(*c);
        if (index.row() < 0 || index.row() >= static_cast<int>(t.rows.size()) || index.column() < 0
            || index.column() >= static_cast<int>(t.columns.size()))
            return nullptr;
        return &t.rows[index.row()][index.column()];
    }
    int panel, id;
};

void ReadTable(Control &c, const QJsonObject &json)
{
    TableState &t = Table(c);
    for (const QJsonValue &v : json.value(QLatin1String("columns")).toArray()) {
        const QJsonObject col = v.toObject();
        Column column;
        column.label = col.value(QLatin1String("label")).toString();
        column.width = JsonInt(col.value(QLatin1String("width")), 0);
        column.prototype = MakeCell(col.value(QLatin1String("type")).toString());
        column.prototype.precision =
            std::clamp(JsonInt(col.value(QLatin1String("precision")), 2), 0, 15);
        column.prototype.maxLength =
            std::clamp(JsonInt(col.value(QLatin1String("maxlen")), VAL_TABLE_MAX_STRING), 0,
                       VAL_TABLE_MAX_STRING);
        t.columns.push_back(column);
    }
}

QWidget *CreateTable(Control &c, QWidget *parent)
{
    auto *w = new QTableWidget(parent);
    TableState &t = Table(c);
    w->setColumnCount(static_cast<int>(t.columns.size()));
    QStringList labels;
    for (const Column &col : t.columns)
        labels << col.label;
    w->setHorizontalHeaderLabels(labels);
    for (size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].width > 0)
            w->setColumnWidth(static_cast<int>(i), t.columns[i].width);
    w->verticalHeader()->hide();
    w->verticalHeader()->setDefaultSectionSize(w->fontMetrics().height() + 6);
    w->horizontalHeader()->setHighlightSections(false);
    w->setAlternatingRowColors(true);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                       | QAbstractItemView::AnyKeyPressed);
    w->setItemDelegate(new CellDelegate(w, c.panel, c.id));
    return w;
}

int Int(const UiValue &v)
{
    return static_cast<int>(tv_ui_detail::WholeOf(v.number));
}

int SetCell(Cell &cell, int attribute, const UiValue &v)
{
    if (attribute == ATTR_CTRL_VAL) {
        if (cell.cellType == VAL_CELL_STRING) {
            if (v.kind != UiValue::Text)
                return UIEWrongType;
            const int limit = cell.maxLength < 0 ? VAL_TABLE_MAX_STRING : cell.maxLength;
            cell.text = FromLocal(v.text).left(limit);
            return 0;
        }
        if (v.kind != UiValue::Number)
            return UIEWrongType;
        double n = v.number;
        if (!std::isfinite(n))
            return UIEBadAttributeValue;
        // Values set in code are kept, or brought into a coercing range.
        if (cell.checkRange == VAL_COERCE && cell.min <= cell.max)
            n = std::clamp(n, cell.min, cell.max);
        cell.number = CoerceToType(cell.dataType, n);
        return 0;
    }
    if (v.kind != UiValue::Number)
        return UIEWrongType;
    const int n = Int(v);
    switch (attribute) {
    case ATTR_CELL_TYPE:
        if (n != VAL_CELL_NUMERIC && n != VAL_CELL_STRING)
            return UIEBadAttributeValue;
        if (n != cell.cellType) {
            Cell fresh =
                MakeCell(n == VAL_CELL_STRING ? QStringLiteral("string") : QStringLiteral("int"));
            fresh.precision = cell.precision;
            fresh.checkRange = cell.checkRange;
            fresh.maxLength = cell.maxLength;
            cell = fresh;
        }
        return 0;
    case ATTR_DATA_TYPE:
        if (cell.cellType == VAL_CELL_STRING)
            return n == VAL_STRING ? 0 : UIEBadAttributeValue;
        if (!NumericType(n))
            return UIEBadAttributeValue;
        if (n != cell.dataType) {
            cell.dataType = n;
            DataTypeRange(n, &cell.min, &cell.max);
            cell.number = CoerceToType(n, cell.number);
        }
        return 0;
    case ATTR_PRECISION:
        if (n < 0 || n > 15)
            return UIEBadAttributeValue;
        cell.precision = n;
        return 0;
    case ATTR_MIN_VALUE:
    case ATTR_MAX_VALUE: {
        if (cell.cellType == VAL_CELL_STRING)
            return UIEWrongType;
        if (!std::isfinite(v.number))
            return UIEBadAttributeValue;
        // A bound beyond the data type's range stands for the end of that range.
        double lo, hi;
        DataTypeRange(cell.dataType, &lo, &hi);
        double bound = std::clamp(v.number, lo, hi);
        if (cell.dataType != VAL_FLOAT && cell.dataType != VAL_DOUBLE)
            bound = std::trunc(bound);
        (attribute == ATTR_MIN_VALUE ? cell.min : cell.max) = bound;
        return 0;
    }
    case ATTR_CHECK_RANGE:
        if (n != VAL_IGNORE && n != VAL_NOTIFY && n != VAL_COERCE)
            return UIEBadAttributeValue;
        cell.checkRange = n;
        return 0;
    case ATTR_MAX_ENTRY_LENGTH:
        if (n < -1 || n > VAL_TABLE_MAX_STRING)
            return UIEBadAttributeValue;
        cell.maxLength = n;
        return 0;
    default:
        return UIEInvalidAttribute;
    }
}

int GetCell(const Cell &cell, int attribute, UiValue &v)
{
    switch (attribute) {
    case ATTR_CTRL_VAL:
        v = cell.cellType == VAL_CELL_STRING ? UiValue::Of(ToLocal(cell.text))
                                             : UiValue::Of(cell.number);
        return 0;
    case ATTR_CELL_TYPE:
        v = UiValue::Of(cell.cellType);
        return 0;
    case ATTR_DATA_TYPE:
        v = UiValue::Of(cell.dataType);
        return 0;
    case ATTR_PRECISION:
        v = UiValue::Of(cell.precision);
        return 0;
    case ATTR_MIN_VALUE:
        v = UiValue::Of(cell.min);
        return 0;
    case ATTR_MAX_VALUE:
        v = UiValue::Of(cell.max);
        return 0;
    case ATTR_CHECK_RANGE:
        v = UiValue::Of(cell.checkRange);
        return 0;
    case ATTR_MAX_ENTRY_LENGTH:
        v = UiValue::Of(cell.maxLength);
        return 0;
    default:
        return UIEInvalidAttribute;
    }
}

}  // namespace

void RegisterTableControlType()
{
    RegisterControlType({.name = QStringLiteral("table"),
                         .style = CTRL_TABLE,
                         .read = ReadTable,
                         .create = CreateTable});
}

}  // namespace tvui

using namespace tvui;

namespace {
// The 0-based row and column of a cell, or false when there is no such cell.
bool CellIndex(Control &c, Point cell, int *row, int *column)
{
    TableState &t = Table(c);
    *row = cell.y - 1;
    *column = cell.x - 1;
    return *row >= 0 && *row < static_cast<int>(t.rows.size()) && *column >= 0
           && *column < static_cast<int>(t.columns.size());
}
}  // namespace

int InsertTableRows(int panel, int control, int index, int count, int cellType)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_TABLE, &c); rc < 0)
        return rc;
    TableState &t = Table(*c);
    const int rows = static_cast<int>(t.rows.size());
    if (index == -1)
        index = rows + 1;
    if (index < 1 || index > rows + 1)
        return UIEIndexOutOfRange;
    if (count < 0)
        return UIEBadAttributeValue;
    if (cellType != VAL_USE_MASTER_CELL_TYPE && cellType != VAL_CELL_NUMERIC
        && cellType != VAL_CELL_STRING)
        return UIEBadAttributeValue;
    std::vector<Cell> row;
    for (const Column &col : t.columns) {
        Cell cell = col.prototype;
        if (cellType != VAL_USE_MASTER_CELL_TYPE && cellType != cell.cellType)
            SetCell(cell, ATTR_CELL_TYPE, UiValue::Of(cellType));
        row.push_back(cell);
    }
    t.rows.insert(t.rows.begin() + (index - 1), static_cast<size_t>(count), row);
    if (QTableWidget *w = Widget(*c)) {
        for (int i = 0; i < count; ++i)
            w->insertRow(index - 1 + i);
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < static_cast<int>(t.columns.size()); ++k)
                ShowCell(*c, index - 1 + i, k);
    }
    return 0;
}

int DeleteTableRows(int panel, int control, int index, int count)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_TABLE, &c); rc < 0)
        return rc;
    TableState &t = Table(*c);
    const int rows = static_cast<int>(t.rows.size());
    if (rows == 0 && index == 1 && count == -1)
        return 0;  // "all rows" of an empty table
    if (index < 1 || index > rows)
        return UIEIndexOutOfRange;
    if (count == -1 || count > rows - (index - 1))
        count = rows - (index - 1);
    if (count < 0)
        return UIEBadAttributeValue;
    t.rows.erase(t.rows.begin() + (index - 1), t.rows.begin() + (index - 1 + count));
    if (QTableWidget *w = Widget(*c)) {
        for (int i = 0; i < count; ++i)
            w->removeRow(index - 1);
    }
    return 0;
}

int GetNumTableRows(int panel, int control, int *rows)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_TABLE, &c); rc < 0)
        return rc;
    if (rows)
        *rows = static_cast<int>(Table(*c).rows.size());
    return 0;
}

int GetNumTableColumns(int panel, int control, int *columns)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_TABLE, &c); rc < 0)
        return rc;
    if (columns)
        *columns = static_cast<int>(Table(*c).columns.size());
    return 0;
}

int SetTableCellValue(int panel, int control, Point cell, const UiValue &value)
{
    return SetTableCellRangeAttributeValue(panel, control, Rect{cell.y, cell.x, 1, 1},
                                           ATTR_CTRL_VAL, value);
}

int GetTableCellValue(int panel, int control, Point cell, UiValue &value)
{
    return GetTableCellAttributeValue(panel, control, cell, ATTR_CTRL_VAL, value);
}

int SetTableCellRangeAttributeValue(int panel, int control, Rect range, int attribute,
                                    const UiValue &value)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_TABLE, &c); rc < 0)
        return rc;
    TableState &t = Table(*c);
    if (range.height < 1 || range.width < 1)
        return UIEBadAttributeValue;
    const long long right = static_cast<long long>(range.left) + range.width - 1;
    const long long bottom = static_cast<long long>(range.top) + range.height - 1;
    if (right > INT_MAX || bottom > INT_MAX)
        return UIEIndexOutOfRange;
    int r0, c0, r1, c1;
    if (!CellIndex(*c, MakePoint(range.left, range.top), &r0, &c0)
        || !CellIndex(*c, MakePoint(static_cast<int>(right), static_cast<int>(bottom)), &r1, &c1))
        return UIEIndexOutOfRange;
    // Every cell of the range takes the setting, or none does.
    std::vector<std::vector<Cell>> changed;
    for (int r = r0; r <= r1; ++r) {
        changed.emplace_back(t.rows[r].begin() + c0, t.rows[r].begin() + c1 + 1);
        for (Cell &cell : changed.back())
            if (int rc = SetCell(cell, attribute, value); rc < 0)
                return rc;
    }
    for (int r = r0; r <= r1; ++r) {
        std::copy(changed[r - r0].begin(), changed[r - r0].end(), t.rows[r].begin() + c0);
        for (int k = c0; k <= c1; ++k)
            ShowCell(*c, r, k);
    }
    return 0;
}

int GetTableCellAttributeValue(int panel, int control, Point cell, int attribute, UiValue &value)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_TABLE, &c); rc < 0)
        return rc;
    int r, k;
    if (!CellIndex(*c, cell, &r, &k))
        return UIEIndexOutOfRange;
    return GetCell(Table(*c).rows[r][k], attribute, value);
}

namespace {
// The table for a call that names one of its columns (numbered from 1): 0 with *c set, or
// the error the call reports.
int FindColumn(int panel, int control, int column, Control **c)
{
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_TABLE, c); rc < 0)
        return rc;
    if (column < 1 || column > static_cast<int>(Table(**c).columns.size()))
        return UIEIndexOutOfRange;
    return 0;
}
}  // namespace

int SetTableColumnAttributeValue(int panel, int control, int column, int attribute,
                                 const UiValue &value)
{
    Control *c;
    if (int rc = FindColumn(panel, control, column, &c); rc < 0)
        return rc;
    TableState &t = Table(*c);
    Column &col = t.columns[column - 1];
    QTableWidget *w = Widget(*c);
    switch (attribute) {
    case ATTR_COLUMN_WIDTH: {
        if (value.kind != UiValue::Number)
            return UIEWrongType;
        const int n = Int(value);
        if (n < 0 || n > 32767)
            return UIEBadAttributeValue;
        col.width = n;
        if (w)
            w->setColumnWidth(column - 1, n);
        return 0;
    }
    case ATTR_LABEL_TEXT:
        if (value.kind != UiValue::Text)
            return UIEWrongType;
        col.label = FromLocal(value.text);
        if (w)
            w->setHorizontalHeaderItem(column - 1, new QTableWidgetItem(col.label));
        return 0;
    case ATTR_COLUMN_ACTUAL_WIDTH:
        return UIEBadAttributeValue;  // read only
    default:
        return UIEInvalidAttribute;
    }
}

int GetTableColumnAttributeValue(int panel, int control, int column, int attribute, UiValue &value)
{
    Control *c;
    if (int rc = FindColumn(panel, control, column, &c); rc < 0)
        return rc;
    TableState &t = Table(*c);
    QTableWidget *w = Widget(*c);
    switch (attribute) {
    case ATTR_COLUMN_WIDTH:
    case ATTR_COLUMN_ACTUAL_WIDTH:
        value = UiValue::Of(w ? w->columnWidth(column - 1) : t.columns[column - 1].width);
        return 0;
    case ATTR_LABEL_TEXT:
        value = UiValue::Of(ToLocal(t.columns[column - 1].label));
        return 0;
    default:
        return UIEInvalidAttribute;
    }
}

int SetActiveTableCell(int panel, int control, Point cell)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_TABLE, &c); rc < 0)
        return rc;
    int r, k;
    if (!CellIndex(*c, cell, &r, &k))
        return UIEIndexOutOfRange;
    if (QTableWidget *w = Widget(*c))
        w->setCurrentCell(r, k);
    return 0;
}

int GetActiveTableCell(int panel, int control, Point *cell)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_TABLE, &c); rc < 0)
        return rc;
    QTableWidget *w = Widget(*c);
    if (cell)
        *cell = w && w->currentRow() >= 0 ? MakePoint(w->currentColumn() + 1, w->currentRow() + 1)
                                          : MakePoint(0, 0);
    return 0;
}
